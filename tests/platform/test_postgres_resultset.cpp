// RdoResultset through psqlODBC against a private PostgreSQL server.
#include <Velmora/platform/error.h>
#include <Velmora/platform/rdo_resultset.h>
#include "support/postgres_server.h"
#include "support/sqlite_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace velmora::platform;
using velmora::testing::PostgresServer;
using velmora::testing::readAllRows;
using velmora::testing::Row;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The PostgreSQL types the table builder meets, what psqlODBC reports for each (folded) and
// the text form of one value.
struct PgCase {
    // The header of the column, quoted in the CREATE statement so PostgreSQL keeps it as written.
    const char* column;
    const char* type;
    // SQL source text pasted unquoted into the INSERT, so string and date values carry their own
    // quotes.
    const char* literal;
    // ODBC type code after folding: a date is expected as 9 and a timestamp as 11, not 91 and 93.
    int code;
    int size;
    // For char(5) the padding counts: 'A1' comes back as "A1" and three spaces.
    const char* text;
};

const PgCase kPgTypes[] = {
    {"小整数", "int2", "-12", 5, 5, "-12"},
    {"整数", "int4", "2147483647", 4, 10, "2147483647"},
    {"长整数", "int8", "-9223372036854775808", -5, 19, "-9223372036854775808"},
    {"金额", "numeric(10,2)", "12345678.5", 2, 10, "12345678.50"},
    {"实数", "float8", "0.1", 6, 17, "0.1"},
    {"名称", "varchar(10)", "'铅笔盒'", 12, 10, "铅笔盒"},
    {"编号", "char(5)", "'A1'", 1, 5, "A1   "},
    {"备注", "text", "E'第一行\\n第二行'", -1, 8190, "第一行\n第二行"},
    {"日期", "date", "'2024-02-29'", 9, 10, "2024-02-29"},
    {"时刻", "timestamp", "'2024-02-29 23:59:58'", 11, 26, "2024-02-29 23:59:58"},
    {"在售", "bool", "true", -7, 1, "-1"},
    {"图片", "bytea", "'\\xCAFE00'", -4, 0, "(二进制 3 字节)"},
};

class Postgres : public ::testing::Test {
protected:
    // Builds one CREATE and two INSERT statements from kPgTypes. The table outlives a test on the
    // server, so it is dropped and made again, and each test starts with the same two rows.
    void SetUp() override {
        // The macro supplies the name server that the next line stores.
        VELMORA_REQUIRE_POSTGRES(server);
        pg = server;
        std::string create = "DROP TABLE IF EXISTS 商品; CREATE TABLE 商品(";
        std::string values, nulls;
        for (std::size_t i = 0; i < std::size(kPgTypes); ++i) {
            create += std::string(i ? ", " : "") + "\"" + kPgTypes[i].column + "\" " + kPgTypes[i].type;
            values += std::string(i ? ", " : "") + kPgTypes[i].literal;
            // The bool column holds false instead of NULL in the second row. PostgreSQL puts NULLs
            // first under DESC, so a NULL here would move this row ahead of the filled one.
            nulls += std::string(i ? ", " : "") + (i == 10 ? "false" : "NULL");
        }
        pg->exec(create + "); INSERT INTO 商品 VALUES(" + values + "); INSERT INTO 商品 VALUES(" + nulls + ");");
    }
    PostgresServer* pg = nullptr;
};

