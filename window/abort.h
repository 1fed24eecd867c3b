// The silent abort: a failure that ends a command without a message.
#pragma once

#include "engine/exceptions.h"

namespace tallix {

// Raised to leave a user command quietly; the error box shows nothing for it.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

}  // namespace tallix
