// Values that do not fit their column, through the real builder over SQLite fixtures read both
// ways (natively, DAO kind, and through the SQLite ODBC driver, RDO kind): a left-aligned text is
// cut at its column's width on a character boundary, so its row keeps the rules, and it is
// counted with the others. Also the boolean cell's reading of numbers a host's own result set
// hands over.
#include <Velmora/core/cells.h>
#include <Velmora/core/table_builder.h>
#include "capture_support.h"
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/rdo_resultset.h>
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velmora;
using namespace velmora::core;
using velmora::testing::buildDate;
using velmora::testing::ScriptedResultSet;
using velmora::testing::SqliteFixture;

namespace {

using Kind = platform::ResultSet::Kind;

// The SQL literal of a UTF-8 text.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

TableText build(platform::ResultSet& set) {
    TableText t;
    loadTableText(t, set);
    if (set.kind() == Kind::Rdo) rdoDy(t, set, "表", false, buildDate());
    else daoDy(t, set, "表", false, buildDate());
    return t;
}

// One column, one row: the built table, read natively or through the SQLite ODBC driver. CHAR(n)
// is a left-aligned DAO Char; the driver reports it as a left-aligned VARCHAR(n).
TableText buildOne(Kind kind, const std::string& declared, const std::string& value) {
    SqliteFixture db("CREATE TABLE t(名称 " + declared + "); INSERT INTO t VALUES(" + quoted(value) + ");");
    std::unique_ptr<platform::ResultSet> set;
    if (kind == Kind::Dao) set = std::make_unique<platform::DaoRecordset>(db.path(), "SELECT * FROM t");
    else set = std::make_unique<platform::RdoResultset>(db.odbcConnectionString(), "SELECT * FROM t");
    return build(*set);
}

struct LeftAlignedCase {
    const char* name;
    const char* declared;  // the column's type: its width
    std::string value;
    std::string cell;      // the data cell between the borders
    bool cut;
};

void PrintTo(const LeftAlignedCase& c, std::ostream* os) { *os << c.name; }

class LeftAligned : public ::testing::TestWithParam<LeftAlignedCase> {};

const LeftAlignedCase kLeftAligned[] = {
    {"AsciiTooLong", "CHAR(8)", "abcdefghijk", "abcdefgh", true},
    {"ChineseTooLong", "CHAR(8)", "一二三四五", "一二三四", true},
    // a wide character that would stick out by one cell gives way to a blank
    {"MixedWideCharacterAtTheEdge", "CHAR(8)", "a一二三四", "a一二三 ", true},
    {"MixedEndingOnTheEdge", "CHAR(8)", "ab一二三x", "ab一二三", true},
    {"ChineseExactlyFitting", "CHAR(8)", "一二三四", "一二三四", false},
    {"AsciiExactlyFitting", "CHAR(8)", "abcdefgh", "abcdefgh", false},
    {"ShortChinese", "CHAR(8)", "张三", "张三    ", false},
    {"UuidInSixteenCells", "CHAR(16)", "123e4567-e89b-12d3-a456-426614174000", "123e4567-e89b-12", true},
    {"TwelveChineseInTwenty", "VARCHAR(20)", "一二三四五六七八九十甲乙", "一二三四五六七八九十", true},
};

TEST_P(LeftAligned, CutAtTheColumnAndCounted) {
    const LeftAlignedCase& c = GetParam();
    for (Kind kind : {Kind::Dao, Kind::Rdo}) {
        SCOPED_TRACE(kind == Kind::Dao ? "native" : "ODBC");
        const TableText t = buildOne(kind, c.declared, c.value);
        ASSERT_TRUE(t.built());
        EXPECT_EQ(t.strLines[6], "┃" + c.cell + "┃");
        // the row is exactly as wide as the rules: the right border stands under the rule's end
        EXPECT_EQ(cellWidth(t.strLines[6]), cellWidth(t.strLines[5]));
        EXPECT_EQ(t.overflow.cut, c.cut ? 1 : 0);
        EXPECT_EQ(t.overflow.wider, 0);
        if (c.cut) {
            EXPECT_EQ(t.overflow.firstRow, 1);
            EXPECT_EQ(t.overflow.firstColumn, "名称");
            EXPECT_EQ(t.overflow.firstValue, c.value);
            EXPECT_TRUE(t.overflow.firstWasCut);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Values, LeftAligned, ::testing::ValuesIn(kLeftAligned),
                         [](const auto& info) { return std::string(info.param.name); });

// Every value that did not fit counts, left-aligned, fitted and right-aligned alike; the first
// named is the first in reading order.
TEST(CellOverflow, EveryKindOfPlacingCountsAndTheFirstIsNamed) {
    SqliteFixture db(
        "CREATE TABLE t(n INTEGER, c CHAR(4), m TEXT(4));"
        "INSERT INTO t VALUES(1, 'ab', 'xy');"
        "INSERT INTO t VALUES(2, '张三李四', 'xy');"
        "INSERT INTO t VALUES(12345678901, 'abcde', 'wxyz!');");
    platform::DaoRecordset set(db.path(), "SELECT * FROM t");
    const TableText t = build(set);
    EXPECT_EQ(t.strLines[7], "┃         2│张三│  xy┃");
    EXPECT_EQ(t.strLines[8], "┃12345678901│abcd│wxyz┃");
    EXPECT_EQ(t.overflow.cut, 3);
    EXPECT_EQ(t.overflow.wider, 1);
    EXPECT_EQ(t.overflow.firstRow, 2);
    EXPECT_EQ(t.overflow.firstColumn, "c");
    EXPECT_EQ(t.overflow.firstValue, "张三李四");
}

// A host's own result set may hand a boolean column any number: the cell reads it as the boolean
// template does, negative numbers true ("1") and zero and positive ones false ("0"), as the
// result sets' own -1 and 0 read.
TEST(BooleanCell, HostNumbersTakeTheSectionOfTheirSign) {
    for (Kind kind : {Kind::Rdo, Kind::Dao}) {
        const std::int16_t type = kind == Kind::Rdo ? -7 : 1;
        ScriptedResultSet set(kind, {{"是否", type, 1}},
                              {{"1"}, {"-2"}, {"-1"}, {"0"}, {"3"}, {"-0.5"}, {std::nullopt}});
        const TableText t = build(set);
        const std::vector<std::string> expected{"┃   0┃", "┃   1┃", "┃   1┃", "┃   0┃",
                                                "┃   0┃", "┃   1┃", "┃    ┃"};
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(t.strLines[6 + i], expected[i]) << "row " << i + 1 << (kind == Kind::Rdo ? " (RDO)" : " (DAO)");
    }
}

}  // namespace
