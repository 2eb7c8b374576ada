// velmora-print against the suite's PostgreSQL by every route a user has (--db postgresql://,
// which is libpq; --odbc and --db odbc:, which are psqlODBC): one statement, a transaction the
// server keeps read-only, stops that end the query on the server, no password in any message,
// and --db sqlite: taking what --sqlite takes.
#include "support/postgres_server.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

enum class Route { Libpq, Odbc, OdbcUrl };
const char* routeName(Route r) { return r == Route::Libpq ? "--db postgresql://" : r == Route::Odbc ? "--odbc" : "--db odbc:"; }
constexpr Route kRoutes[] = {Route::Libpq, Route::Odbc, Route::OdbcUrl};

class PostgresRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_POSTGRES(server);
        pg = server;
        pg->exec("DROP TABLE IF EXISTS t, t2, x; DROP SEQUENCE IF EXISTS seq;"
                 "CREATE TABLE t(a int4); INSERT INTO t VALUES (1), (2), (3); CREATE SEQUENCE seq;");
    }
    QStringList source(Route route) const {
        switch (route) {
        case Route::Libpq: return {"--db", pg->url()};
        case Route::Odbc: return {"--odbc", pg->connectionString()};
        case Route::OdbcUrl: return {"--db", "odbc:" + pg->connectionString()};
        }
        return {};
    }
    PrintRunSetup withPassword() const {
        PrintRunSetup setup;
        setup.environment = {"PGPASSWORD=" + pg->password()};
        return setup;
    }
    PrintRun print(Route route, const QString& sql) const {
        return runVelmoraPrint(source(route) + QStringList{"--sql", sql, "--lines", "--date", "2024-03-09"}, withPassword());
    }
    // What the server holds: the rows of t, the sequence, and whether the tables a query might
    // create exist.
    std::string state() const {
        return pg->query("SELECT (SELECT string_agg(a::text, ',' ORDER BY a) FROM t) || ' seq ' || "
                         "(SELECT last_value || ',' || is_called FROM seq) || ' ' || "
                         "coalesce(to_regclass('t2')::text, '-') || coalesce(to_regclass('x')::text, '-')");
    }
    int activeQueries(const char* marker) const {
        return std::stoi(pg->query(std::string("SELECT count(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                                               "AND state = 'active' AND query LIKE '%") + marker + "%'"));
    }
    PostgresServer* pg = nullptr;
};

struct Bypass {
    const char* name;
    const char* sql;
    const char* libpqSays;  // --db postgresql://
    const char* odbcSays;   // --odbc, --db odbc:
};
void PrintTo(const Bypass& c, std::ostream* os) { *os << c.name; }

constexpr const char* kOne = "only one SQL statement is allowed";
constexpr const char* kReadOnly = "read-only transaction";
constexpr const char* kNotAQuery = "the SQL statement is not a query";

const Bypass kBypasses[] = {
    {"CommitThenReadWriteThenDelete",
     "SELECT 1 AS x; COMMIT; SET default_transaction_read_only = off; COMMIT; DELETE FROM t WHERE a = 3", kOne, kOne},
    {"SelectThenDrop", "select 1 AS x; drop table t", kOne, kOne},
    {"SecondStatementAfterADollarQuote", "SELECT $$;$$ AS x; DELETE FROM t", kOne, kOne},
    {"SecondStatementAfterAComment", "SELECT 1 AS x /* ; */; -- \nDELETE FROM t", kOne, kOne},
    {"Nextval", "SELECT nextval('seq')", kReadOnly, kReadOnly},
    {"Setval", "SELECT setval('seq', 99)", kReadOnly, kReadOnly},
    {"DataModifyingWith", "WITH d AS (DELETE FROM t RETURNING a) SELECT a FROM d", kReadOnly, kReadOnly},
    {"DeleteReturning", "DELETE FROM t WHERE a = 3 RETURNING a", kReadOnly, kReadOnly},
    {"SelectForUpdate", "SELECT a FROM t FOR UPDATE", kReadOnly, kReadOnly},
    {"SetConfigReadWrite", "SELECT set_config('transaction_read_only', 'off', false) AS x", "read-write", "read-write"},
    {"SelectInto", "SELECT a INTO t2 FROM t", kNotAQuery, kReadOnly},
    {"CreateTable", "CREATE TABLE x(a int4)", kNotAQuery, kReadOnly},
};

class ReadOnlyBypasses : public PostgresRoutes, public ::testing::WithParamInterface<Bypass> {};

TEST_P(ReadOnlyBypasses, AreRefusedAndTheServerIsUnchanged) {
    const Bypass& c = GetParam();
    const std::string before = state();
    ASSERT_EQ(before, "1,2,3 seq 1,false --");
    for (const Route route : kRoutes) {
        const PrintRun run = print(route, QString::fromUtf8(c.sql));
        EXPECT_EQ(run.exitCode, 2) << routeName(route) << "\n" << run;
        EXPECT_THAT(run.err.toStdString(), HasSubstr(route == Route::Libpq ? c.libpqSays : c.odbcSays))
            << routeName(route) << "\n" << run;
        EXPECT_EQ(run.out, QString()) << routeName(route);
        EXPECT_EQ(state(), before) << routeName(route);
    }
}
INSTANTIATE_TEST_SUITE_P(VelmoraPrint, ReadOnlyBypasses, ::testing::ValuesIn(kBypasses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PostgresRoutes, AQueryWithTrailingSemicolonsAndCommentsIsOneStatement) {
    for (const Route route : kRoutes) {
        const PrintRun run = print(route, "SELECT a FROM t ORDER BY a;; -- all of them\n");
        ASSERT_EQ(run.exitCode, 0) << routeName(route) << "\n" << run;
        EXPECT_THAT(run.out.toStdString(), HasSubstr("3")) << routeName(route);
    }
}

// A backslash ends no string where the server says standard_conforming_strings is on: a path
// ending in one, then a ';' in a string, is one statement by every route.
TEST_F(PostgresRoutes, ABackslashIsLexedAsTheServerLexesIt) {
    for (const Route route : kRoutes) {
        const PrintRun run = print(route, "SELECT 'C:\\dir\\' AS p, ';' AS s");
        EXPECT_EQ(run.exitCode, 0) << routeName(route) << "\n" << run;
        EXPECT_THAT(run.out.toStdString(), HasSubstr("C:\\dir\\")) << routeName(route) << "\n" << run;
    }
}

// Through libpq the paper shows what psql shows, in the session's time zone.
TEST_F(PostgresRoutes, ValuesPrintAsPsqlShowsThem) {
    const QString url = pg->url() + "?options=-c%20TimeZone%3DAsia%2FShanghai";
    const PrintRun run = runVelmoraPrint(
        {"--db", url, "--lines", "--date", "2024-03-09", "--sql",
         "SELECT date 'infinity' AS d, date '0044-03-15 BC' AS bc, time '13:14:15.678' AS t, timetz '13:14:15+05:30' AS tz, "
         "timestamptz '2024-02-29 13:14:15+00' AS ts, 'NaN'::float8 AS f, true AS b, '甲乙'::text AS 备注"},
        withPassword());
    ASSERT_EQ(run.exitCode, 0) << run;
    for (const char* text : {"infinity", "0044-03-15 BC", "13:14:15.678", "13:14:15+05:30", "2024-02-29 21:14:15+08", "NaN",
                             "甲乙"})
        EXPECT_THAT(run.out.toStdString(), HasSubstr(text)) << run;
}

// A stop reaches the server: the query is cancelled there, not left running.
TEST_F(PostgresRoutes, AStopEndsTheQueryOnTheServerWithinASecond) {
    struct Stop {
        int signal;
        int exitCode;
    };
    for (const Route route : {Route::Libpq, Route::Odbc})
        for (const Stop stop : {Stop{SIGINT, 130}, Stop{SIGTERM, 143}}) {
            const char* marker = route == Route::Libpq ? "pg_sleep(30.1)" : "pg_sleep(30.2)";
            VelmoraPrintProcess run(source(route) + QStringList{"--sql", QStringLiteral("SELECT %1 AS z").arg(marker), "--lines"},
                                    withPassword());
            QElapsedTimer waited;
            waited.start();
            while (run.running() && activeQueries(marker) == 0 && waited.elapsed() < 20000) QThread::msleep(10);
            ASSERT_EQ(activeQueries(marker), 1) << routeName(route) << ": the query never ran: " << run.wait(1000);
            run.signal(stop.signal);
            const PrintRun result = run.wait(20000);
            EXPECT_EQ(result.exitCode, stop.exitCode) << routeName(route) << "\n" << result;
            QElapsedTimer gone;
            gone.start();
            while (activeQueries(marker) > 0 && gone.elapsed() < 1000) QThread::msleep(10);
            EXPECT_EQ(activeQueries(marker), 0) << routeName(route) << ": still running on the server after "
                                                << gone.elapsed() << " ms";
        }
}

// The password file: taken, and warned about when others can read it (as libpq warns of a
// ~/.pgpass).
TEST_F(PostgresRoutes, APasswordFileOthersCanReadIsWarnedAboutButUsed) {
    QTemporaryDir dir;
    const QString file = dir.filePath("password");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pg->password().toUtf8() + "\n");
    f.close();
    for (const bool open : {true, false}) {
        f.setPermissions(open ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther
                              : QFile::ReadOwner | QFile::WriteOwner);
        const PrintRun run = runVelmoraPrint({"--db", pg->url(), "--password-file", file, "--sql", "SELECT a FROM t", "--lines"});
        EXPECT_EQ(run.exitCode, 0) << run;
        if (open)
            EXPECT_THAT(run.err.toStdString(), HasSubstr("has group or world access; permissions should be u=rw (0600)")) << run;
        else
            EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("warning"))) << run;
    }
}

