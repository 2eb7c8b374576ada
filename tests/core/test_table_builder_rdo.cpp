// Golden tables built through the SQLite ODBC driver (RDO kind): left-aligned VARCHAR, fitted
// LONGVARCHAR, BIT columns, binary columns as their values' sizes, nulls; the RDO totals.
#include <Velmora/core/table_builder.h>
#include <Velmora/core/totals.h>
#include "capture_support.h"
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/rdo_resultset.h>
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::core;
using velmora::testing::buildDate;
using velmora::testing::SqliteFixture;
using velmora::testing::tableLines;
using Lines = std::vector<std::string>;

namespace {

// Opens a query through the SQLite ODBC driver, has rdoDy write its rows into table lines and
// compares them with drawn tables. The lines run title, blank, date, top rule, header, header
// rule, then rows from index 6 and the bottom rule, which is why tests slice at 3 or 6. A nonzero
// extra asks for that many lines past the bottom rule, expected to be empty. The totals test keeps
// its own result set open, because rdoTotals reads the rows a second time.
Lines buildRdo(const SqliteFixture& db, const char* sql, bool seqNo, int extra = 0) {
    platform::RdoResultset set(db.odbcConnectionString(), sql);
    TableText t;
    loadTableText(t, set);
    rdoDy(t, set, "表", seqNo, buildDate());
    // Building has to read the set to its end; a walk that stopped early would otherwise show only
    // as missing rows.
    EXPECT_TRUE(set.Eof());
    return tableLines(t, extra);
}

// The SQLite driver reports CHAR(n) as VARCHAR(n), TEXT as LONGVARCHAR, NUMERIC as DOUBLE and
// BLOB as BINARY.
const char* kKinds =
    "CREATE TABLE t(ID INTEGER, 姓名 VARCHAR(10), 说明 TEXT, Qty SMALLINT, Price FLOAT, 是否 BIT,"
    " Active BOOLEAN, 大 BIGINT, 小 TINYINT, 图 BLOB);"
    "INSERT INTO t VALUES(1, '张三', 'abc' || char(13) || char(10) || 'def', 3, 2.5, 1, 0, 5, 6, x'01');"
    "INSERT INTO t VALUES(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);";

// The text with CR LF inside is cut at its line end, leaving abc, and the all-NULL record still
// takes a row of blank cells.
TEST(RdoBuild, EveryKindOfColumnWithValuesAndNulls) {
    SqliteFixture db(kKinds);
    EXPECT_EQ(buildRdo(db, "SELECT * FROM t", false, 2), (Lines{
        "表",
        "",
        " 打印日期： 1999年 3月 9日",
        "┏━━━━━┯━━━━━┯━━━━━━━━┯━━━┯━━━━┯━━┯━━━┯━━━━━━┯━━┯━━━━━━━━┓",
        "┃    ID    │   姓名   │      说明      │ Qty  │ Price  │是否│Active│     大     │ 小 │       图       ┃",
        "┠─────┼─────┼────────┼───┼────┼──┼───┼──────┼──┼────────┨",
        "┃         1│张三      │             abc│     3│     2.5│   1│     0│           5│   6│ (二进制 1 字节)┃",
        "┃          │          │                │      │        │    │      │            │    │                ┃",
        "┗━━━━━┷━━━━━┷━━━━━━━━┷━━━┷━━━━┷━━┷━━━┷━━━━━━┷━━┷━━━━━━━━┛",
        "",
        "",
    }));
}

TEST(RdoBuild, SequenceNumbersAndBinaryLastColumn) {
    SqliteFixture db(kKinds);
    // The all-NULL record is numbered too, so numbering follows rows and not values.
    const Lines lines = buildRdo(db, "SELECT Qty, 图 FROM t", true);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), (Lines{
        "┏━━┯━━━┯━━━━━━━━┓",
        "┃序号│ Qty  │       图       ┃",
        "┠──┼───┼────────┨",
        "┃   1│     3│ (二进制 1 字节)┃",
        "┃   2│      │                ┃",
        "┗━━┷━━━┷━━━━━━━━┛",
    }));
}

