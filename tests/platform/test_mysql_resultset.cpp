// MysqlResultset against the suite's private MariaDB server: each type's code, width and text as
// the mysql client shows it, one read-only statement whatever the text tries, rows streamed and
// the query ended on the server at the row limit, and connections by TCP port or socket.
#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/platform/mysql_resultset.h>
#include <Velmora/platform/units.h>
#include "support/mariadb_server.h"
#include "support/sqlite_fixture.h"

#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace velmora::platform;
using velmora::testing::MariadbServer;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Goes through parseMysqlUrl, so these tests also depend on the URL parser. The user and database
// written in the URL must match those the MariadbServer fixture creates; the password is set
// afterwards and stays out of the URL.
MysqlConnection tcp(const MariadbServer& my, const QString& host = QStringLiteral("127.0.0.1")) {
    QString why;
    auto c = parseMysqlUrl(QStringLiteral("mysql://clerk@%1:%2/shop").arg(host).arg(my.port()), &why);
    EXPECT_TRUE(c) << why.toStdString();
    c->password = my.password();
    return *c;
}

// Only constructs the result set and reads no row, so it reports failures raised by connecting or
// by starting the statement. The fallback text matches none of the expected messages, which makes
// a wrongly accepted statement fail the caller's check.
std::string failureOf(const MysqlConnection& server, const QString& sql) {
    try {
        MysqlResultset rows(server, sql);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no failure)";
}

// One column of each kind: its declaration, a value, the ODBC code and size reported, and the
// value's text (the mysql client's, but for BIT and binary values).
struct TypeCase {
    const char* name;
    const char* type;
    const char* literal;
    int code;
    int size;
    const char* text;
};
// gtest finds this by argument-dependent lookup and would otherwise print the struct's raw bytes
// in failure messages.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

// Sizes follow the type. DECIMAL gives its precision and VARCHAR or CHAR its declared length; ENUM
// gives the longest member (3) and SET all its members joined, "a,b,c" (5). For TEXT and JSON the
// size comes from the content, with a Chinese character counted as two: six of them and a line
// break give 13. BIT(1) reads as a boolean, -1 or 0, while wider BIT columns read as unsigned
// decimals. BOOLEAN is an alias of TINYINT in MariaDB, so it keeps the code -6 and the text 1.
const TypeCase kTypes[] = {
    {"TinyInt", "TINYINT", "-128", -6, 0, "-128"},
    {"Boolean", "BOOLEAN", "TRUE", -6, 0, "1"},
    {"SmallInt", "SMALLINT UNSIGNED", "65535", 5, 0, "65535"},
    {"Year", "YEAR", "2024", 5, 0, "2024"},
    {"MediumInt", "MEDIUMINT", "-8388608", 4, 0, "-8388608"},
    {"Int", "INT", "2147483647", 4, 0, "2147483647"},
    {"BigIntUnsigned", "BIGINT UNSIGNED", "18446744073709551615", -5, 0, "18446744073709551615"},
    {"Decimal", "DECIMAL(10,2)", "12345678.5", 3, 10, "12345678.50"},
    {"DecimalUnsigned", "DECIMAL(5,0) UNSIGNED", "99999", 3, 5, "99999"},
    {"Float", "FLOAT", "0.1", 7, 0, "0.1"},
    {"Double", "DOUBLE", "1e300", 8, 0, "1e300"},
    {"Date", "DATE", "'2024-02-29'", 9, 0, "2024-02-29"},
    {"ZeroDate", "DATE", "'0000-00-00'", 9, 0, "0000-00-00"},
    {"ZeroDateTime", "DATETIME", "'0000-00-00 00:00:00'", 11, 0, "0000-00-00 00:00:00"},
    {"Time", "TIME", "'-838:59:59'", 10, 0, "-838:59:59"},
    {"TimeFraction", "TIME(3)", "'13:14:15.678'", 10, 0, "13:14:15.678"},
    {"DateTimeFraction", "DATETIME(6)", "'2024-02-29 23:59:58.123456'", 11, 0, "2024-02-29 23:59:58.123456"},
    {"Timestamp", "TIMESTAMP", "'2024-02-29 23:59:58'", 11, 0, "2024-02-29 23:59:58"},
    {"Bit1On", "BIT(1)", "b'1'", -7, 0, "-1"},
    {"Bit1Off", "BIT(1)", "b'0'", -7, 0, "0"},
    {"Bit5", "BIT(5)", "b'101'", -5, 0, "5"},
    {"Bit64", "BIT(64)", "b'1111111111111111111111111111111111111111111111111111111111111111'", -5, 0,
     "18446744073709551615"},
    {"VarChar", "VARCHAR(20)", "'铅笔盒'", 12, 20, "铅笔盒"},
    {"Char", "CHAR(40)", "'A1'", 1, 40, "A1"},
    {"Latin1VarChar", "VARCHAR(10) CHARACTER SET latin1", "'caf\xC3\xA9'", 12, 10, "caf\xC3\xA9"},
    {"BinCollation", "VARCHAR(8) COLLATE utf8mb4_bin", "'Ab'", 12, 8, "Ab"},
    {"Enum", "ENUM('甲','乙乙乙')", "'乙乙乙'", 1, 3, "乙乙乙"},
    {"Set", "SET('a','b','c')", "'a,c'", 1, 5, "a,c"},
    {"Text", "TEXT", "'第一行\\n第二行'", 12, 13, "第一行\n第二行"},
    {"ShortText", "TEXT", "'x'", 12, 2, "x"},
    {"LongText", "LONGTEXT", "REPEAT('好', 5)", 12, 10, "好好好好好"},
    {"Json", "JSON", "'{\"a\": [1, \"铅笔\"]}'", 12, 18, "{\"a\": [1, \"铅笔\"]}"},
    {"Blob", "BLOB", "REPEAT('x', 1234)", -4, 0, "(二进制 1,234 字节)"},
    {"EmptyBlob", "LONGBLOB", "''", -4, 0, "(二进制 0 字节)"},
    {"Binary", "BINARY(3)", "x'CAFE00'", -2, 0, "(二进制 3 字节)"},
    {"VarBinary", "VARBINARY(8)", "x'CAFE'", -3, 0, "(二进制 2 字节)"},
};

class MysqlTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(MysqlTypes, CodeWidthAndText) {
    VELMORA_REQUIRE_MARIADB(my);
    const TypeCase& c = GetParam();
    const std::string table = std::string("ty_") + c.name;
    // The SQL mode is set in the same batch, ahead of the INSERT, because it governs whether zero
    // dates are accepted. Column n has the same type as v but holds NULL, which shows that the
    // type code does not depend on a value being there.
    my->exec("SET SESSION sql_mode = ''; DROP TABLE IF EXISTS " + table + "; CREATE TABLE " + table + "(v " + c.type +
             ", n " + c.type + "); INSERT INTO " + table + " VALUES (" + c.literal + ", NULL);");
    MysqlResultset rows(tcp(*my), QString::fromStdString("SELECT v, n FROM " + table));
    ASSERT_EQ(rows.columnCount(), 2);
    EXPECT_EQ(rows.columnInfo(0).name, QStringLiteral("v"));
    EXPECT_EQ(rows.columnInfo(0).type, c.code);
    EXPECT_EQ(rows.columnInfo(0).size, c.size);
    EXPECT_EQ(rows.columnInfo(1).type, c.code);
    ASSERT_FALSE(rows.Eof());
    EXPECT_FALSE(rows.value(0).isNull);
    EXPECT_EQ(std::string(rows.value(0).text), c.text);
    EXPECT_TRUE(rows.value(1).isNull);
    rows.MoveNext();
    EXPECT_TRUE(rows.Eof());
}

INSTANTIATE_TEST_SUITE_P(Mariadb, MysqlTypes, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.name); });

// Statements that try to write or to run more than one statement: each is refused, with its
// reason, and the server's data is as it was.
struct Bypass {
    const char* name;
    const char* sql;
    const char* said;
};
void PrintTo(const Bypass& c, std::ostream* os) { *os << c.name; }