// With --db odbc:, the password file's line joins the connection string, braced: a ';' or '}' in
// it stays the password's.
TEST_F(PostgresRoutes, APasswordFileServesAnOdbcUrlToo) {
    pg->exec("ALTER USER velmora PASSWORD 'a;b}c'");
    QTemporaryDir dir;
    QFile f(dir.filePath("password"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a;b}c\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString connection = QStringLiteral("odbc:Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;Uid=%3;")
                                   .arg(pg->port())
                                   .arg(PostgresServer::database(), PostgresServer::user());
    const PrintRun run = runVelmoraPrint({"--db", connection, "--password-file", f.fileName(), "--sql", "SELECT a FROM t", "--lines"});
    pg->exec(("ALTER USER velmora PASSWORD '" + pg->password() + "'").toStdString());
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_THAT(run.out.toStdString(), HasSubstr("3")) << run;
}

// No message shows a password, whatever it holds and whichever part refuses the URL.
struct Secret {
    const char* name;
    QStringList args;
    QStringList hidden;  // none of these may show
};
void PrintTo(const Secret& c, std::ostream* os) { *os << c.name; }
class SecretsInMessages : public ::testing::TestWithParam<Secret> {};

TEST_P(SecretsInMessages, AreMasked) {
    const Secret& c = GetParam();
    const PrintRun run = runVelmoraPrint(c.args + QStringList{"--sql", "SELECT 1", "--lines"});
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_FALSE(run.err.isEmpty());
    for (const QString& hidden : c.hidden) EXPECT_THAT(run.err.toStdString(), Not(HasSubstr(hidden.toStdString()))) << run;
}

const Secret kSecrets[] = {
    {"HashInThePassword", {"--db", "postgresql://clerk:zq#xk@127.0.0.1:55432/shop"}, {"zq", "xk"}},
    {"AtInThePassword", {"--db", "postgresql://clerk:zq@xk@127.0.0.1:55432/shop"}, {"zq", "xk"}},
    {"SlashInThePassword", {"--db", "postgresql://clerk:zq/xk@127.0.0.1:55432/shop"}, {"zq", "xk"}},
    {"QuestionMarkInThePassword", {"--db", "postgresql://clerk:zq?xk@127.0.0.1:55432/shop"}, {"zq", "xk"}},
    {"SemicolonAndBrace", {"--db", "postgresql://clerk:zq;}xk@127.0.0.1:1/shop"}, {"zq", "xk"}},
    {"PortOutOfRange", {"--db", "postgresql://clerk:zq%23xk@127.0.0.1:99999/shop"}, {"zq", "xk"}},
    {"EncodedSocketHost", {"--db", "postgresql://clerk:zq%2Fxk@%2Fnonexistent%2Fsocket/shop"}, {"zq", "xk"}},
    {"PasswordParameter", {"--db", "postgresql://clerk@127.0.0.1:1/shop?password=zq%2Fxk"}, {"zq", "xk"}},
    {"BadParameterAfterAPassword", {"--db", "postgresql://clerk:zqxk@127.0.0.1:1/shop?zqxk=1"}, {"zqxk"}},
    {"MysqlUrlQUrlCannotParse", {"--db", "mysql://clerk:zq#xk@127.0.0.1:9/shop"}, {"zq#xk", "#xk"}},
    {"OdbcPwd", {"--odbc", "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Uid=clerk;PWD={zq;x}}k@/?#};"}, {"zq", "x}k"}},
    {"OdbcUrlPassword",
     {"--db", "odbc:Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Uid=clerk;Password=zq#xk;"}, {"zq#xk"}},
};
INSTANTIATE_TEST_SUITE_P(VelmoraPrint, SecretsInMessages, ::testing::ValuesIn(kSecrets),
                         [](const auto& info) { return std::string(info.param.name); });

// --db sqlite:PATH is --sqlite PATH: the same queries taken, the same refused, in the same words.
struct SqliteQuery {
    const char* name;
    const char* sql;
};
void PrintTo(const SqliteQuery& c, std::ostream* os) { *os << c.name; }
class SqliteUrlAsSqlite : public ::testing::TestWithParam<SqliteQuery> {};

TEST_P(SqliteUrlAsSqlite, TakesWhatSqliteTakes) {
    SqliteFixture db("CREATE TABLE t(名称 VARCHAR(6), 数量 INTEGER); INSERT INTO t VALUES('铅笔', 12);");
    const QStringList rest{"--sql", QString::fromUtf8(GetParam().sql), "--lines", "--date", "2024-03-09"};
    const PrintRun file = runVelmoraPrint(QStringList{"--sqlite", db.path()} + rest);
    const PrintRun url = runVelmoraPrint(QStringList{"--db", "sqlite:" + db.path()} + rest);
    EXPECT_EQ(url.exitCode, file.exitCode) << url << file;
    EXPECT_EQ(url.out, file.out);
    EXPECT_EQ(url.err, file.err);
}

const SqliteQuery kSqliteQueries[] = {
    {"Plain", "SELECT * FROM t"},
    {"TrailingComment", "SELECT * FROM t; -- done"},
    {"DoubleSemicolon", "SELECT * FROM t;;"},
    {"SecondStatement", "SELECT * FROM t; DELETE FROM t"},
    {"NotAQuery", "DELETE FROM t"},
};
INSTANTIATE_TEST_SUITE_P(VelmoraPrint, SqliteUrlAsSqlite, ::testing::ValuesIn(kSqliteQueries),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
