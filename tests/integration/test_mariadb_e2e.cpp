// velmora-print --db mysql:// and mariadb:// against the suite's private MariaDB server: rows as
// the mysql client shows them, every way of sneaking a write past the read-only promise refused
// with the server unchanged, a stop that ends the query on the server, connections by port and
// by socket, and passwords that never show, however they are written.
#include "support/mariadb_server.h"
#include "support/server_process.h"
#include "support/velmora_print_runner.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>


namespace velmora::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class MariadbEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_MARIADB(server);
        my = server;
        my->exec("DROP TABLE IF EXISTS t; DROP TABLE IF EXISTS 商品; DROP SEQUENCE IF EXISTS s;"
                 "CREATE TABLE t(a INT); INSERT INTO t VALUES (1), (2), (3); CREATE SEQUENCE s;"
                 "CREATE TABLE 商品(名称 VARCHAR(20), 编号 CHAR(4), 备注 TEXT, 规格 JSON, 在售 BIT(1), 等级 BIT(3),"
                 " 上架 DATE, 时刻 DATETIME(3));"
                 "SET SESSION sql_mode = '';"
                 "INSERT INTO 商品 VALUES ('铅笔盒', 'A1', '第一行', '{\"色\": \"红\"}', b'1', b'101', '0000-00-00',"
                 " '2024-02-29 23:59:58.678');");
    }
    PrintRun print(const QString& url, const QString& sql, const QStringList& environment = {},
                   const QStringList& more = {}) const {
        PrintRunSetup setup;
        setup.environment = environment;
        return runVelmoraPrint(QStringList{"--db", url, "--sql", sql, "--lines", "--date", "2024-03-09"} + more, setup);
    }
    QStringList withPassword() const { return {"MYSQL_PWD=" + my->password()}; }
    std::string unchanged() const {
        return my->query("SELECT GROUP_CONCAT(a ORDER BY a) FROM t; SELECT next_not_cached_value FROM s;"
                         "SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'shop'");
    }
    MariadbServer* my = nullptr;
};

TEST_F(MariadbEndToEnd, ValuesPrintAsTheMysqlClientShowsThem) {
    const PrintRun run = print(my->url(), "SELECT * FROM 商品", withPassword());
    ASSERT_EQ(run.exitCode, 0) << run;
    for (const char* text : {"铅笔盒", "A1", "第一行", "{\"色\": \"红\"}", "5", "0000-00-00", "2024-02-29 23:59:58.678"})
        EXPECT_THAT(run.out.toStdString(), HasSubstr(text)) << run;
    // A VARCHAR(20) column is 20 cells wide, not 80 (its utf8mb4 bytes); TEXT and JSON get a width.
    const QStringList lines = run.stdoutLines();
    const auto header = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("名称"); });
    ASSERT_NE(header, lines.end()) << run;
    EXPECT_LT(header->size(), 120) << run;
    EXPECT_THAT(header->toStdString(), HasSubstr("备注"));
    EXPECT_THAT(header->toStdString(), HasSubstr("规格"));
}

struct Bypass {
    const char* name;
    const char* sql;
    const char* said;
};
void PrintTo(const Bypass& c, std::ostream* os) { *os << c.name; }

const Bypass kBypasses[] = {
    {"CommitThenReadWrite", "SELECT 1 AS x; COMMIT; SET SESSION TRANSACTION READ WRITE; DELETE FROM t WHERE a = 3",
     "only one SQL statement is allowed"},
    {"SecondStatementDrops", "select 1 AS x; drop table t", "only one SQL statement is allowed"},
    {"WriteAlone", "DELETE FROM t WHERE a = 3", "the statement returns no rows"},
    {"NextVal", "SELECT NEXTVAL(s) AS n", "Cannot execute statement in a READ ONLY transaction"},
};

class MariadbBypasses : public MariadbEndToEnd, public ::testing::WithParamInterface<Bypass> {};

TEST_P(MariadbBypasses, AreRefusedAndTheServerIsUnchanged) {
    const std::string before = unchanged();
    const PrintRun run = print(my->url(), QString::fromUtf8(GetParam().sql), withPassword());
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_NE(run.exitCode, 0) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr(GetParam().said)) << run;
    EXPECT_EQ(run.out, QString()) << run;
    EXPECT_EQ(unchanged(), before);
}

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, MariadbBypasses, ::testing::ValuesIn(kBypasses),
                         [](const auto& info) { return std::string(info.param.name); });

// The query is gone from the server's process list within `ms`.
bool goneFromTheServer(const MariadbServer& my, const char* info, int ms) {
    QElapsedTimer clock;
    clock.start();
    const std::string count = std::string("SELECT COUNT(*) FROM information_schema.processlist WHERE info = '") + info + "'";
    do {
        if (my.query(count) == "0") return true;
        QThread::msleep(20);
    } while (clock.elapsed() < ms);
    return false;
}

class MariadbStops : public MariadbEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(MariadbStops, EndTheQueryOnTheServer) {
    const int signal = GetParam();
    PrintRunSetup setup;
    setup.environment = withPassword();
    VelmoraPrintProcess run({"--db", my->url(), "--sql", "SELECT SLEEP(30) AS z", "--lines"}, setup);
    bool running = false;
    for (int i = 0; i < 500 && !running; ++i) {
        running = my->query("SELECT COUNT(*) FROM information_schema.processlist WHERE info = 'SELECT SLEEP(30) AS z'") == "1";
        if (!running) QThread::msleep(20);
    }
    ASSERT_TRUE(running) << run.wait(1000);
    run.signal(signal);
    const PrintRun ended = run.wait(30000);
    ASSERT_TRUE(ended.endedCleanly()) << ended;
    EXPECT_EQ(ended.exitCode, 128 + signal) << ended;
    EXPECT_TRUE(goneFromTheServer(*my, "SELECT SLEEP(30) AS z", 1000)) << "SLEEP(30) still runs on the server";
}

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, MariadbStops, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "Sigint" : "Sigterm"); });

