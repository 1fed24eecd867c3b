// The engine's start-up order.
#include "engine/start_up.h"

#include "mathlib/elementary.h"
#include "numbers/result_format.h"

namespace tallix {

void Start_Engine(const Symbol_Set& enabled) {
    Probe_Precision();
    Init_Number_Text();  // the fraction tolerance follows the probe
    Restrict_Symbols(enabled);
}

}  // namespace tallix