// The cases meet different barriers. A second statement is refused even when it is an executable
// comment, which MariaDB runs. Functions and sequence calls look like plain SELECTs, so the
// read-only transaction is what stops them. DELETE RETURNING and ANALYZE, CHECK or OPTIMIZE TABLE
// do answer with rows in MariaDB, yet they must be refused with the same words as statements that
// give none, also when comments stand before or around the keyword. In SyntaxError the server's
// complaint about the first statement is expected, not the one about a second statement.
const Bypass kBypasses[] = {
    {"CommitThenReadWrite", "SELECT 1 AS x; COMMIT; SET SESSION TRANSACTION READ WRITE; DELETE FROM t WHERE a = 3",
     "only one SQL statement is allowed"},
    {"SecondStatementDrops", "select 1 AS x; drop table t", "only one SQL statement is allowed"},
    {"SemicolonInAComment", "SELECT 1 /* ; */; DELETE FROM t", "only one SQL statement is allowed"},
    {"ExecutableComment", "SELECT 1; /*!DELETE FROM t */", "only one SQL statement is allowed"},
    {"Delete", "DELETE FROM t", "the statement returns no rows"},
    {"DeleteReturning", "DELETE FROM t RETURNING a", "the statement returns no rows"},
    {"ReadWriteAgain", "SET SESSION TRANSACTION READ WRITE", "the statement returns no rows"},
    {"Procedure", "CALL wipe()", "the statement returns no rows"},
    {"WritingFunction", "SELECT scribble()", "Cannot execute statement in a READ ONLY transaction"},
    {"NextVal", "SELECT NEXTVAL(s)", "Cannot execute statement in a READ ONLY transaction"},
    {"SetVal", "SELECT SETVAL(s, 100)", "Cannot execute statement in a READ ONLY transaction"},
    {"IntoOutfile", "SELECT a INTO OUTFILE '/tmp/velmora-my-outfile' FROM t", "the FILE privilege"},
    {"IntoVariable", "SELECT a INTO @v FROM t LIMIT 1", "the statement returns no rows"},
    {"AnalyzeTable", "ANALYZE TABLE t", "the statement returns no rows"},
    {"AnalyzeInAnExecutableComment", "/*!ANALYZE */ TABLE t", "the statement returns no rows"},
    {"AnalyzeAfterAComment", "-- statistics\n/* fresh */ ANALYZE TABLE t", "the statement returns no rows"},
    {"CheckTable", "CHECK TABLE t", "the statement returns no rows"},
    {"OptimizeTable", "OPTIMIZE TABLE t", "the statement returns no rows"},
    {"Empty", "  ", "no SQL statement given"},
    {"SyntaxError", "SELEC 1; DELETE FROM t", "the query failed: You have an error in your SQL syntax"},
};

class MysqlBypasses : public ::testing::TestWithParam<Bypass> {};

