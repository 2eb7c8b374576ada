// Switching the sequence-number column on and off on built tables, with and without totals.
#include <Velmora/core/seq_column.h>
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

// The amounts add up to 5.67891, one decimal more than the totals line prints, so rounded and
// plain text can be told apart. The NULL quantity adds nothing: 2 + 3 = 5.
const char* kSales =
    "CREATE TABLE 销售(金额 DOUBLE, 数量 INTEGER, 名称 CHAR(4));"
    "INSERT INTO 销售 VALUES(1.5, 2, '甲');"
    "INSERT INTO 销售 VALUES(2.25, 3, '乙');"
    "INSERT INTO 销售 VALUES(1.92891, NULL, '丙');";

// Leaves the totals out; TotalsBuilt adds them afterwards with daoTotals.
TableText build(platform::ResultSet& set, bool seqNo) {
    TableText t;
    loadTableText(t, set);
    daoDy(t, set, "表", seqNo, buildDate());
    return t;
}

// The first column's sum is obtained anew from the table and its result set on each call, not read
// back from the printed line, where the label may have covered it. The set must therefore still be
// alive when toggling.
void toggle(TableText& t, platform::ResultSet& set, bool seqNo, bool totals) {
    rewriteSeqColumn(t, seqNo, totals, firstShownSum(t, set, kDaoDialect));
}

TEST(SeqColumn, ThreeRowsGainTheirNumbers) {
    SqliteFixture db(kSales);
    platform::DaoRecordset set(db.path(), "SELECT * FROM 销售");
    TableText t = build(set, false);
    toggle(t, set, true, false);
    const Lines lines = tableLines(t, 2);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), (Lines{
        "┏━━┯━━━━━┯━━━━━┯━━┓",
        "┃序号│   金额   │   数量   │名称┃",
        "┠──┼─────┼─────┼──┨",
        "┃   1│       1.5│         2│甲  ┃",
        "┃   2│      2.25│         3│乙  ┃",
        "┃   3│   1.92891│          │丙  ┃",
        "┗━━┷━━━━━┷━━━━━┷━━┛",
        "",
        "",
    }));
    // the same lines as a table built with the column
    platform::DaoRecordset again(db.path(), "SELECT * FROM 销售");
    EXPECT_EQ(tableLines(t, 2), tableLines(build(again, true), 2));
}

// Both directions are covered by starting once without and once with the column. The inequality in
// the middle keeps a toggle that does nothing from passing.
TEST(SeqColumn, RoundTripsWithoutTotals) {
    SqliteFixture db(kSales);
    for (bool startWith : {false, true}) {
        platform::DaoRecordset set(db.path(), "SELECT * FROM 销售");
        TableText t = build(set, startWith);
        const Lines original = tableLines(t, 2);
        toggle(t, set, !startWith, false);
        EXPECT_NE(tableLines(t, 2), original);
        toggle(t, set, startWith, false);
        EXPECT_EQ(tableLines(t, 2), original) << "starting " << (startWith ? "with" : "without");
    }
}

TEST(SeqColumn, NoRowsNoTotalsChangesOnlyRulesAndHeader) {
    SqliteFixture db("CREATE TABLE t(数量 INTEGER);");
    platform::DaoRecordset set(db.path(), "SELECT * FROM t");
    TableText t = build(set, false);
    const Lines before = tableLines(t, 2);
    toggle(t, set, true, false);
    Lines after = tableLines(t, 2);
    EXPECT_EQ(Lines(after.begin() + 3, after.begin() + 7),
              (Lines{"┏━━┯━━━━━┓", "┃序号│   数量   ┃", "┠──┼─────┨", "┗━━┷━━━━━┛"}));
    // Title, blank line, date and the two lines after the bottom rule hold no cells, so they must
    // stay as they were.
    for (std::size_t i : {0u, 1u, 2u, 7u, 8u}) EXPECT_EQ(after[i], before[i]);
    toggle(t, set, false, false);
    EXPECT_EQ(tableLines(t, 2), before);
}

// Keeps the result set next to its table because toggle needs both. The set is declared first
// since members are initialised in that order and build reads from it.
struct TotalsBuilt {
    platform::DaoRecordset set;
    TableText t;
    TotalsBuilt(const SqliteFixture& db, const char* sql, bool seqNo, std::initializer_list<int> chosen)
        : set(db.path(), sql), t(build(set, seqNo)) {
        // A flag of -1 marks a column to be totalled. Indexes count the result set's columns from
        // 0 and leave out the sequence column, so they mean the same with seqNo on or off. The
        // flags have to be set before daoTotals runs.
        for (int c : chosen) t.intSumFlags[std::size_t(c)] = -1;
        daoTotals(t, set, seqNo, true);
    }
};

// Without the sequence column the label sits in the first column's cell and hides its total.
// Adding the column moves the label into the new cell and frees the old one. With three rows the
// totals line is at index 6 + 3 = 9 and the bottom rule at 10.
TEST(SeqColumn, AddingShowsTheFirstTotalAsPlainTextAndRemovingGivesTheLabelBack) {
    SqliteFixture db(kSales);
    TotalsBuilt b(db, "SELECT * FROM 销售", false, {0, 1});
    const Lines original = tableLines(b.t, 1);
    ASSERT_EQ(original[9], "┃      合计│         5│    ┃");
    toggle(b.t, b.set, true, true);
    // the first column's total by its plain text, 5.67891, not the rounded 5.6789
    EXPECT_EQ(b.t.strLines[9], "┃合计│   5.67891│         5│    ┃");
    EXPECT_EQ(b.t.strLines[8], "┃   3│   1.92891│          │丙  ┃");
    EXPECT_EQ(b.t.strLines[10], "┗━━┷━━━━━┷━━━━━┷━━┛");
    toggle(b.t, b.set, false, true);
    EXPECT_EQ(tableLines(b.t, 1), original);
}

