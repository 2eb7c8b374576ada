#pragma once
// A private PostgreSQL 15 server for tests: a fresh cluster in a temporary directory, listening
// on 127.0.0.1 on a free port, with one database and one password-protected user. It is
// started on first use, once per test program, and stopped and removed when the program ends
// (a watchdog removes it too should the program die).
//
//   PostgresServer* pg = VELMORA_REQUIRE_POSTGRES();   // skips the test, loudly, if impossible
//   pg->exec("CREATE TABLE t(a int4); INSERT INTO t VALUES (1);");
//   platform::RdoResultset rs(pg->connectionString(), "SELECT a FROM t");
//
// initdb refuses to run as root: as root the server programs run as the `postgres` user.
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velmora::testing {

class PostgresServer {
public:
    // The program's server, started now if it is not yet running; nullptr when it cannot be
    // started, with the reason in startFailure().
    static PostgresServer* instance();
    static const std::string& startFailure();
    // "*** PostgreSQL test server could not be started ... ***" with the reason.
    static std::string skipMessage();

    // psqlODBC connection string (Unicode driver, bool as BIT) for the test database;
    // `password` replaces the real one, e.g. to test a wrong password.
    QString connectionString() const;
    QString connectionString(const QString& password) const;
    const QString& password() const { return password_; }

    // Runs SQL (any number of statements) in the test database with psql; throws
    // std::runtime_error with psql's output on failure.
    void exec(std::string_view sql) const;

    // Runs one query with psql and gives its rows unaligned, fields separated by '|', one line a
    // row, without the final line end; throws like exec().
    std::string query(std::string_view sql) const;

    int port() const { return port_; }
    // The directory of the server's Unix socket (local connections are trusted).
    const std::string& socketDirectory() const { return dir_; }
    // A libpq URI for the test database over TCP, without a password.
    QString url() const;
    // The test user and database the connection strings name.
    static QString user();
    static QString database();

    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

private:
    PostgresServer() = default;
    void start();  // throws std::runtime_error
    void stop();

    std::string dir_;       // temporary directory: data/, socket, log, password file
    int port_ = 0;
    QString password_;
    bool running_ = false;
};

}  // namespace velmora::testing

// In a test (or a fixture's SetUp): declares `var` as the running server, or skips the test
// with a loud message saying why the server could not be started.
#define VELMORA_REQUIRE_POSTGRES(var)                                           \
    ::velmora::testing::PostgresServer* var = ::velmora::testing::PostgresServer::instance(); \
    if (!var) GTEST_SKIP() << ::velmora::testing::PostgresServer::skipMessage()
