// velmora-print against a real PostgreSQL server through psqlODBC, end to end: the same table
// as from SQLite through the SQLite ODBC driver, a connection lost and a server stopped while
// the rows are being fetched, and a wrong password.
//
// When are rows fetched? RdoResultset counts on the client: the window's load moves to the last
// row first (MoveLast), which fetches every row into memory, and the table builder's walk
// afterwards reads only that store; the statement and the connection are released as soon as
// the last row has arrived. So the server can only fail the print while the rows are still
// being fetched, inside the load, which reports "打印内容错误，请检查！" and prints nothing. With
// psqlODBC's defaults the whole result even arrives in the statement's execution; a server-side
// cursor (UseDeclareFetch=1) keeps most rows on the server until the fetch needs them, which is
// what the stop tests use to stop the server in the middle of a large result.
#include <Velmora/widgets/velmora.h>
#include <Velmora/core/print_state.h>
#include <Velmora/platform/rdo_resultset.h>
#include <Velmora/widgets/preview_window.h>
#include "support/postgres_server.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"
#include "support/window_parts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Every column kind the builder treats, as PostgreSQL declares it and as SQLite declares it for
// the SQLite ODBC driver, with the same values. The binary column is last, so it also checks the
// right border of a last binary column.
const char* const kPgKinds =
    "DROP TABLE IF EXISTS 商品; CREATE TABLE 商品(小整数 int2, 整数 int4, 长整数 int8, 金额 numeric(10,2),"
    " 实数 float8, 单精度 float4, 名称 varchar(10), 编号 char(5), 备注 text, 日期 date, 时间 time,"
    " 时刻 timestamp, 在售 bool, 图片 bytea);"
    "INSERT INTO 商品 VALUES(-12, 2147483647, -9223372036854775808, 12345678.5, 0.1, 0.5, '铅笔盒', 'A1',"
    " E'第一行\\n第二行', '2024-02-29', '23:59:58', '2024-02-29 23:59:58', true, '\\xCAFE00');"
    "INSERT INTO 商品 VALUES(7, -1, 0, -0.25, -1e300, 2.5, '张三', '编号12', '甲乙丙丁戊己庚辛壬癸', '1999-03-09',"
    " '00:00:00', '1999-03-09 08:30:00', true, '\\x00');"
    "INSERT INTO 商品 VALUES(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, false, NULL);";

const char* const kSqliteKinds =
    "CREATE TABLE 商品(小整数 SMALLINT, 整数 INTEGER, 长整数 BIGINT, 金额 NUMERIC(10,2), 实数 DOUBLE,"
    " 单精度 REAL, 名称 VARCHAR(10), 编号 CHAR(5), 备注 TEXT, 日期 DATE, 时间 TIME, 时刻 TIMESTAMP, 在售 BIT,"
    " 图片 BLOB);"
    "INSERT INTO 商品 VALUES(-12, 2147483647, -9223372036854775808, '12345678.50', 0.1, 0.5, '铅笔盒', 'A1   ',"
    " '第一行' || char(10) || '第二行', '2024-02-29', '23:59:58', '2024-02-29 23:59:58', 1, x'CAFE00');"
    "INSERT INTO 商品 VALUES(7, -1, 0, '-0.25', -1e300, 2.5, '张三', '编号12 ', '甲乙丙丁戊己庚辛壬癸', '1999-03-09',"
    " '00:00:00', '1999-03-09 08:30:00', 1, x'00');"
    "INSERT INTO 商品 VALUES(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL);";

// The columns whose kinds, sizes and texts agree between the two drivers.
const char* const kAgreeing =
    "SELECT 小整数, 整数, 长整数, 实数, 单精度, 名称, 编号, 备注, 日期, 时间, 时刻, 在售, 图片 FROM 商品 ORDER BY 整数 DESC NULLS LAST";

QStringList linesOf(const QString& connection, const QString& sql) {
    return {"--odbc", connection, "--sql", sql, "--lines", "--date", "2024-03-09", "--seq"};
}

class PostgresEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_POSTGRES(server);
        pg = server;
    }
    // psql in the test database, as the test user; the password goes through the environment.
    QProcess* startPsql(const QString& sql) {
        auto* psql = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PGPASSWORD", pg->password());
        psql->setProcessEnvironment(env);
        const QString database =
            QRegularExpression("Database=([^;]+)").match(pg->connectionString()).captured(1);
        const QString user = QRegularExpression("Uid=([^;]+)").match(pg->connectionString()).captured(1);
        psql->start("/usr/lib/postgresql/15/bin/psql",
                    {"-X", "-q", "-h", "127.0.0.1", "-p", QString::number(pg->port()), "-U", user, "-d", database,
                     "-c", sql});
        psql->waitForStarted(10000);
        psqls_.emplace_back(psql);
        return psql;
    }
    // The first value of a query run over ODBC, as text.
    std::string scalar(const QString& sql) {
        platform::RdoResultset rs(pg->connectionString(), sql);
        return rs.Eof() ? std::string() : std::string(rs.value(0).text);
    }
    // Waits until exactly one session holds (granted) or waits for (not granted) the advisory lock.
    bool waitForAdvisoryLock(bool granted, int timeoutMs) {
        const QString sql = QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND ") +
                            (granted ? QStringLiteral("granted") : QStringLiteral("NOT granted"));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            if (scalar(sql) == "1") return true;
            QThread::msleep(50);
        }
        return false;
    }
    // A session other than the lock holder waits for the advisory lock: the fetch is blocked.
    bool waitForBlockedFetch(int timeoutMs = 60000) { return waitForAdvisoryLock(false, timeoutMs); }
    bool waitForLockHolder(int timeoutMs = 30000) { return waitForAdvisoryLock(true, timeoutMs); }

    void TearDown() override {
        for (auto& p : psqls_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    PostgresServer* pg = nullptr;
    std::vector<std::unique_ptr<QProcess>> psqls_;
};

// The same table from both servers, line for line, for every kind whose declaration agrees.
TEST_F(PostgresEndToEnd, EveryAgreeingColumnKindPrintsTheSameTableAsFromSqlite) {
    pg->exec(kPgKinds);
    SqliteFixture sqlite(kSqliteKinds);

    const PrintRun fromPg = runVelmoraPrint(linesOf(pg->connectionString(), kAgreeing));
    const PrintRun fromSqlite = runVelmoraPrint(linesOf(sqlite.odbcConnectionString(), kAgreeing));
    ASSERT_TRUE(fromPg.endedCleanly() && fromPg.exitCode == 0) << fromPg;
    ASSERT_TRUE(fromSqlite.endedCleanly() && fromSqlite.exitCode == 0) << fromSqlite;
    EXPECT_EQ(fromPg.stdoutLines(), fromSqlite.stdoutLines()) << fromPg << fromSqlite;
    // And it is the table it should be (sequence numbers on; the binary column shows the sizes; a
    // char(5) value in its four cells is cut, and the row keeps its rules).
    EXPECT_EQ(fromPg.stdoutLines().mid(2),
              QStringList({
                  " 打印日期： 2024年 3月 9日",
                  "┏━━┯━━━┯━━━━━┯━━━━━━┯━━━━┯━━━━┯━━━━━┯━━┯━━━━━━━━┯━━━━━┯━━━━┯━━━━━┯━━┯━━━━━━━━┓",
                  "┃序号│小整数│   整数   │   长整数   │  实数  │ 单精度 │   名称   │编号│      备注      │   日期   │  时间  │   时刻   │在售│      图片      ┃",
                  "┠──┼───┼─────┼──────┼────┼────┼─────┼──┼────────┼─────┼────┼─────┼──┼────────┨",
                  "┃   1│   -12│2147483647│-9223372036854775808│     0.1│     0.5│铅笔盒    │A1  │          第一行│2024-02-29│23:59:58│2024-02-29 23:59:58│   1│ (二进制 3 字节)┃",
                  "┃   2│     7│        -1│           0│ -1E+300│     2.5│张三      │编号│甲乙丙丁戊己庚辛│1999-03-09│00:00:00│1999-03-09 08:30:00│   1│ (二进制 1 字节)┃",
                  "┃   3│      │          │            │        │        │          │    │                │          │        │          │   0│                ┃",
                  "┗━━┷━━━┷━━━━━┷━━━━━━┷━━━━┷━━━━┷━━━━━┷━━┷━━━━━━━━┷━━━━━┷━━━━┷━━━━━┷━━┷━━━━━━━━┛",
              }))
        << fromPg;
}

// numeric(10,2) is where the drivers differ: psqlODBC reports NUMERIC with the precision, 10, as
// its size (a column of 10 cells) and sends the value with its scale ("12345678.50"); the SQLite
// ODBC driver reports the column as DOUBLE, a fixed 8 cells, and SQLite keeps the value as a real
// number without the trailing zero, which overflows those 8 cells (a value is never cut). So the
// widths and the texts differ, and each side is checked on its own.
TEST_F(PostgresEndToEnd, NumericColumnsDifferByTheTypeEachDriverReports) {
    pg->exec(kPgKinds);
    SqliteFixture sqlite(kSqliteKinds);
    const QString sql = "SELECT 金额 FROM 商品 ORDER BY 整数 DESC NULLS LAST";
    platform::RdoResultset pgSet(pg->connectionString(), sql);
    platform::RdoResultset sqliteSet(sqlite.odbcConnectionString(), sql);
    EXPECT_EQ(pgSet.columnInfo(0).type, 2);  // NUMERIC
    EXPECT_EQ(pgSet.columnInfo(0).size, 10);
    EXPECT_EQ(sqliteSet.columnInfo(0).type, 8) << "the drivers agree now: fold this column into the table above";

    const PrintRun fromPg = runVelmoraPrint(linesOf(pg->connectionString(), sql));
    const PrintRun fromSqlite = runVelmoraPrint(linesOf(sqlite.odbcConnectionString(), sql));
    ASSERT_EQ(fromPg.exitCode, 0) << fromPg;
    ASSERT_EQ(fromSqlite.exitCode, 0) << fromSqlite;
    EXPECT_EQ(fromPg.stdoutLines().mid(4, 4), QStringList({"┃序号│   金额   ┃", "┠──┼─────┨", "┃   1│12345678.50┃", "┃   2│     -0.25┃"}))
        << fromPg;
    EXPECT_EQ(fromSqlite.stdoutLines().mid(6, 2), QStringList({"┃   1│12345678.5┃", "┃   2│   -0.25┃"})) << fromSqlite;
}

TEST_F(PostgresEndToEnd, WrongPasswordGivesTheDriversMessageWithoutThePassword) {
    const QString wrong = "Wrong-" + pg->password();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    const PrintRun run = runVelmoraPrint(
        {"--odbc", pg->connectionString(wrong), "--sql", "SELECT 1", "--lines", "--pdf", pdf});
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, 2) << run;  // the source failed: bad input
    EXPECT_THAT(run.err.toStdString(), HasSubstr("password authentication failed")) << run;
    EXPECT_THAT(run.err.toStdString(), Not(HasSubstr(wrong.toStdString())));
    EXPECT_THAT(run.err.toStdString(), Not(HasSubstr(pg->password().toStdString())));
    EXPECT_TRUE(run.out.isEmpty()) << run;
    EXPECT_FALSE(QFile::exists(pdf));
}

