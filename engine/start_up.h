// The process-wide start-up of the engine, in the order its parts depend on each other.
#pragma once

#include "engine/symbols.h"

namespace tallix {

// Runs the precision probe, then chooses the number-text conventions from its outcome, then restricts
// the symbol table to enabled. Once per process, before the first Line_Store is made.
void Start_Engine(const Symbol_Set& enabled);

}  // namespace tallix
