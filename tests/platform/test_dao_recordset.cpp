/*
 * Checks what DaoRecordset reports about columns and how it walks rows. Column types come from the
 * declared type where it is known and otherwise from the first row's value, so the tests cover
 * declared columns, bare expressions and an empty result. The row tests rely on RecordCount
 * covering only rows already seen: MoveLast reads ahead to the end or to the limit, after which
 * the rows can be walked from the start. The last test checks that such a walk is not disturbed by
 * another connection's writes.
 */
#include <Velmora/platform/dao_recordset.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/result_set_kind.h>
#include <Velmora/platform/sqlite_types.h>
#include "support/sqlite_fixture.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace velmora::platform;
using velmora::testing::readAllRows;
using velmora::testing::Row;
using velmora::testing::SqliteFixture;

namespace {

// Every declared type name of the DAO table, one column each.
const char* const kDeclaredTypes[] = {
    "BOOLEAN", "BOOL", "BIT", "LOGICAL", "YESNO", "TINYINT", "BYTE", "SMALLINT", "INT2", "SHORT",
    "INTEGER", "INT", "INT4", "MEDIUMINT", "LONG", "MONEY", "CURRENCY", "REAL", "FLOAT4", "SINGLE",
    "DOUBLE", "DOUBLE PRECISION", "FLOAT8", "DATE", "DATETIME", "BINARY(16)", "VARCHAR(40)", "VARCHAR",
    "NVARCHAR(20)", "VARYING CHARACTER(30)", "NATIONAL VARCHAR(8)", "TEXT(12)", "BLOB", "LONGBLOB",
    "IMAGE", "LONGBINARY", "TEXT", "CLOB", "MEMO", "LONGTEXT", "NTEXT", "GUID", "UUID",
    "UNIQUEIDENTIFIER", "BIGINT", "INT8", "VARBINARY(64)", "CHAR(6)", "CHAR", "NCHAR(3)",
    "CHARACTER(9)", "NATIONAL CHARACTER(5)", "NUMERIC(10,2)", "NUMERIC", "DECIMAL(12,4)", "DEC",
    "FLOAT", "TIME", "TIMESTAMP", "GEOMETRY"};

TEST(DaoRecordset, EveryDeclaredTypeReachesTheFields) {
    std::string create = "CREATE TABLE t(";
    // Builds "c0 BOOLEAN, c1 BOOL, ..." so that a column's number is also its index in
    // kDeclaredTypes.
    for (std::size_t i = 0; i < std::size(kDeclaredTypes); ++i)
        create += (i ? ", c" : "c") + std::to_string(i) + " " + kDeclaredTypes[i];
    // Only c0 gets a value; the other columns are null in the single row, so their types cannot
    // come from stored data.
    create += "); INSERT INTO t(c0) VALUES(1);";
    SqliteFixture db(create);
    DaoRecordset rs(db.path(), "SELECT * FROM t");
    const Columns fields = rs.Fields();
    ASSERT_EQ(fields.Count(), std::ssize(kDeclaredTypes));
    for (int i = 0; i < fields.Count(); ++i) {
        SCOPED_TRACE(kDeclaredTypes[i]);
        // A name the type table does not know gives no value, and the type then follows the
        // storage class of the first row, here null.
        const DaoType expected = daoTypeForDeclared(kDeclaredTypes[i])
                                     .value_or(daoTypeForStorageClass(SQLITE_NULL));  // GEOMETRY: first row null
        EXPECT_EQ(fields.Item(i).Name(), QString("c%1").arg(i));
        EXPECT_EQ(fields.Item(i).Type(), expected.code);
        EXPECT_EQ(fields.Item(i).Size(), expected.size);
    }
}

TEST(DaoRecordset, ExpressionsTakeTheTypeOfTheFirstRowsStorageClass) {
    SqliteFixture db;
    // SQLite reports no declared type for an expression, so only the value is left to go by. NULL
    // comes out like text, as 10 with size 255, and so does a result without rows, checked below.
    DaoRecordset rs(db.path(), "SELECT 1, 2.5, 'x', x'00', NULL, 1 + 1 AS 合计");
    std::vector<std::pair<int, int>> types;
    for (int i = 0; i < rs.columnCount(); ++i) types.emplace_back(rs.columnInfo(i).type, rs.columnInfo(i).size);
    EXPECT_EQ(types, (std::vector<std::pair<int, int>>{{4, 4}, {7, 8}, {10, 255}, {11, 0}, {10, 255}, {4, 4}}));
    EXPECT_EQ(rs.columnInfo(5).name, QStringLiteral("合计"));

    DaoRecordset empty(db.path(), "SELECT 1 AS n WHERE 0");
    EXPECT_EQ(empty.columnInfo(0).type, 10);
    EXPECT_EQ(empty.columnInfo(0).size, 255);
}

TEST(DaoRecordset, ChineseTableAndColumnNames) {
    SqliteFixture db("CREATE TABLE 商品(商品编号 CHAR(6), 名称 VARCHAR(20), 数量 INTEGER);"
                     "INSERT INTO 商品 VALUES('A00001', '铅笔', 12), ('A00002', '橡皮', 3);");
    DaoRecordset rs(db.path(), "SELECT * FROM 商品 ORDER BY 商品编号");
    const Columns f = rs.Fields();
    EXPECT_EQ(f.Item(0).Name(), QStringLiteral("商品编号"));
    EXPECT_EQ(f.Item(1).Name(), QStringLiteral("名称"));
    EXPECT_EQ(f.Item(2).Name(), QStringLiteral("数量"));
    // ' 铅笔 ' and the other texts come back as UTF-8 without loss, and the integer as its decimal
    // text.
    EXPECT_EQ(readAllRows(rs), (std::vector<Row>{{"A00001", "铅笔", "12"}, {"A00002", "橡皮", "3"}}));
    EXPECT_EQ(resultSetKind(&rs), QStringLiteral("DAO"));
}

// Reading stops at row 32,762, the first one past what a table holds: the count says "too many"
// without stepping through the rest, and the walk cannot go further.
TEST(DaoRecordset, FortyThousandRowsStopAtTheReadLimit) {
    SqliteFixture db("CREATE TABLE t(n INTEGER, s TEXT);"
                     "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 40000)"
                     "INSERT INTO t SELECT i, '行' || i FROM c;");
    DaoRecordset rs(db.path(), "SELECT n, s FROM t ORDER BY n");
    EXPECT_EQ(rs.RecordCount(), 1);  // only the first row has been seen
    // Reads on from the first row until the limit stops it, which raises the count from 1 to 32762
    // although the table holds 40000 rows.
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 32762);
    EXPECT_EQ(rs.value(0).text, "32762");  // MoveLast stands on the last row read
    rs.MoveFirst();
    std::int64_t expected = 1;
    // The loop checks rows 1 to 32761 and ends standing on row 32762 without stepping past it. The
    // next MoveNext must throw, although the table has more rows.
    for (; expected < 32762; rs.MoveNext(), ++expected) {
        ASSERT_EQ(rs.value(0).text, std::to_string(expected));
        ASSERT_EQ(rs.value(1).text, "行" + std::to_string(expected));
    }
    EXPECT_EQ(rs.value(0).text, "32762");
    EXPECT_THROW(rs.MoveNext(), velmora::platform::Error);
}

