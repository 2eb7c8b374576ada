#pragma once
// The host's own error type: a code and a text, in the host's own namespace `platform`.
#include <stdexcept>
#include <string>

namespace platform {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& text);
    int code() const { return code_; }

private:
    int code_;
};

}  // namespace platform
