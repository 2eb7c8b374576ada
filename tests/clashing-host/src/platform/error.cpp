/*
 * Passes the text to std::runtime_error, so what() returns it, and keeps the code beside it.
 */
#include "platform/error.h"

namespace platform {

Error::Error(int code, const std::string& text) : std::runtime_error(text), code_(code) {}

}  // namespace platform
