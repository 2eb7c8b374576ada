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

// A TCP port on 127.0.0.1 that takes connections and never says a word: a database server that
// does not answer the login. port() is 0 when no socket could be had.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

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
