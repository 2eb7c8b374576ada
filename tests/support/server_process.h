#pragma once
// What the suite's private database servers share: a free loopback port, a random password, a
// file read whole.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace velmora::testing {

// A TCP port on 127.0.0.1 that was free a moment ago (0 when none could be had).
int freeLoopbackPort();
// Twenty letters and digits, none that read alike (no 0/O, 1/l).
std::string randomPassword();
// The file's bytes; empty when it cannot be read.
std::string readWholeFile(const std::string& path);

// The one server of type Server in a test program, made and started on first use by
// `makeStarted` (which throws when it cannot: the half-made server's destructor cleans up). After
// a failure every call gives nullptr; the reason is kept in `failure` and said once on stderr
// with `skipMessage()`.
template <class Server, class MakeStarted>
Server* startOnce(MakeStarted makeStarted, std::string& failure, std::string (*skipMessage)()) {
    static std::unique_ptr<Server> server;
    static bool tried = false;
    if (!tried) {
        tried = true;
        try {
            server = makeStarted();
        } catch (const std::exception& e) {
            failure = e.what();
            std::fprintf(stderr, "%s\n", skipMessage().c_str());
        }
    }
    return server.get();
}

}  // namespace velmora::testing
