// Failures of the build that a real database does not produce on demand, through a scripted
// result set: refused moves, wrong counts, too many rows.
#include <Velmora/core/build_error.h>
#include <Velmora/core/table_builder.h>
#include "capture_support.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::core;
using velmora::testing::buildDate;
using velmora::testing::ScriptedResultSet;

namespace {

using Kind = platform::ResultSet::Kind;

// Row k holds the text of k, so a line in a finished table tells which row it came from.
std::vector<ScriptedResultSet::Row> numberRows(int n) {
    std::vector<ScriptedResultSet::Row> rows;
    for (int k = 1; k <= n; ++k) rows.push_back({std::to_string(k)});
    return rows;
}

// Returns a healthy set by value; the tests then set its fault fields before the step that should
// fail.
ScriptedResultSet integers(int rows) { return ScriptedResultSet(Kind::Dao, {{"ID", 4, 4}}, numberRows(rows)); }

// The load still succeeds, since the refused move is first needed by daoDy. The error type
// matters: it stays a platform::Error and is not turned into a BuildError.
TEST(BuildFaults, RefusedMoveLetsThePlatformErrorThrough) {
    auto set = integers(2);
    set.refuseMoveFirst = true;
    TableText t;
    loadTableText(t, set);
    EXPECT_THROW(daoDy(t, set, "", false, buildDate()), platform::Error);
}

// Lines are stored row by row, so the two rows before the failure stay at indexes 6 and 7. Index
// 8, the place of the third, is still empty.
TEST(BuildFaults, FailureDuringTheWalkKeepsTheLinesBuiltSoFar) {
    auto set = integers(3);
    set.failAtRow = 2;
    TableText t;
    loadTableText(t, set);
    EXPECT_THROW(daoDy(t, set, "", false, buildDate()), platform::Error);
    EXPECT_EQ(t.strLines[6], "┃         1┃");
    EXPECT_EQ(t.strLines[7], "┃         2┃");
    EXPECT_EQ(t.strLines[8], "");
}

// The set delivers 5 rows but reports fewer, and the lines are sized from the report. The build
// has to stop at the first surplus row; intLine then stands just behind the last one written, for
// example 6 + 4 = 10.
TEST(BuildFaults, MoreRowsThanCountedFailsInsteadOfWritingPastTheLines) {
    for (std::int64_t reported : {0, 1, 4}) {
        auto set = integers(5);
        set.reportedRows = reported;
        TableText t;
        loadTableText(t, set);
        ASSERT_EQ(t.strLines.size(), std::size_t(reported) + 9);
        try {
            daoDy(t, set, "", false, buildDate());
            ADD_FAILURE() << "no failure with " << reported << " rows counted";
        } catch (const BuildError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "the result set has more rows than the " + std::to_string(reported) + " it counted");
        }
        EXPECT_EQ(t.intLine, 6 + reported) << "rows written up to the count only";
    }
}

// A count of 2 sizes 11 lines. Rows 3 and 4 would still land inside them, at indexes 8 and 9, but
// those places are kept for the border and the spare lines, so the limit is size minus 9.
TEST(BuildFaults, CountGrownSinceTheLoadIsLimitedByTheSizedLines) {
    auto set = integers(4);
    set.reportedRows = 2;
    TableText t;
    loadTableText(t, set);
    set.reportedRows = 4;  // the build reads the count again and now sees more
    EXPECT_THROW(daoDy(t, set, "", false, buildDate()), BuildError);
    EXPECT_EQ(t.intLine, 8);
}

// 32762 is one too many, since the bottom border would be at 6 + 32762 = 32768, beyond 16 bits.
// 3000000000 does not fit in a signed 32-bit integer either, and -1 is no usable count. The lines
// must stay unsized on refusal.
TEST(BuildFaults, LoadRefusesCountsATableCannotHold) {
    for (std::int64_t reported : {std::int64_t(32762), std::int64_t(3'000'000'000), std::int64_t(-1)}) {
        auto set = integers(1);
        set.reportedRows = reported;
        TableText t;
        EXPECT_THROW(loadTableText(t, set), BuildError) << reported;
        EXPECT_TRUE(t.strLines.empty());
    }
}

// Even with enough lines the build has its own limit: it stops once intLine has reached 32767 and
// one more row is waiting.
TEST(BuildFaults, RowsBeyondTheSixteenBitLineIndexFail) {
    auto set = integers(32762);
    TableText t;
    t.strLines.assign(32762 + 9, {});  // sized by hand: the load itself refuses this count
    EXPECT_THROW(daoDy(t, set, "", false, buildDate()), BuildError);
    EXPECT_EQ(t.intLine, 32767);
}

// 6 + 32761 = 32767, the largest 16-bit index, which goes to the bottom border. The last row is
// just before it, and its five-digit number widens that line by one cell.
TEST(BuildFaults, TheMostRowsATableHolds) {
    auto set = integers(32761);
    TableText t;
    loadTableText(t, set);
    daoDy(t, set, "", true, buildDate());
    EXPECT_EQ(t.intLine, 32767);
    EXPECT_EQ(t.strLines[32766], "┃32761│     32761┃");
    EXPECT_EQ(t.strLines[32767], "┗━━┷━━━━━┛");
}

// Skipping loadTableText leaves no lines at all, which the build has to notice before it writes
// the title.
TEST(BuildFaults, UnsizedTableIsAnErrorNotACrash) {
    auto set = integers(1);
    TableText t;
    EXPECT_THROW(daoDy(t, set, "", false, buildDate()), BuildError);
}

// The load looks at the row count and accepts this set. The column's size of two billion comes
// into play in daoDy, which has to refuse it before making text of that length.
TEST(BuildFaults, ColumnTooWideFailsBeforeAnythingIsAllocated) {
    ScriptedResultSet set(Kind::Dao, {{"名称", 18, 2'000'000'000}}, {{"x"}});
    TableText t;
    loadTableText(t, set);
    EXPECT_THROW(daoDy(t, set, "", false, buildDate()), BuildError);
}

// With no column to close the lines, the opening characters are all that is left. The two empty
// rows are still counted: 6 + 2 = 8.
TEST(BuildFaults, NoColumnsGivesBareLines) {
    ScriptedResultSet set(Kind::Rdo, {}, {{}, {}});
    TableText t;
    loadTableText(t, set);
    rdoDy(t, set, "", false, buildDate());
    EXPECT_EQ(t.intLine, 8);
    EXPECT_EQ(t.strLines[6], "┃");
    EXPECT_EQ(t.strLines[8], "┗");
}

}  // namespace
