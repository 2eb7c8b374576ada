#pragma once
// What the suite's private database servers share: a free loopback port, a random password, a
// file read whole.
#include <string>

namespace velmora::testing {

// A TCP port on 127.0.0.1 that was free a moment ago (0 when none could be had).
int freeLoopbackPort();
// Twenty letters and digits, none that read alike (no 0/O, 1/l).
std::string randomPassword();
// The file's bytes; empty when it cannot be read.
std::string readWholeFile(const std::string& path);

}  // namespace velmora::testing