// A large result on a server-side cursor, whose row 20,000 waits for an advisory lock the test
// holds: velmora-print has fetched part of the rows and waits on the server for the rest.
const char* const kBlockingQuery =
    "SELECT n AS 序, '行' || n AS 名称,"
    " CASE WHEN n = 20000 THEN pg_advisory_lock(4242)::text ELSE '' END AS 备注"
    " FROM generate_series(1, 30000) AS n";

TEST_F(PostgresEndToEnd, ConnectionEndedDuringTheFetchGivesTheLoadMessageAndPrintsNothing) {
    QProcess* holder = startPsql("SELECT pg_advisory_lock(4242); SELECT pg_sleep(600);");
    ASSERT_TRUE(waitForLockHolder()) << holder->readAllStandardError().toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    VelmoraPrintProcess print({"--odbc", pg->connectionString() + "UseDeclareFetch=1;Fetch=500;", "--sql", kBlockingQuery,
                               "--lines", "--pdf", pdf});
    ASSERT_TRUE(waitForBlockedFetch()) << print.wait(1000);
    // The server ends the session, as a fast shutdown does with every session.
    EXPECT_EQ(scalar("SELECT count(pg_terminate_backend(pid)) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"),
              "1");
    const PrintRun run = print.wait();
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, 2) << run;  // the source failed: bad input
    EXPECT_THAT(run.err.toStdString(), HasSubstr("? 打印内容错误，请检查！\\n无法读取一行：")) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("the table could not be loaded: cannot fetch a row")) << run;
    EXPECT_THAT(run.err.toStdString(), Not(HasSubstr(pg->password().toStdString())));
    EXPECT_TRUE(run.out.isEmpty()) << "half a table was printed\n" << run;
    EXPECT_FALSE(QFile::exists(pdf));
}

