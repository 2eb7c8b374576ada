// Totals lines of small SQLite fixtures read natively (DAO kind), and the walk's failures.
#include <Velmora/core/build_error.h>
#include <Velmora/core/cells.h>
#include <Velmora/core/table_builder.h>
#include <Velmora/core/totals.h>
#include "capture_support.h"
#include <Velmora/platform/dao_recordset.h>
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::core;
using velmora::testing::buildDate;
using velmora::testing::ScriptedResultSet;
using velmora::testing::SqliteFixture;
using velmora::testing::tableLines;
using Lines = std::vector<std::string>;

namespace {

// Builds small tables, marks columns for summing, adds a totals line and checks its text, the
// stored sums and the overflow counts. Built keeps a DAO recordset beside its table because the
// totals come from a second walk over the records, not from the written cells. The order is build,
// choose, totals, and removeTotalsLine before totals are made again. The fault tests use a
// scripted RDO result set to show that a failed walk changes nothing. In this fixture 数量 sums to 5
// and 金额 to 5.67891, with one NULL to skip.
const char* kSales =
    "CREATE TABLE 销售(商品编号 INTEGER, 数量 INTEGER, 金额 DOUBLE, 名称 CHAR(4));"
    "INSERT INTO 销售 VALUES(1, 2, 1.5, '甲');"
    "INSERT INTO 销售 VALUES(2, 3, 2.25, '乙');"
    "INSERT INTO 销售 VALUES(3, NULL, 1.92891, '丙');";

// A built table and the recordset it came from, as the window holds them.
struct Built {
    // Stays open after the build, since totals() has to read the same records again.
    platform::DaoRecordset set;
    TableText table;
    // loadTableText comes first: it prepares the table from the set, and daoDy then writes the
    // lines into it.
    Built(const SqliteFixture& db, const char* sql, bool seqNo) : set(db.path(), sql) {
        loadTableText(table, set);
        daoDy(table, set, "表", seqNo, buildDate());
    }
    // Clears every flag before setting the chosen ones to -1, so a second call replaces the choice
    // instead of adding to it. Columns count from 0 in the recordset, without the sequence number
    // column, and must lie within intSumFlags.
    void choose(std::initializer_list<int> columns) {
        std::fill(table.intSumFlags.begin(), table.intSumFlags.end(), 0);
        for (int c : columns) table.intSumFlags[std::size_t(c)] = -1;
    }
    // seqNo must repeat the value given to the constructor: it decides whether 合计 goes into the
    // sequence number column or into the first data column.
    void totals(bool seqNo) { daoTotals(table, set, seqNo, true); }
    // lines from the top rule to the bottom rule
    Lines body() const {
        const Lines all = tableLines(table);
        // Skips the title, the blank line and the date line.
        return Lines(all.begin() + 3, all.end());
    }
};

TEST(Totals, ThreeRecordsGiveTheLineAtNineAndTheBottomRuleAtTen) {
    SqliteFixture db(kSales);
    Built b(db, "SELECT * FROM 销售", false);
    // Six lines come before the first row, so three records put the bottom rule at 6 + 3 = 9.
    ASSERT_EQ(b.table.intLine, 9);
    b.choose({1, 2});
    b.totals(false);
    EXPECT_EQ(b.table.intLine, 10);
    EXPECT_EQ(b.body(), (Lines{
        "┏━━━━━┯━━━━━┯━━━━━┯━━┓",
        "┃ 商品编号 │   数量   │   金额   │名称┃",
        "┠─────┼─────┼─────┼──┨",
        "┃         1│         2│       1.5│甲  ┃",
        "┃         2│         3│      2.25│乙  ┃",
        "┃         3│          │   1.92891│丙  ┃",
        "┃      合计│         5│    5.6789│    ┃",
        "┗━━━━━┷━━━━━┷━━━━━┷━━┛",
    }));
    // A column that was not chosen holds a single blank as text, while a chosen one holds a
    // double.
    EXPECT_EQ(b.table.varSums[0], SumValue(std::string(" ")));
    EXPECT_EQ(b.table.varSums[1], SumValue(5.0));
    // The stored sum keeps its full precision; only the cell is rounded to 5.6789.
    EXPECT_NEAR(std::get<double>(b.table.varSums[2]), 5.67891, 1e-12);
    EXPECT_TRUE(b.set.Eof());

    removeTotalsLine(b.table);
    EXPECT_EQ(b.table.intLine, 9);
    // The bottom rule returns to the place of the totals line and the last record above it stays
    // untouched.
    EXPECT_EQ(b.table.strLines[9], "┗━━━━━┷━━━━━┷━━━━━┷━━┛");
    EXPECT_EQ(b.table.strLines[8], "┃         3│          │   1.92891│丙  ┃");
}

TEST(Totals, WithSequenceNumbersTheLabelFillsTheirColumn) {
    SqliteFixture db(kSales);
    Built b(db, "SELECT * FROM 销售", true);
    b.choose({1, 2});
    b.totals(true);
    // The label leaves the first data column blank here, unlike in a table without sequence
    // numbers.
    EXPECT_EQ(b.table.strLines[9], "┃合计│          │         5│    5.6789│    ┃");
    EXPECT_EQ(b.table.strLines[10], "┗━━┷━━━━━┷━━━━━┷━━━━━┷━━┛");
}

TEST(Totals, TickConfirmUntickTickGivesTheSameTable) {
    SqliteFixture db(kSales);
    Built b(db, "SELECT * FROM 销售", false);
    b.choose({2});
    b.totals(false);
    // The one line past the bottom rule is compared as well, so anything left behind there by
    // removing and remaking would show.
    const Lines first = tableLines(b.table, 1);
    const auto sums = b.table.varSums;
    removeTotalsLine(b.table);
    b.choose({2});
    b.totals(false);
    EXPECT_EQ(tableLines(b.table, 1), first);
    EXPECT_EQ(b.table.varSums, sums);
}

TEST(Totals, OfferedColumnsLeaveOutNumbersAndNonNumericTypes) {
    SqliteFixture db(
        "CREATE TABLE t(商品编号 INTEGER, 数量 INTEGER, 金额 DOUBLE, 名称 CHAR(4), 序号 SMALLINT, 小 TINYINT,"
        " 大 BIGINT, 价 CURRENCY, 率 REAL, 额 DECIMAL(10,2), 数 NUMERIC(8), 浮 FLOAT, 是 BOOLEAN, 日 DATE);");
    platform::DaoRecordset set(db.path(), "SELECT * FROM t");
    // The table has no rows, so names and types alone decide. 商品编号 and 数量 are both INTEGER, yet
    // only 数量 is offered. TINYINT and BIGINT, columns 5 and 6, are left out here although the RDO
    // dialect offers them.
    const std::vector<TotalsChoice> expected{{"数量", 1}, {"金额", 2}, {"价", 7}, {"率", 8},
                                             {"额", 9},   {"数", 10},  {"浮", 11}};
    EXPECT_EQ(totalsChoices(set, kDaoDialect), expected);
}

// One sum and its expected line. The name becomes part of the test's name, so it must be unique
// and made of letters and digits; empty values leave the table without rows.
struct SumCase {
    const char* name;
    const char* values;  // inserted into t(v DOUBLE)
    const char* cell;    // the totals line
};

class TotalCells : public ::testing::TestWithParam<SumCase> {};

TEST_P(TotalCells, FollowTheTextRule) {
    SqliteFixture db(std::string("CREATE TABLE t(名 SMALLINT, v DOUBLE);") + GetParam().values);
    Built b(db, "SELECT * FROM t", false);
    b.choose({1});
    b.totals(false);
    // Counting back from the bottom rule finds the totals line for any number of rows: index 6
    // with none, 7 with one.
    EXPECT_EQ(b.table.strLines[std::size_t(b.table.intLine - 1)], GetParam().cell);
}

// Positive sums are rounded to four decimals, so 0.00004 becomes 0, while -5.67891 keeps its fifth
// decimal. A column with only NULLs and a table without rows both show 0, not a blank.
INSTANTIATE_TEST_SUITE_P(
    Sums, TotalCells,
    ::testing::Values(
        SumCase{"PositiveRoundedToFourDecimals", "INSERT INTO t VALUES(1, 5.67891);", "┃  合计│    5.6789┃"},
        SumCase{"NegativeInGeneralForm", "INSERT INTO t VALUES(1, -5.67891);", "┃  合计│  -5.67891┃"},
        SumCase{"AllNullShowsZero", "INSERT INTO t VALUES(1, NULL); INSERT INTO t VALUES(2, NULL);",
                "┃  合计│         0┃"},
        SumCase{"NoRowsShowsZero", "", "┃  合计│         0┃"},
        SumCase{"TinyPositiveShowsZero", "INSERT INTO t VALUES(1, 0.00004);", "┃  合计│         0┃"},
        SumCase{"NullsSkipped", "INSERT INTO t VALUES(1, 2); INSERT INTO t VALUES(2, NULL); INSERT INTO t VALUES(3, 0.5);",
                "┃  合计│       2.5┃"},
        // beyond the fixed-point range the general text is shown, wider than the column
        SumCase{"BeyondFixedPointRange", "INSERT INTO t VALUES(1, 1e15); INSERT INTO t VALUES(2, 1e15);",
                "┃  合计│     2E+15┃"},
        SumCase{"HugeTotal", "INSERT INTO t VALUES(1, 1.5e300);", "┃  合计│  1.5E+300┃"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Totals, LeadingNumberOfTextValues) {
    // a numeric column may hold texts: their leading number counts, no number counts 0
    SqliteFixture db(
        "CREATE TABLE t(名 SMALLINT, v INTEGER);"
        "INSERT INTO t VALUES(1, '12abc'); INSERT INTO t VALUES(2, 'abc'); INSERT INTO t VALUES(3, '1.5e1x');");
    Built b(db, "SELECT * FROM t", false);
    b.choose({1});
    b.totals(false);
    // The texts count 12, 0 and 15, since the exponent in 1.5e1x belongs to its leading number;
    // together 27. SQLite keeps them as text in an INTEGER column because none is a well-formed
    // number.
    EXPECT_EQ(b.table.strLines[9], "┃  合计│        27┃");
}

TEST(Totals, FirstColumnSixOrTwoCellsWide) {
    SqliteFixture db(
        "CREATE TABLE t(件数 SMALLINT, 名 CHAR(2), v INTEGER);"
        "INSERT INTO t VALUES(1, 'a', 4);");
    {
        Built b(db, "SELECT 件数, v FROM t", false);
        b.choose({1});
        b.totals(false);
        // 合计 takes four cells and is right-aligned in the six of a SMALLINT column.
        EXPECT_EQ(b.table.strLines[7], "┃  合计│         4┃");
    }
    {
        Built b(db, "SELECT 名, v FROM t", false);
        b.choose({1});
        b.totals(false);
        EXPECT_EQ(b.table.strLines[6], "┃a │         4┃");
        // The label is never cut to fit, so every border after it on this line moves right.
        EXPECT_EQ(b.table.strLines[7], "┃合计│         4┃");  // two cells wider than the column
    }
}

// A binary column has cells like any other, as wide as its widest value (a size), and a blank
// cell in the totals line: it is not offered for a total.
TEST(Totals, BinaryColumnsGetABlankCellAsWideAsTheirValues) {
    SqliteFixture db(
        "CREATE TABLE t(图 BLOB, 件数 SMALLINT, 数量 INTEGER, 附件 BLOB);"
        "INSERT INTO t VALUES(x'01', 1, 2, zeroblob(1234567)); INSERT INTO t VALUES(NULL, 2, 3, NULL);");
    {
        Built b(db, "SELECT 件数, 数量, 附件 FROM t", false);
        b.choose({1});
        b.totals(false);
        // The size with its thousands separators and surrounding text takes 24 cells, and that
        // sets the column's width.
        EXPECT_EQ(b.table.strLines[6], "┃     1│         2│ (二进制 1,234,567 字节)┃");
        EXPECT_EQ(b.table.strLines[8], "┃  合计│         5│                        ┃");
        removeTotalsLine(b.table);
        Built s(db, "SELECT 件数, 数量, 附件 FROM t", true);
        s.choose({1});
        s.totals(true);
        EXPECT_EQ(s.table.strLines[8], "┃合计│      │         5│                        ┃");
    }
    {
        // a binary first column takes the label like any first column
        Built b(db, "SELECT * FROM t", false);
        b.choose({2});
        b.totals(false);
        EXPECT_EQ(b.table.strLines[4], "┃       图       │ 件数 │   数量   │          附件          ┃");
        EXPECT_EQ(b.table.strLines[8], "┃            合计│      │         5│                        ┃");
        // The label is padded to the binary column's 16 cells, so the totals line is as wide as
        // the header rule.
        EXPECT_EQ(cellWidth(b.table.strLines[8]), cellWidth(b.table.strLines[5]));
    }
}

TEST(Totals, SingleColumnLineKeepsItsRightBorder) {
    SqliteFixture db("CREATE TABLE t(数量 INTEGER); INSERT INTO t VALUES(2); INSERT INTO t VALUES(3);");
    Built b(db, "SELECT * FROM t", false);
    // The only column is both the summed one and the label's place. The label wins, and the sum of
    // 5 appears nowhere in the table.
    b.choose({0});
    b.totals(false);
    EXPECT_EQ(b.body(), (Lines{
        "┏━━━━━┓",
        "┃   数量   ┃",
        "┠─────┨",
        "┃         2┃",
        "┃         3┃",
        "┃      合计┃",
        "┗━━━━━┛",
    }));
}

TEST(Totals, UntickedBoxWalksButWritesNoLine) {
    SqliteFixture db(kSales);
    Built b(db, "SELECT * FROM 销售", false);
    b.choose({1});
    const TableText before = b.table;
    // Calls daoTotals directly because Built::totals passes true as the last argument; with false,
    // lines, bottom rule and stored sums must stay as they were.
    daoTotals(b.table, b.set, false, false);
    EXPECT_EQ(b.table.strLines, before.strLines);
    EXPECT_EQ(b.table.intLine, 9);
    EXPECT_EQ(b.table.varSums, before.varSums);
}

// Compares the lines, the bottom rule's index, the sums and the flags. Take the copy after setting
// the flags, or the comparison fails on them.
void expectUnchanged(const TableText& after, const TableText& before) {
    EXPECT_EQ(after.strLines, before.strLines);
    EXPECT_EQ(after.intLine, before.intLine);
    EXPECT_EQ(after.varSums, before.varSums);
    EXPECT_EQ(after.intSumFlags, before.intSumFlags);
}

// Gives one column 数量 with the values 1 to rows as text, without a database. Its kind is RDO, so
// these tests go through rdoDy and rdoTotals.
ScriptedResultSet amounts(int rows) {
    std::vector<ScriptedResultSet::Row> data;
    for (int k = 1; k <= rows; ++k) data.push_back({std::to_string(k)});
    return ScriptedResultSet(platform::ResultSet::Kind::Rdo, {{"数量", 4, 4}}, std::move(data));
}

TEST(TotalsFaults, FailingWalkLeavesTheTableAsItWas) {
    auto set = amounts(3);
    TableText t;
    loadTableText(t, set);
    rdoDy(t, set, "", false, buildDate());
    t.intSumFlags[0] = -1;
    const TableText before = t;
    // Set only after the build, so the table is complete and the second walk breaks off after it
    // has already read one amount.
    set.failAtRow = 2;
    EXPECT_THROW(rdoTotals(t, set, false, true), platform::Error);
    expectUnchanged(t, before);
}

TEST(TotalsFaults, RowCountDifferentFromTheTableFails) {
    auto built = amounts(3);
    TableText t;
    loadTableText(t, built);
    rdoDy(t, built, "", false, buildDate());
    t.intSumFlags[0] = -1;
    const TableText before = t;
    // Four records against a table of three rows: the sum would cover a record the table does not
    // show.
    auto grown = amounts(4);
    EXPECT_THROW(rdoTotals(t, grown, false, true), BuildError);
    expectUnchanged(t, before);
    // a totals line already shown: no second one on top of it
    rdoTotals(t, built, false, true);
    const TableText shown = t;
    // Even the matching result set is refused while a totals line is shown; removeTotalsLine has
    // to come first.
    EXPECT_THROW(rdoTotals(t, built, false, true), BuildError);
    expectUnchanged(t, shown);
}

TEST(TotalsFaults, FullTableHasNoRoomForATotalsLine) {
    // The bottom rule then sits at 32761 + 6 = 32767, the highest 16-bit signed index, so the
    // build succeeds but a totals line would push the rule to 32768.
    auto set = amounts(32761);
    TableText t;
    loadTableText(t, set);
    rdoDy(t, set, "", false, buildDate());
    t.intSumFlags[0] = -1;
    const TableText before = t;
    EXPECT_THROW(rdoTotals(t, set, false, true), BuildError);
    expectUnchanged(t, before);
}

TEST(TotalsFaults, UnbuiltTableIsAnError) {
    auto set = amounts(1);
    // Neither loaded nor built, so there are no lines to put a total under.
    TableText t;
    EXPECT_THROW(rdoTotals(t, set, false, true), BuildError);
    removeTotalsLine(t);  // nothing to remove, no crash
    EXPECT_TRUE(t.strLines.empty());
}

}  // namespace

namespace {

// A total wider than its column is written whole, as a wide value is, and counted with the
// column and the total; making the line again counts it afresh, removing it forgets it.
TEST(Totals, ATotalWiderThanItsColumnIsCounted) {
    SqliteFixture db("CREATE TABLE t(名称 CHAR(4), 数量 INTEGER);"
                     "INSERT INTO t VALUES('甲', 9999999999), ('乙', 9999999999);");
    Built b(db, "SELECT * FROM t", false);
    EXPECT_EQ(b.table.overflow.cells(), 0) << "each value fits its column";
    b.choose({1});
    b.totals(false);
    // Each value fills the ten cells exactly, but their sum has eleven digits and pushes the right
    // border out by one cell.
    EXPECT_EQ(b.table.strLines[8], "┃合计│19999999998┃");
    EXPECT_EQ(b.table.overflow.totalsWider, 1);
    // cells() includes wide totals, so it rises from 0 to 1 although no record's cell overflows.
    EXPECT_EQ(b.table.overflow.cells(), 1);
    EXPECT_EQ(b.table.overflow.firstTotalsColumn, "数量");
    EXPECT_EQ(b.table.overflow.firstTotalsValue, "19999999998");
    removeTotalsLine(b.table);
    EXPECT_EQ(b.table.overflow.cells(), 0);
    b.choose({1});
    b.totals(false);
    EXPECT_EQ(b.table.overflow.totalsWider, 1) << "counted afresh, not added to";
}

}  // namespace