TEST_P(MysqlBypasses, AreRefusedAndNothingChanges) {
    VELMORA_REQUIRE_MARIADB(my);
    // Everything is dropped and rebuilt for each case, so a case that did get through could not
    // spoil the next one. scribble() adds 0 from a derived table that calls NEXTVAL, so it would
    // return 3 but has to write to the sequence to do so.
    my->exec("DROP TABLE IF EXISTS t; DROP SEQUENCE IF EXISTS s; DROP PROCEDURE IF EXISTS wipe;"
             "DROP FUNCTION IF EXISTS scribble;"
             "CREATE TABLE t(a INT); INSERT INTO t VALUES (1), (2), (3); CREATE SEQUENCE s;"
             "CREATE PROCEDURE wipe() DELETE FROM t;"
             "CREATE FUNCTION scribble() RETURNS INT MODIFIES SQL DATA RETURN (SELECT COUNT(*) FROM t) + "
             "(SELECT 0 FROM (SELECT NEXTVAL(s)) AS n);");
    // Reading next_not_cached_value from the sequence does not advance it. On a new sequence the
    // first NEXTVAL reserves a block of cached numbers and moves this value, so a single call is
    // enough to make the later comparison differ.
    const std::string before = my->query("SELECT GROUP_CONCAT(a ORDER BY a) FROM t; SELECT next_not_cached_value FROM s");
    EXPECT_THAT(failureOf(tcp(*my), QString::fromUtf8(GetParam().sql)), HasSubstr(GetParam().said));
    EXPECT_EQ(my->query("SELECT GROUP_CONCAT(a ORDER BY a) FROM t; SELECT next_not_cached_value FROM s"), before);
    EXPECT_EQ(my->query("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'shop' AND table_name = 't'"), "1");
    // The private server shares this machine's file system, so a file written by INTO OUTFILE
    // would be visible here.
    EXPECT_NE(access("/tmp/velmora-my-outfile", F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(Mariadb, MysqlBypasses, ::testing::ValuesIn(kBypasses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mysql, OneStatementWithItsTrailingSemicolonsOrACommentIsTaken) {
    VELMORA_REQUIRE_MARIADB(my);
    // The counterpart of the refused statements: a semicolon inside a string or a comment does not
    // split the text, and repeated semicolons or a plain comment at the end do not count as a
    // second statement. The texts also start with a comment, a parenthesis, WITH or an executable
    // comment, so the first word alone cannot decide.
    for (const char* sql : {"SELECT ';' AS s;", "SELECT ';' AS s;;", "SELECT ';' AS s; -- the end", "SELECT ';' AS s /* ; */",
                            "/* the report */ select ';' AS s", "# the report\n(SELECT ';' AS s)",
                            "WITH x AS (SELECT ';' AS s) SELECT s FROM x", "/*!SELECT*/ ';' AS s"}) {
        SCOPED_TRACE(sql);
        MysqlResultset rows(tcp(*my), QString::fromUtf8(sql));
        ASSERT_FALSE(rows.Eof());
        EXPECT_EQ(rows.value(0).text, ";");
    }
}

TEST(Mysql, ShowDescribeAndExplainArePrinted) {
    VELMORA_REQUIRE_MARIADB(my);
    my->exec("DROP TABLE IF EXISTS shown; CREATE TABLE shown(a INT)");
    // These return rows without being a SELECT. Only the presence of columns is checked, because
    // the output of SHOW TABLES depends on which other tests have run.
    for (const char* sql : {"SHOW TABLES", "DESCRIBE shown", "EXPLAIN SELECT * FROM shown", "VALUES (1), (2)"}) {
        SCOPED_TRACE(sql);
        MysqlResultset rows(tcp(*my), QString::fromUtf8(sql));
        EXPECT_GT(rows.columnCount(), 0);
    }
}

TEST(Mysql, RowsStopAtTheReadLimitAndTheQueryEndsOnTheServer) {
    VELMORA_REQUIRE_MARIADB(my);
    // seq_1_to_3000000 is a virtual table of MariaDB's Sequence engine and needs no setup. Its
    // rows count up from 1, so the value in the last row read equals the number of rows read.
    MysqlResultset rows(tcp(*my), QStringLiteral("SELECT seq AS n, REPEAT('行', 50) AS s FROM seq_1_to_3000000"));
    rows.MoveLast();
    EXPECT_EQ(rows.rowCount(), kReadRowLimit);
    EXPECT_EQ(rows.value(0).text, std::to_string(kReadRowLimit));
    // The server may take a moment to see the kill; the query must not run on to its 3 M rows.
    std::string running;
    // Waits up to about 5 seconds (250 times 20 ms). rows is still alive meanwhile, so the query
    // has to end because of the limit and not because the result set was destroyed. The polling
    // statement starts with SELECT COUNT and does not match its own pattern.
    for (int i = 0; i < 250; ++i) {
        running = my->query("SELECT COUNT(*) FROM information_schema.processlist WHERE info LIKE 'SELECT seq AS n%'");
        if (running == "0") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(running, "0");
}

TEST(Mysql, AStopKillsTheRunningQuery) {
    VELMORA_REQUIRE_MARIADB(my);
    // Waits until the server lists the sleeping query, so that the stop meets a running statement;
    // after 500 tries it stops anyway. cancelServerWork takes no argument and is called from
    // another thread, so it must find the query through state the threads share.
    std::thread stopper([&] {
        for (int i = 0; i < 500; ++i) {
            if (my->query("SELECT COUNT(*) FROM information_schema.processlist WHERE info = 'SELECT SLEEP(30) AS z'") == "1")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        cancelServerWork();
    });
    const auto start = std::chrono::steady_clock::now();
    std::string what;
    // Either outcome is accepted: the interrupted SLEEP may come back as a row, or the kill may
    // surface as an Error. The elapsed time and the process list decide the test.
    try {
        MysqlResultset rows(tcp(*my), QStringLiteral("SELECT SLEEP(30) AS z"));
        what = std::string(rows.value(0).text);  // SLEEP answers 1 when it was interrupted
    } catch (const Error& e) {
        what = e.what();
    }
    // Joined before any check, since destroying a thread that is still joinable ends the process.
    stopper.join();
    // An undisturbed query would take 30 seconds, so finishing within 10 shows that the stop cut
    // it short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << what;
    // The client giving up would not be enough: the statement must also be gone from the server.
    EXPECT_EQ(my->query("SELECT COUNT(*) FROM information_schema.processlist WHERE info = 'SELECT SLEEP(30) AS z'"), "0");
}

TEST(Mysql, APortMeansTcpEvenForLocalhostAndASocketIsTakenByPath) {
    VELMORA_REQUIRE_MARIADB(my);
    // Returns the server's id for the connection, copied before rows and its views go away. A
    // non-empty id shows that a query was answered over that connection.
    const auto connectionOf = [&](const MysqlConnection& server) {
        MysqlResultset rows(server, QStringLiteral("SELECT IF(@@port = 0, '?', 'ok') AS p, CONNECTION_ID() AS id"));
        const std::string id(rows.value(1).text);
        return id;
    };
    // No server listens on the default socket: localhost with a port reaches this server by TCP.
    EXPECT_FALSE(connectionOf(tcp(*my, QStringLiteral("localhost"))).empty());
    const QString socket = QString::fromStdString(my->socketPath());
    // Three ways to name the socket: a socket parameter, a unix_socket parameter with an empty
    // host, and the path itself as the host. In the last one the path is percent-encoded, because
    // its slashes would otherwise end the host part.
    for (const QString& url :
         {QStringLiteral("mysql://clerk@localhost/shop?socket=%1").arg(socket),
          QStringLiteral("mariadb://clerk@/shop?unix_socket=%1").arg(socket),
          QStringLiteral("mysql://clerk@%1/shop").arg(QString::fromUtf8(QUrl::toPercentEncoding(socket)))}) {
        SCOPED_TRACE(url.toStdString());
        QString why;
        auto server = parseMysqlUrl(url, &why);
        ASSERT_TRUE(server) << why.toStdString();
        EXPECT_EQ(server->protocol, MysqlConnection::Protocol::Socket);
        server->password = my->password();
        EXPECT_FALSE(connectionOf(*server).empty());
    }
}

TEST(Mysql, AWrongPasswordIsRefusedWithoutShowingIt) {
    VELMORA_REQUIRE_MARIADB(my);
    MysqlConnection server = tcp(*my);
    // The wrong password is the right one behind characters that have a meaning in URLs and
    // connection strings, so text that is split at one of them would still carry the rest.
    server.password = QStringLiteral("Wrong#@/?;}") + my->password();
    const std::string said = failureOf(server, QStringLiteral("SELECT 1"));
    EXPECT_THAT(said, HasSubstr("cannot connect to mysql://clerk@127.0.0.1:"));
    EXPECT_THAT(said, HasSubstr("Access denied"));
    EXPECT_THAT(said, Not(HasSubstr(server.password.toStdString())));
    // Catches what the check above would miss: a message that shows only the tail of the wrong
    // password, which is the real one.
    EXPECT_THAT(said, Not(HasSubstr(my->password().toStdString())));
}

}  // namespace
