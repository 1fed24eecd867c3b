// Reading the remembered result format from the session options.
#include "engine/remembered_format.h"

namespace tallix {

Shown_Format Remembered_Format(const SessionOptions& options) {
    Shown_Format format;
    if (options.format_kind == FormatFixed || options.format_kind == FormatExponential) {
        format.kind = static_cast<ResultFormat>(options.format_kind);
        format.digits = options.digits < 1 ? 1 : options.digits > 18 ? 18 : options.digits;
    }
    return format;
}

}  // namespace tallix
