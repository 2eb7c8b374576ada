// RdoResultset through the SQLite ODBC driver, on the same kind of tables as the DAO tests.
#include <Velmora/platform/rdo_resultset.h>

#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/result_set_kind.h>
#include "support/sqlite_fixture.h"

#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace velmora::platform;
using velmora::testing::readAllRows;
using velmora::testing::Row;
using velmora::testing::SqliteFixture;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs open and returns the text of the platform::Error it throws. If nothing is thrown, the
// failure is recorded and an empty string comes back, so a caller's HasSubstr check fails as well.
// An exception of another type passes through to GoogleTest.
template <typename F>
std::string errorOf(F&& open) {
    try {
        open();
    } catch (const Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no platform::Error thrown";
    return {};
}

// The first row fills every column and the second leaves all but 商品编号 and 在售 null. 9000000000 is
// beyond the 32-bit maximum of 2147483647, and 1.5 and 3.25 are exact in binary, so their text has
// no rounding noise. The line break is made with char(10) because SQLite strings have no backslash
// escapes.
const char* const kGoodsTable =
    "CREATE TABLE 商品(商品编号 CHAR(6), 名称 VARCHAR(20), 数量 INTEGER, 大数 BIGINT, 单价 DOUBLE,"
    " 在售 BOOLEAN, 日期 DATE, 时间 TIME, 时刻 TIMESTAMP, 备注 TEXT, 图片 BLOB, 小数 NUMERIC(10,2));"
    "INSERT INTO 商品 VALUES('A00001', '铅笔', 12, 9000000000, 1.5, 1, '2024-01-05', '10:11:12',"
    " '2024-01-05 10:11:12', '第一行' || char(10) || '第二行', x'CAFE', 3.25);"
    "INSERT INTO 商品 VALUES('A00002', NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL);";

TEST(RdoSqlite, ColumnsCarryTheDriversFoldedTypesAndChineseNames) {
    SqliteFixture db(kGoodsTable);
    RdoResultset rs(db.odbcConnectionString(), "SELECT * FROM 商品");
    EXPECT_EQ(resultSetKind(&rs), QStringLiteral("RDO"));
    const Columns columns = rs.rdoColumns();
    ASSERT_EQ(columns.Count(), 12);
    // Collected first and compared as one list, so a mismatch shows every column at once.
    // NUMERIC(10,2) arrives as 8, the code for a double, and not as 2, the code for NUMERIC.
    std::vector<std::tuple<QString, int, int>> seen;
    for (int i = 0; i < columns.Count(); ++i)
        seen.emplace_back(columns.Item(i).Name(), columns.Item(i).Type(), columns.Item(i).Size());
    // What the SQLite ODBC driver reports for these declarations.
    EXPECT_EQ(seen, (std::vector<std::tuple<QString, int, int>>{
                        {"商品编号", 12, 6}, {"名称", 12, 20}, {"数量", 4, 10}, {"大数", -5, 20},
                        {"单价", 8, 54}, {"在售", -7, 1}, {"日期", 9, 10}, {"时间", 10, 8},
                        {"时刻", 11, 32}, {"备注", -1, 65536}, {"图片", -2, 255}, {"小数", 8, 10}}));
}

TEST(RdoSqlite, ValuesHaveTheirTextForms) {
    SqliteFixture db(kGoodsTable);
    RdoResultset rs(db.odbcConnectionString(), "SELECT * FROM 商品 ORDER BY 商品编号");
    EXPECT_EQ(readAllRows(rs),
              (std::vector<Row>{{"A00001", "铅笔", "12", "9000000000", "1.5", "-1", "2024-01-05", "10:11:12",
                                 "2024-01-05 10:11:12", "第一行\n第二行", "(二进制 2 字节)", "3.25"},
                                {"A00002", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "0",
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt}}));
    // Asked after readAllRows has walked to the end; the count must be right there and must not
    // move the position back.
    EXPECT_EQ(rs.rowCount(), 2);
    EXPECT_TRUE(rs.Eof());
}

TEST(RdoSqlite, SameRowsAsTheDaoRecordsetForTextAndNumbers) {
    // Dividing by 8 gives exact binary fractions, such as 1 / 8.0 = 0.125, so the two paths cannot
    // differ by rounding. Column d is null at every seventh row, 7 to 294, which makes 42 nulls.
    SqliteFixture db("CREATE TABLE t(a INTEGER, b VARCHAR(30), c DOUBLE, d TEXT);"
                     "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300)"
                     "INSERT INTO t SELECT i, '商品' || i, i / 8.0, CASE WHEN i % 7 = 0 THEN NULL ELSE 'x' || i END FROM c;");
    DaoRecordset dao(db.path(), "SELECT * FROM t ORDER BY a");
    RdoResultset rdo(db.odbcConnectionString(), "SELECT * FROM t ORDER BY a");
    const auto daoRows = readAllRows(dao);
    // Guards the comparison below, which two empty results would also pass.
    EXPECT_EQ(daoRows.size(), 300u);
    EXPECT_EQ(readAllRows(rdo), daoRows);
}

TEST(RdoSqlite, LongTextArrivesWhole) {
    // hex() turns 20000 zero bytes into 20000 pairs "00", and each pair becomes 汉字ab. That is
    // 80,000 characters or 160,000 UTF-8 bytes, more than the 65536 the driver reports as the size
    // of a TEXT column, so a read cut to the column size would fail.
    SqliteFixture db("CREATE TABLE t(m TEXT); INSERT INTO t SELECT replace(hex(zeroblob(20000)), '00', '汉字ab');");
    RdoResultset rs(db.odbcConnectionString(), "SELECT m FROM t");
    std::string expected;
    for (int i = 0; i < 20000; ++i) expected += "汉字ab";
    EXPECT_EQ(rs.value(0).text, expected);
}

// A binary value shows as its size, however many chunks the driver hands it over in; the next
// column still reads after it.
TEST(RdoSqlite, BinaryValuesShowTheirSizeWhateverTheirLength) {
    // Covers a large blob, an empty one, a null and a single byte. The empty blob must show as 0
    // bytes and not be taken for a null.
    SqliteFixture db("CREATE TABLE t(b BLOB, n INTEGER);"
                     "INSERT INTO t VALUES(zeroblob(1234567), 1), (x'', 2), (NULL, 3), (x'01', 4);");
    RdoResultset rs(db.odbcConnectionString(), "SELECT b, n FROM t ORDER BY n");
    EXPECT_EQ(readAllRows(rs), (std::vector<Row>{{"(二进制 1,234,567 字节)", "1"},
                                                 {"(二进制 0 字节)", "2"},
                                                 {std::nullopt, "3"},
                                                 {"(二进制 1 字节)", "4"}}));
}

// Counted on the client up to the read limit, row 32,762; the walk stops there too.
TEST(RdoSqlite, FortyThousandRowsCountedOnTheClientUpToTheReadLimit) {
    SqliteFixture db("CREATE TABLE t(n INTEGER, s TEXT);"
                     "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 40000)"
                     "INSERT INTO t SELECT i, '行' || i FROM c;");
    RdoResultset rs(db.odbcConnectionString(), "SELECT n, s FROM t ORDER BY n");
    // MoveLast makes the result set count, and the position ends on the last row it may read,
    // 32762, not on row 40000.
    rs.MoveLast();
    EXPECT_EQ(rs.rowCount(), 32762);
    EXPECT_EQ(rs.value(0).text, "32762");
    // Written after the count: the walk still sees the counted rows.
    db.exec("INSERT INTO t VALUES(40001, 'late');");
    rs.MoveFirst();
    std::int64_t expected = 1;
    // Stops with the position on row 32762, after checking rows 1 to 32761. One more step inside
    // the loop would throw, so the last row is checked separately below.
    for (; expected < 32762; rs.MoveNext(), ++expected) {
        ASSERT_EQ(rs.value(0).text, std::to_string(expected));
        ASSERT_EQ(rs.value(1).text, "行" + std::to_string(expected));
    }
    EXPECT_EQ(rs.value(0).text, "32762");
    // Unlike a step from the true last row, this one throws: the table has more rows, and ending
    // quietly would pass off a cut result as complete.
    EXPECT_THROW(rs.MoveNext(), velmora::platform::Error);
    // Refused past the limit, the walk is at its end: a loop until Eof ends there.
    EXPECT_TRUE(rs.Eof());
    EXPECT_THROW(rs.value(0), velmora::platform::Error);
}

TEST(RdoSqlite, StatementsCannotChangeTheData) {
    SqliteFixture db("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1), (2);");
    EXPECT_THAT(errorOf([&] { RdoResultset(db.odbcConnectionString(), "DELETE FROM t"); }), HasSubstr("not a query"));
    // Counts through a separate native reader, so the check does not depend on the path that
    // refused the statement.
    DaoRecordset check(db.path(), "SELECT count(*) FROM t");
    EXPECT_EQ(check.value(0).text, "2");
}

TEST(RdoSqlite, FailuresCarryTheDriversMessage) {
    SqliteFixture db("CREATE TABLE t(a INTEGER);");
    // The table name must come back intact in the message, which also tests that Chinese text
    // survives the way to the driver and back.
    EXPECT_THAT(errorOf([&] { RdoResultset(db.odbcConnectionString(), "SELECT * FROM 没有的表"); }),
                HasSubstr("no such table: 没有的表"));
    EXPECT_THAT(errorOf([&] { RdoResultset(db.odbcConnectionString(), "SELEC 1"); }), HasSubstr("syntax error"));

    const QString notADatabase = db.directory() + "/notes.db";
    velmora::testing::execSqlite(db.directory() + "/unused.db", "");
    {
        // The inner block closes the file, and so flushes it, before the driver opens it.
        QFile f(notADatabase);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Gives 27 × 100 = 2700 bytes, well over SQLite's 100-byte header, so the file is judged
        // by its content and not treated as an empty database.
        f.write(QByteArray("plain text, not a database\n").repeated(100));
    }
    // SQLite does not read a file until a statement needs it. Selecting from sqlite_master forces
    // that read, where a bare SELECT 1 might succeed.
    EXPECT_THAT(errorOf([&] { RdoResultset(velmora::testing::sqliteOdbcConnectionString(notADatabase), "SELECT 1 FROM sqlite_master"); }),
                HasSubstr("file is not a database"));
}

TEST(RdoSqlite, UnknownDriverIsReportedWithoutThePassword) {
    const std::string message =
        errorOf([] { RdoResultset("Driver=没有这个驱动;Uid=shop;PWD=top-secret-9;", "SELECT 1"); });
    EXPECT_THAT(message, HasSubstr("cannot connect"));
    EXPECT_THAT(message, Not(HasSubstr("top-secret-9")));
}

TEST(RdoSqlite, ConnectShowsTheConnectionStringWithoutPassword) {
    SqliteFixture db("CREATE TABLE t(a INTEGER);");
    RdoResultset rs(db.odbcConnectionString() + "PWD=hidden;", "SELECT a FROM t");
    // Only the value of PWD is replaced, by three stars whatever its length. The other keys keep
    // their text and order.
    EXPECT_EQ(rs.Connect(), db.odbcConnectionString() + "PWD=***;");
}

}  // namespace
