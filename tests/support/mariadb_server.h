#pragma once
// A private MariaDB server for tests: a fresh data folder in a temporary directory, listening on
// 127.0.0.1 on a free port and on a socket of its own, with one database and one
// password-protected user. It is started on first use, once per test program, and stopped and
// removed when the program ends (a watchdog removes it too should the program die).
//
//   MariadbServer* my = VELMORA_REQUIRE_MARIADB();   // skips the test, loudly, if impossible
//   my->exec("CREATE TABLE t(a INT); INSERT INTO t VALUES (1);");
//   my->query("SELECT COUNT(*) FROM t") == "1"
//
// The server refuses to run as root: as root the server programs run as the `mysql` user.
// Administration (exec, query) goes through the `mariadb` client as the server's root user on
// its socket; the test user `clerk` has a password and every privilege on `shop` only.
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velmora::testing {

class MariadbServer {
public:
    // The program's server, started now if it is not yet running; nullptr when it cannot be
    // started, with the reason in startFailure().
    static MariadbServer* instance();
    static const std::string& startFailure();
    // "*** MariaDB test server could not be started ... ***" with the reason.
    static std::string skipMessage();

    // Runs SQL (any number of statements) in the test database as the server's root user;
    // throws std::runtime_error with the client's output on failure.
    void exec(std::string_view sql) const;
    // Runs SQL in the test database as root and returns the client's batch output without
    // column names (tab-separated columns, one line per row, trailing newline removed).
    std::string query(std::string_view sql) const;

    int port() const { return port_; }
    const std::string& socketPath() const { return socket_; }
    const QString& password() const { return password_; }
    // "mysql://clerk@127.0.0.1:PORT/shop" (no password: hand it over as MYSQL_PWD).
    QString url() const;
    // The test user and database.
    static QString user();
    static QString database();

    ~MariadbServer();
    MariadbServer(const MariadbServer&) = delete;
    MariadbServer& operator=(const MariadbServer&) = delete;

private:
    MariadbServer() = default;
    void start();  // throws std::runtime_error
    void stop();
    int client(std::string_view sql, bool batch, std::string* output) const;

    std::string dir_;  // temporary directory: data/, socket, logs
    std::string socket_;
    int port_ = 0;
    int pid_ = 0;  // the server process
    QString password_;
    bool running_ = false;
    bool haveDatabase_ = false;  // exec and query run in the test database once it exists
};

}  // namespace velmora::testing

// In a test (or a fixture's SetUp): declares `var` as the running server, or skips the test
// with a loud message saying why the server could not be started.
#define VELMORA_REQUIRE_MARIADB(var)                                             \
    ::velmora::testing::MariadbServer* var = ::velmora::testing::MariadbServer::instance(); \
    if (!var) GTEST_SKIP() << ::velmora::testing::MariadbServer::skipMessage()
