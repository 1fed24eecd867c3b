// The text of the result panel: the last stored value in a result format, named when it is a variable.
#pragma once

#include "engine/short_text.h"
#include "numbers/result_format.h"

namespace tallix {

class Line_Store;

// Empty when nothing is stored yet; "12.5" for t, "A = 12.5" or "A =-12.5" for a variable. Angular
// formats take the value as degrees in degree mode. At most 40 characters; raises what FormatResult raises.
Short_Text<40> Result_Text(const Line_Store& store, ResultFormat kind, int digits);

}  // namespace tallix