// This order is not a perfect round trip: daoTotals printed 5.6789, removal overwrites that with
// the label, and adding the column again writes the plain sum 5.67891.
TEST(SeqColumn, RemoveThenAddDiffersOnlyInTheFirstTotal) {
    SqliteFixture db(kSales);
    TotalsBuilt b(db, "SELECT * FROM 销售", true, {0, 1});
    const Lines original = tableLines(b.t, 1);
    ASSERT_EQ(original[9], "┃合计│    5.6789│         5│    ┃");
    toggle(b.t, b.set, false, true);
    EXPECT_EQ(b.t.strLines[9], "┃      合计│         5│    ┃");
    toggle(b.t, b.set, true, true);
    Lines expected = original;
    expected[9] = "┃合计│   5.67891│         5│    ┃";
    EXPECT_EQ(tableLines(b.t, 1), expected);
}

// Two ways to an empty first cell: the sum is chosen but negative, -5.67891, or the column was
// never chosen. The second column's total stays in place in both.
TEST(SeqColumn, NegativeOrUnchosenFirstTotalGivesBlanks) {
    SqliteFixture db(
        "CREATE TABLE t(v DOUBLE, n INTEGER); INSERT INTO t VALUES(-5.67891, 1);");
    {
        TotalsBuilt b(db, "SELECT * FROM t", false, {0, 1});
        toggle(b.t, b.set, true, true);
        EXPECT_EQ(b.t.strLines[7], "┃合计│          │         1┃");
    }
    {
        TotalsBuilt b(db, "SELECT * FROM t", false, {1});
        toggle(b.t, b.set, true, true);
        EXPECT_EQ(b.t.strLines[7], "┃合计│          │         1┃");
    }
}

// With one column the label fills the whole line, so there is no separator to split at. Adding the
// column has to create one, and removing it has to drop the 5 again.
TEST(SeqColumn, SingleColumnTotalsLineWithoutSeparatorRoundTrips) {
    SqliteFixture db("CREATE TABLE t(数量 INTEGER); INSERT INTO t VALUES(2); INSERT INTO t VALUES(3);");
    TotalsBuilt b(db, "SELECT * FROM t", false, {0});
    const Lines original = tableLines(b.t, 1);
    ASSERT_EQ(original[8], "┃      合计┃");
    toggle(b.t, b.set, true, true);
    EXPECT_EQ(b.t.strLines[8], "┃合计│         5┃");
    toggle(b.t, b.set, false, true);
    EXPECT_EQ(tableLines(b.t, 1), original);
}

// A binary first column has a cell like any other: without the sequence-number column the label
// takes it, with it the cell stands empty (a binary column has no total).
TEST(SeqColumn, BinaryFirstColumnTakesTheLabelLikeAnyColumn) {
    SqliteFixture db("CREATE TABLE t(图 BLOB, 件数 SMALLINT, 数量 INTEGER); INSERT INTO t VALUES(x'01', 4, 2);");
    TotalsBuilt b(db, "SELECT * FROM t", false, {1, 2});
    // The size text takes 15 cells and the column 16, since rules are drawn with two-cell
    // characters; hence one blank in front here and twelve before the four-cell label below.
    ASSERT_EQ(b.t.strLines[6], "┃ (二进制 1 字节)│     4│         2┃");
    ASSERT_EQ(b.t.strLines[7], "┃            合计│     4│         2┃");
    toggle(b.t, b.set, true, true);
    EXPECT_EQ(b.t.strLines[7], "┃合计│                │     4│         2┃");
    toggle(b.t, b.set, false, true);
    EXPECT_EQ(b.t.strLines[7], "┃            合计│     4│         2┃");
}

// The totals line at index 6, just above the bottom rule at intLine = 7, has neither a separator
// nor a closing border. The label's four cells give the width in which the 5 is right-aligned.
TEST(SeqColumn, MalformedTotalsLineIsRewrittenWithoutReadingPastIt) {
    TableText t;
    t.strLines = {"", "", "", "┏━━┓", "┃ab┃", "┠──┨", "┃合计", "┗━━┛", ""};
    t.intLine = 7;
    rewriteSeqColumn(t, true, true, SumValue(5.0));
    EXPECT_EQ(t.strLines[6], "┃合计│   5");  // no separator: the whole line was the label
    rewriteSeqColumn(t, false, true, SumValue(5.0));
    // Only the left border is checked after removal; it is one character but three bytes in UTF-8.
    EXPECT_EQ(t.strLines[6].substr(0, 3), "┃");
    TableText empty;
    rewriteSeqColumn(empty, true, true, SumValue(1.0));  // not built: nothing happens
    EXPECT_TRUE(empty.strLines.empty());
}

// Row 10001 needs five digits in a four-cell column, which makes its line one cell longer.
// Removing a fixed four cells would leave a digit's worth of text behind, so the result is
// compared line by line with a table built without the column.
TEST(SeqColumn, NumbersWiderThanFourCellsComeOffAgain) {
    std::vector<ScriptedResultSet::Row> rows;
    for (int k = 0; k < 10001; ++k) rows.push_back({"7"});
    ScriptedResultSet set(platform::ResultSet::Kind::Dao, {{"数量", 4, 4}}, rows);
    TableText with = build(set, true);
    EXPECT_EQ(with.strLines[6 + 10000], "┃10001│         7┃");
    // There is no totals line here, so a blank sum is passed.
    rewriteSeqColumn(with, false, false, SumValue(std::string(" ")));
    TableText without = build(set, false);
    EXPECT_EQ(with.strLines, without.strLines);
}

}  // namespace