TEST(DaoRecordset, WalkSeesTheCountedRowsWhileAnotherConnectionWrites) {
    // WAL mode lets another connection commit while this one is still reading; with a rollback
    // journal the open read could block the write.
    SqliteFixture db("PRAGMA journal_mode=WAL; CREATE TABLE t(n INTEGER); INSERT INTO t VALUES(1), (2), (3);");
    DaoRecordset rs(db.path(), "SELECT n FROM t");
    // Counting first fixes what the walk has to deliver: three rows were announced, so three must
    // follow.
    rs.MoveLast();
    ASSERT_EQ(rs.RecordCount(), 3);
    db.exec("INSERT INTO t VALUES(4); DELETE FROM t WHERE n = 1;");
    // Row 1 is already deleted and row 4 added in the file, yet rs keeps the rows it counted. The
    // walk starts at the first row again, although MoveLast left rs on the last.
    EXPECT_EQ(readAllRows(rs), (std::vector<Row>{{"1"}, {"2"}, {"3"}}));
    // A new recordset sees the committed changes, which proves that the write really happened
    // during the walk above.
    DaoRecordset fresh(db.path(), "SELECT n FROM t ORDER BY n");
    EXPECT_EQ(readAllRows(fresh), (std::vector<Row>{{"2"}, {"3"}, {"4"}}));
}

}  // namespace