TEST_F(MariadbEndToEnd, APortMeansTcpAndASocketIsTakenAsMysqlUsersGiveIt) {
    const QString socket = QString::fromStdString(my->socketPath());
    for (const QString& url : {QStringLiteral("mysql://clerk@localhost:%1/shop").arg(my->port()),
                               QStringLiteral("mariadb://clerk@localhost/shop?socket=%1").arg(socket),
                               QStringLiteral("mysql://clerk@%1/shop").arg(QString::fromUtf8(QUrl::toPercentEncoding(socket)))}) {
        const PrintRun run = print(url, "SELECT a FROM t ORDER BY a", withPassword());
        EXPECT_EQ(run.exitCode, 0) << url.toStdString() << run;
        EXPECT_THAT(run.out.toStdString(), HasSubstr("3")) << run;
    }
}

// A password written in the URL with the characters URLs reserve: it works, is warned about and
// shows in no message; a wrong one is refused naming the URL without it.
TEST_F(MariadbEndToEnd, PasswordsWithReservedCharactersNeverShow) {
    const QString secret = QStringLiteral("Pw#@/?;}x9");
    my->exec("DROP USER IF EXISTS 'odd'@'%'; CREATE USER 'odd'@'%' IDENTIFIED BY 'Pw#@/?;}x9';"
             "GRANT SELECT ON shop.* TO 'odd'@'%';");
    const QString base = QStringLiteral("127.0.0.1:%1/shop").arg(my->port());
    const PrintRun raw = print("mysql://odd:" + secret + "@" + base, "SELECT a FROM t");
    ASSERT_EQ(raw.exitCode, 0) << raw;
    EXPECT_THAT(raw.err.toStdString(), HasSubstr("warning: the password is written in the --db URL")) << raw;
    const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(secret));
    const PrintRun percent = print("mysql://odd:" + encoded + "@" + base, "SELECT a FROM t");
    EXPECT_EQ(percent.exitCode, 0) << percent;

    for (const QString& wrong : {QStringLiteral("mysql://odd:") + secret + "Z@" + base,
                                 QStringLiteral("mysql://odd:") + encoded + "Z@" + base,
                                 QStringLiteral("mysql://odd:") + secret + "@127.0.0.1:99999/shop",
                                 QStringLiteral("mysql://odd:") + secret + "@" + base + "?sslmode=on"}) {
        const PrintRun run = print(wrong, "SELECT a FROM t");
        EXPECT_NE(run.exitCode, 0) << run;
        EXPECT_THAT(run.err.toStdString(), HasSubstr("mysql://odd:***@")) << run;
        EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("Pw#"))) << run;
        EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("Pw%23"))) << run;
    }
    const PrintRun env = print("mysql://odd@" + base, "SELECT a FROM t", {"MYSQL_PWD=" + secret + "Z"});
    EXPECT_NE(env.exitCode, 0) << env;
    EXPECT_THAT(env.err.toStdString(), HasSubstr("Access denied")) << env;
    EXPECT_THAT(env.err.toStdString(), Not(HasSubstr("Pw#"))) << env;
}

// A server that takes the connection and never answers: connect_timeout bounds the wait.
TEST_F(MariadbEndToEnd, ConnectTimeoutBoundsTheLogin) {
    const SilentServer server;
    ASSERT_NE(server.port(), 0);
    const QString url = QStringLiteral("mysql://clerk@127.0.0.1:%1/shop?connect_timeout=1").arg(server.port());
    const PrintRun run = runVelmoraPrint({"--db", url, "--sql", "SELECT 1", "--lines"}, 20000);
    ASSERT_FALSE(run.timedOut) << run;
    EXPECT_NE(run.exitCode, 0) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("cannot connect to mysql://clerk@127.0.0.1:")) << run;
}

// A TEXT value longer than the widest column a table takes: the column's width comes from its
// values, up to the widest a table takes, never a refusal.
TEST_F(MariadbEndToEnd, AVeryLongTextIsNotRefused) {
    const PrintRun run = print(my->url(), "SELECT 1 AS n, REPEAT('x', 40000) AS 长文", withPassword());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("cells wide")));
    EXPECT_TRUE(run.out.contains(QString(32766, QLatin1Char('x'))));
}

// More rows than a table holds: refused as for every source, and the query does not run on.
TEST_F(MariadbEndToEnd, TooManyRowsAreRefusedAndTheQueryEnds) {
    const PrintRun run = print(my->url(), "SELECT seq AS n FROM seq_1_to_3000000", withPassword());
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_NE(run.exitCode, 0) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("32,762")) << run;
    EXPECT_TRUE(goneFromTheServer(*my, "SELECT seq AS n FROM seq_1_to_3000000", 5000));
}

// A server that takes the connection and never answers the login: a stop ends the wait at once.
TEST_F(MariadbEndToEnd, AStopEndsALoginThatWaits) {
    const SilentServer server;
    ASSERT_NE(server.port(), 0);
    VelmoraPrintProcess run(
        {"--db", QStringLiteral("mysql://clerk@127.0.0.1:%1/shop").arg(server.port()), "--sql", "SELECT 1", "--lines"});
    QThread::msleep(300);
    run.signal(SIGINT);
    const PrintRun ended = run.wait(10000);
    ASSERT_FALSE(ended.timedOut) << ended;
    EXPECT_EQ(ended.exitCode, 130) << ended;
}

}  // namespace
}  // namespace velmora::testing