TEST(RdoBuild, LongTextIsFittedToSixteenCells) {
    SqliteFixture db(
        "CREATE TABLE t(说明 TEXT);"
        "INSERT INTO t VALUES('一二三四五六七八九');"
        "INSERT INTO t VALUES('a一二三四五六七八');"
        "INSERT INTO t VALUES('x' || char(9) || 'y');");
    const Lines lines = buildRdo(db, "SELECT * FROM t", false);
    // Nine wide characters need 18 cells and lose one. With the leading a, seven wide ones make 15
    // cells and an eighth would make 17, so one blank pads the left. The third value ends at its
    // tab.
    EXPECT_EQ(Lines(lines.begin() + 6, lines.end() - 1), (Lines{
        "┃一二三四五六七八┃",
        "┃ a一二三四五六七┃",
        "┃               x┃",
    }));
}

TEST(RdoBuild, VarcharIsLeftAlignedWhereDaoTextIsRightAligned) {
    SqliteFixture db("CREATE TABLE t(名称 VARCHAR(10)); INSERT INTO t VALUES('abc');");
    EXPECT_EQ(buildRdo(db, "SELECT * FROM t", false)[6], "┃abc       ┃");
    platform::DaoRecordset dao(db.path(), "SELECT * FROM t");
    TableText t;
    loadTableText(t, dao);
    daoDy(t, dao, "表", false, buildDate());
    EXPECT_EQ(t.strLines[6], "┃       abc┃");
}

TEST(RdoBuild, NoRows) {
    SqliteFixture db(kKinds);
    // With no record the bottom rule directly follows the header rule.
    const Lines lines = buildRdo(db, "SELECT ID, 姓名 FROM t WHERE 0", false, 2);
    EXPECT_EQ(lines, (Lines{"表", "", " 打印日期： 1999年 3月 9日", "┏━━━━━┯━━━━━┓", "┃    ID    │   姓名   ┃",
                            "┠─────┼─────┨", "┗━━━━━┷━━━━━┛", "", ""}));
}

TEST(RdoTotals, OfferedTypesAndTheTotalsLine) {
    SqliteFixture db(
        "CREATE TABLE 销售(商品编号 INTEGER, 数量 SMALLINT, 金额 FLOAT, 名称 VARCHAR(4), 大 BIGINT, 小 TINYINT, 是 BIT);"
        "INSERT INTO 销售 VALUES(1, 2, 1.5, '甲', 10, 1, 1);"
        "INSERT INTO 销售 VALUES(2, 3, 2.25, '乙', 20, 2, 0);"
        "INSERT INTO 销售 VALUES(3, NULL, 1.92891, '丙', NULL, 3, 1);");
    platform::RdoResultset set(db.odbcConnectionString(), "SELECT * FROM 销售");
    const std::vector<TotalsChoice> offered{{"数量", 1}, {"金额", 2}, {"大", 4}, {"小", 5}};
    // 商品编号 is an integer column like others but is not offered, nor are the VARCHAR and BIT
    // columns.
    EXPECT_EQ(totalsChoices(set, kRdoDialect), offered);

    TableText t;
    loadTableText(t, set);
    rdoDy(t, set, "表", true, buildDate());
    // Flags are indexed by result set column from 0; the sequence number column does not shift
    // them.
    for (const auto& c : offered) t.intSumFlags[std::size_t(c.column)] = -1;
    rdoTotals(t, set, true, true);
    // intLine is the index of the bottom rule: three rows fill 6 to 8, the totals line takes 9 and
    // the rule moves to 10.
    EXPECT_EQ(t.intLine, 10);
    EXPECT_EQ(t.strLines[9], "┃合计│          │     5│  5.6789│    │          30│   6│    ┃");
    EXPECT_EQ(t.strLines[10], "┗━━┷━━━━━┷━━━┷━━━━┷━━┷━━━━━━┷━━┷━━┛");
    removeTotalsLine(t);
    EXPECT_EQ(t.intLine, 9);
    EXPECT_EQ(t.strLines[9], "┗━━┷━━━━━┷━━━┷━━━━┷━━┷━━━━━━┷━━┷━━┛");
}

}  // namespace
