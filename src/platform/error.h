#pragma once
// Failures raised by the platform layer (result sets, printer, dialogs). Each carries the text of
// the library or device that failed; the windows turn them into their own fixed messages.
#include <Velmora/velmora_platform_export.h>

#include <stdexcept>
#include <string>

namespace velmora::platform {

class VELMORA_PLATFORM_EXPORT Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The user cancelled a common dialog (printer setup, font chooser): callers treat it as a cancel.
class VELMORA_PLATFORM_EXPORT Cancelled : public Error {
public:
    Cancelled() : Error("cancelled") {}
};

}  // namespace velmora::platform