TEST_F(Postgres, TypesNamesAndValuesThroughPsqlOdbc) {
    // True sorts before false under DESC, so the filled row is first and the row of nulls second.
    RdoResultset rs(pg->connectionString(), "SELECT * FROM 商品 ORDER BY \"在售\" DESC");
    ASSERT_EQ(rs.columnCount(), std::ssize(kPgTypes));
    for (int i = 0; i < rs.columnCount(); ++i) {
        const PgCase& c = kPgTypes[i];
        SCOPED_TRACE(c.type);
        const Column column = rs.rdoColumns().Item(i);
        EXPECT_EQ(column.Name().toStdString(), c.column);
        EXPECT_EQ(column.Type(), c.code);
        EXPECT_EQ(column.Size(), c.size);
        // Read without any move before it: a new result set already stands on its first row.
        const CellValue v = column.Value();
        EXPECT_FALSE(v.isNull);
        EXPECT_EQ(std::string(v.text), c.text);
    }
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    for (int i = 0; i < rs.columnCount(); ++i) {
        SCOPED_TRACE(kPgTypes[i].type);
        if (i == 10) {
            // False has the text "0", while true in the first row has "-1".
            EXPECT_EQ(rs.value(i).text, "0");
        } else {
            EXPECT_TRUE(rs.value(i).isNull);
        }
    }
    // Stepping off the last row is allowed and sets Eof.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(Postgres, CountAfterMoveLastAndWalk) {
    pg->exec("DROP TABLE IF EXISTS 流水; CREATE TABLE 流水(n int4, s text);"
             "INSERT INTO 流水 SELECT i, '行' || i FROM generate_series(1, 5000) AS i;");
    RdoResultset rs(pg->connectionString(), "SELECT n, s FROM 流水 ORDER BY n");
    rs.MoveLast();
    EXPECT_EQ(rs.rowCount(), 5000);
    EXPECT_EQ(rs.value(0).text, "5000");
    const auto rows = readAllRows(rs);
    ASSERT_EQ(rows.size(), 5000u);
    EXPECT_EQ(rows[4321], (Row{"4322", "行4322"}));
}

TEST_F(Postgres, ZeroRows) {
    RdoResultset rs(pg->connectionString(), "SELECT * FROM 商品 WHERE false");
    EXPECT_TRUE(rs.Eof());
    rs.MoveLast();
    EXPECT_EQ(rs.rowCount(), 0);
    rs.MoveFirst();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(rs.columnCount(), std::ssize(kPgTypes));
}

TEST_F(Postgres, WrongPasswordGivesTheDriversMessageWithoutThePassword) {
    // The wrong password contains the real one, so a message that echoed it would fail both
    // password checks below.
    const QString wrong = "Wrong-" + pg->password();
    try {
        RdoResultset rs(pg->connectionString(wrong), "SELECT 1");
        // FAIL records the failure and returns from the test; it throws no Error, so the catch
        // below does not swallow it.
        FAIL() << "connected with a wrong password";
    } catch (const Error& e) {
        const std::string message = e.what();
        EXPECT_THAT(message, HasSubstr("password authentication failed"));
        EXPECT_THAT(message, Not(HasSubstr(wrong.toStdString())));
        EXPECT_THAT(message, Not(HasSubstr(pg->password().toStdString())));
    }
}

TEST_F(Postgres, SqlErrorCarriesTheServersMessageAndWritesAreUndone) {
    try {
        RdoResultset rs(pg->connectionString(), "SELECT * FROM 没有的表");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("没有的表"));
    }
    // The session's transactions are read-only: the server refuses the write itself.
    try {
        RdoResultset rs(pg->connectionString(), "DELETE FROM 商品 RETURNING 1");
        FAIL() << "the DELETE ran";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("read-only transaction"));
    }
    RdoResultset count(pg->connectionString(), "SELECT count(*) FROM 商品");
    EXPECT_EQ(count.value(0).text, "2");
}

}  // namespace

namespace {

TEST_F(Postgres, ConnectionLostMidWalkIsReportedAndLaterMovesFailToo) {
    pg->exec("DROP TABLE IF EXISTS 大表; CREATE TABLE 大表(n int4);"
             "INSERT INTO 大表 SELECT generate_series(1, 2000);");
    // A server-side cursor fetched ten rows at a time, so most rows are still on the server.
    RdoResultset rs(pg->connectionString() + "UseDeclareFetch=1;Fetch=10;", "SELECT n FROM 大表 ORDER BY n");
    EXPECT_EQ(rs.value(0).text, "1");
    // Ends every other session on this database. The pg_backend_pid() condition spares the session
    // that runs this statement.
    pg->exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
             " WHERE datname = current_database() AND pid <> pg_backend_pid();");
    try {
        // Only ten of the 2000 rows come per fetch, so reaching the last one needs the lost
        // connection.
        rs.MoveLast();
        FAIL() << "the walk went on without its connection";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("cannot fetch a row"));
        EXPECT_THAT(e.what(), Not(HasSubstr(pg->password().toStdString())));
    }
    // The failure lasts: a second move throws as well, instead of passing off the rows fetched so
    // far as the whole result.
    EXPECT_THROW(rs.MoveLast(), Error);
}

}  // namespace