// Ctrl-C while the server has not yet answered the query (it waits for a lock another session
// holds): the statement is cancelled on the server and velmora-print stops at once, exit 130,
// instead of waiting for the answer.
TEST_F(PostgresEndToEnd, InterruptDuringTheQueryCancelsItOnTheServer) {
    QProcess* holder = startPsql("SELECT pg_advisory_lock(4243); SELECT pg_sleep(600);");
    ASSERT_TRUE(waitForLockHolder()) << holder->readAllStandardError().toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    VelmoraPrintProcess print({"--odbc", pg->connectionString(), "--sql", "SELECT pg_advisory_lock(4243)::text AS 锁",
                               "--pdf", pdf});
    ASSERT_TRUE(waitForBlockedFetch()) << print.wait(1000);
    print.signal(SIGINT);
    const PrintRun run = print.wait(30000);
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, 130) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("stopped by SIGINT; nothing was printed")) << run;
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted"), "0")
        << "the query still waits on the server";
}

// Once MoveLast has fetched the rows, the server is no longer needed: stopping every session
// before the table is built still gives the whole table, so the walk cannot print half of it.
TEST_F(PostgresEndToEnd, ServerGoneAfterTheFetchStillBuildsTheWholeTable) {
    pg->exec("DROP TABLE IF EXISTS 流水; CREATE TABLE 流水(n int4, s varchar(12));"
             "INSERT INTO 流水 SELECT i, '行' || i FROM generate_series(1, 5000) AS i;");
    platform::RdoResultset rs(pg->connectionString() + "UseDeclareFetch=1;Fetch=100;", "SELECT n, s FROM 流水 ORDER BY n");
    rs.MoveLast();
    pg->exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
             " WHERE datname = current_database() AND pid <> pg_backend_pid();");

    ScopedScriptedUi ui;  // no message may show
    widgets::Velmora control;
    control.setAboutEnable(true);
    control.setDyReslutset(&rs);
    control.FormShow();
    widgets::PreviewWindow* w = control.previewWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->document().bolReady()) << w->document().loadFailure().toStdString();
    EXPECT_EQ(w->document().table().intLine, 5000 + 6);
    EXPECT_EQ(w->document().table().strLines[6 + 4999], "┃      5000│行5000      ┃");
    w->close();
}

// The whole server stopped (fast shutdown) in the middle of the fetch. Runs last in this file:
// the program's server is gone afterwards (ctest runs every test in a process of its own).
TEST_F(PostgresEndToEnd, ZServerStoppedDuringTheFetchGivesTheLoadMessageAndPrintsNothing) {
    const std::string dataDir = scalar("SHOW data_directory");
    QProcess* holder = startPsql("SELECT pg_advisory_lock(4242); SELECT pg_sleep(600);");
    ASSERT_TRUE(waitForLockHolder()) << holder->readAllStandardError().toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    VelmoraPrintProcess print({"--odbc", pg->connectionString() + "UseDeclareFetch=1;Fetch=500;", "--sql", kBlockingQuery,
                               "--lines", "--pdf", pdf});
    ASSERT_TRUE(waitForBlockedFetch()) << print.wait(1000);

    // SIGINT to the postmaster is PostgreSQL's fast shutdown: every session is ended, then the
    // server stops.
    std::ifstream pidFile(dataDir + "/postmaster.pid");
    pid_t postmaster = 0;
    pidFile >> postmaster;
    ASSERT_GT(postmaster, 0) << "no postmaster.pid in " << dataDir;
    ASSERT_EQ(::kill(postmaster, SIGINT), 0);

    const PrintRun run = print.wait();
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, 2) << run;  // the source failed: bad input
    EXPECT_THAT(run.err.toStdString(), HasSubstr("? 打印内容错误，请检查！\\n无法读取一行：")) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("the table could not be loaded: cannot fetch a row")) << run;
    EXPECT_THAT(run.err.toStdString(), Not(HasSubstr(pg->password().toStdString())));
    EXPECT_TRUE(run.out.isEmpty()) << "half a table was printed\n" << run;
    EXPECT_FALSE(QFile::exists(pdf));
    pg->startAgain();  // the program's later tests use the same server
}

}  // namespace
}  // namespace velmora::testing
