// Golden tables built from SQLite fixtures read natively (DAO kind).
#include <Velmora/core/table_builder.h>
#include "capture_support.h"
#include <Velmora/platform/dao_recordset.h>
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::core;
using velmora::testing::buildDate;
using velmora::testing::SqliteFixture;
using velmora::testing::tableLines;
using Lines = std::vector<std::string>;

namespace {

// The table keeps its own text, so it can be returned although the recordset is closed here. The
// check on Eof shows that the build read all rows.
TableText buildDao(const SqliteFixture& db, const char* sql, bool seqNo, const QString& title = "销售表") {
    platform::DaoRecordset set(db.path(), sql);
    TableText table;
    loadTableText(table, set);
    daoDy(table, set, title, seqNo, buildDate());
    EXPECT_TRUE(set.Eof()) << "the result set is left past its last row";
    return table;
}

// The second row is NULL throughout, so each kind of column is also tested with no value.
const char* kMixed =
    "CREATE TABLE t(ID INTEGER, 金额 INTEGER, Qty SMALLINT, Price REAL, 名称 VARCHAR(6), 是否 BOOLEAN, Active BOOLEAN);"
    "INSERT INTO t VALUES(1, 100, 3, 2.5, 'abc', 1, 0);"
    "INSERT INTO t VALUES(NULL, NULL, NULL, NULL, NULL, NULL, NULL);";

// s is the number of blanks left beside a name. Those after it are s / 2 rounded half to even, the
// rest go before: s = 3 gives 1.5, so 2 after and 1 before; s = 5 gives 2.5, so again 2 after, but
// 3 before. A border character spans two cells, so ten cells need five.
TEST(DaoBuild, HeadersCentredBooleansAndNullsInEveryKindOfColumn) {
    SqliteFixture db(kMixed);
    const TableText t = buildDao(db, "SELECT * FROM t", false);
    // ID and 金额: 10 cells, s even; Qty: s = 3 gives one blank before and two after;
    // Price (DAO Single, 10 cells): s = 5, three before and two after; 名称: s = 2;
    // 是否 fills the four-cell boolean column, Active widens it to six cells.
    EXPECT_EQ(tableLines(t, 2), (Lines{
        "销售表",
        "",
        " 打印日期： 1999年 3月 9日",
        "┏━━━━━┯━━━━━┯━━━┯━━━━━┯━━━┯━━┯━━━┓",
        "┃    ID    │   金额   │ Qty  │   Price  │ 名称 │是否│Active┃",
        "┠─────┼─────┼───┼─────┼───┼──┼───┨",
        "┃         1│       100│     3│       2.5│   abc│   1│     0┃",
        "┃          │          │      │          │      │    │      ┃",
        "┗━━━━━┷━━━━━┷━━━┷━━━━━┷━━━┷━━┷━━━┛",
        "",
        "",
    }));
    EXPECT_EQ(t.intLine, 8);
    // Two rows plus nine: six lines above the data, the bottom border and two spare lines at the
    // end.
    ASSERT_EQ(t.strLines.size(), 2u + 9u);
    // One entry more than the seven columns, and the same holds for the flags below. Until totals
    // are made, the sums are a single blank and not 0.
    ASSERT_EQ(t.varSums.size(), 8u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t.varSums[std::size_t(i)], SumValue(std::string(" ")));
    EXPECT_EQ(t.intSumFlags, std::vector<std::int16_t>(8, 0));
    EXPECT_EQ(t.overflow.cells(), 0) << "every value fits its column";
}

// A row of NULLs still gets its number, because numbering follows the rows and not their values.
TEST(DaoBuild, SequenceNumbersInFront) {
    SqliteFixture db(kMixed);
    const TableText t = buildDao(db, "SELECT * FROM t", true);
    EXPECT_EQ(tableLines(t), (Lines{
        "销售表",
        "",
        " 打印日期： 1999年 3月 9日",
        "┏━━┯━━━━━┯━━━━━┯━━━┯━━━━━┯━━━┯━━┯━━━┓",
        "┃序号│    ID    │   金额   │ Qty  │   Price  │ 名称 │是否│Active┃",
        "┠──┼─────┼─────┼───┼─────┼───┼──┼───┨",
        "┃   1│         1│       100│     3│       2.5│   abc│   1│     0┃",
        "┃   2│          │          │      │          │      │    │      ┃",
        "┗━━┷━━━━━┷━━━━━┷━━━┷━━━━━┷━━━┷━━┷━━━┛",
    }));
}

// A binary column is a column like any other: its values are their sizes, right-aligned in a
// column as wide as the widest of them; a null stays blank.
TEST(DaoBuild, BinaryLastColumnShowsTheSizesOfItsValues) {
    SqliteFixture db(
        "CREATE TABLE t(名称 CHAR(4), Abcdefghi INTEGER, 图 BLOB);"
        "INSERT INTO t VALUES('张三', 7, x'0102');"
        "INSERT INTO t VALUES('a', -12, NULL);"
        "INSERT INTO t VALUES('b', 0, zeroblob(1234));");
    for (bool seqNo : {false, true}) {
        const TableText t = buildDao(db, "SELECT * FROM t", seqNo);
        // CHAR is left-aligned (张三 fills the four cells); a name with s = 1: one blank before.
        const Lines plain{
            "┏━━┯━━━━━┯━━━━━━━━━━┓",
            "┃名称│ Abcdefghi│         图         ┃",
            "┠──┼─────┼──────────┨",
            "┃张三│         7│     (二进制 2 字节)┃",
            "┃a   │       -12│                    ┃",
            "┃b   │         0│ (二进制 1,234 字节)┃",
            "┗━━┷━━━━━┷━━━━━━━━━━┛",
        };
        const Lines numbered{
            "┏━━┯━━┯━━━━━┯━━━━━━━━━━┓",
            "┃序号│名称│ Abcdefghi│         图         ┃",
            "┠──┼──┼─────┼──────────┨",
            "┃   1│张三│         7│     (二进制 2 字节)┃",
            "┃   2│a   │       -12│                    ┃",
            "┃   3│b   │         0│ (二进制 1,234 字节)┃",
            "┗━━┷━━┷━━━━━┷━━━━━━━━━━┛",
        };
        const Lines lines = tableLines(t);
        EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), seqNo ? numbered : plain);
        EXPECT_EQ(t.overflow.cells(), 0);
        EXPECT_EQ(t.columnWidths, (std::vector<std::size_t>{4, 10, 20}));
    }
}

// Only a binary column, all of it null: the column keeps its template's width or its name's.
TEST(DaoBuild, BinaryColumnOfNullsKeepsItsTemplateWidth) {
    SqliteFixture db("CREATE TABLE t(图 BLOB); INSERT INTO t VALUES(NULL);");
    const TableText t = buildDao(db, "SELECT * FROM t", false);
    const Lines lines = tableLines(t);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), (Lines{"┏━━┓", "┃ 图 ┃", "┠──┨", "┃    ┃", "┗━━┛"}));
}

// Both columns are 16 cells wide, declared or by default. Nine wide characters take 18 cells and
// are cut to eight. In the third row the limit would fall inside a wide character, so that is
// dropped whole: a and seven wide ones make 15 cells, with one blank in front. Eight wide
// characters fit exactly and do not count as cut.
TEST(DaoBuild, TextColumnsAreFittedAndMemoTooRightAligned) {
    SqliteFixture db(
        "CREATE TABLE t(备注 TEXT(16), 说明 TEXT);"
        "INSERT INTO t VALUES('abc' || char(13) || char(10) || 'def', 'x' || char(9) || 'y');"
        "INSERT INTO t VALUES('一二三四五六七八九', 'abcdefghijklmnopqrst');"
        "INSERT INTO t VALUES('a一二三四五六七八', '一二三四五六七八');"
        "INSERT INTO t VALUES('', NULL);");
    const TableText t = buildDao(db, "SELECT * FROM t", false);
    const Lines lines = tableLines(t);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), (Lines{
        "┏━━━━━━━━┯━━━━━━━━┓",
        "┃      备注      │      说明      ┃",
        "┠────────┼────────┨",
        "┃             abc│               x┃",
        "┃一二三四五六七八│abcdefghijklmnop┃",
        "┃ a一二三四五六七│一二三四五六七八┃",
        "┃                │                ┃",
        "┗━━━━━━━━┷━━━━━━━━┛",
    }));
    // Cut: both texts at their line break or tab, both of row 2, 备注 of row 3 (17 cells).
    EXPECT_EQ(t.overflow.cut, 5);
    EXPECT_EQ(t.overflow.wider, 0);
    EXPECT_EQ(t.overflow.firstRow, 1);
    EXPECT_EQ(t.overflow.firstColumn, "备注");
    // The report keeps the value as it was read, line break included, not the shortened text shown
    // in the cell.
    EXPECT_EQ(t.overflow.firstValue, "abc\r\ndef");
    EXPECT_TRUE(t.overflow.firstWasCut);
}

// The column has four cells, but the ten-character value is written whole and pushes the border
// out. That counts as wider, not as cut, and the row is reported counting from 1.
TEST(DaoBuild, GuidTextIsWiderThanItsCell) {
    SqliteFixture db("CREATE TABLE t(键 GUID); INSERT INTO t VALUES('a'), ('ab-0123-cd');");
    const TableText t = buildDao(db, "SELECT * FROM t", false);
    EXPECT_EQ(t.strLines[4], "┃ 键 ┃");
    EXPECT_EQ(t.strLines[7], "┃ab-0123-cd┃");
    EXPECT_EQ(t.overflow.wider, 1);
    EXPECT_EQ(t.overflow.cut, 0);
    EXPECT_EQ(t.overflow.firstRow, 2);
    EXPECT_EQ(t.overflow.firstColumn, "键");
    EXPECT_EQ(t.overflow.firstValue, "ab-0123-cd");
    EXPECT_FALSE(t.overflow.firstWasCut);
}

// Six wide characters need 12 cells against the six of a SMALLINT, and rules and values follow the
// wider figure. Odd leaves s = 3: one blank before, two after.
TEST(DaoBuild, NameWiderThanTypeWidensTheColumn) {
    SqliteFixture db("CREATE TABLE t(很长的列名字 SMALLINT, Odd SMALLINT); INSERT INTO t VALUES(5, 6);");
    const TableText t = buildDao(db, "SELECT * FROM t", false);
    EXPECT_EQ(t.strLines[3], "┏━━━━━━┯━━━┓");
    EXPECT_EQ(t.strLines[4], "┃很长的列名字│ Odd  ┃");
    EXPECT_EQ(t.strLines[6], "┃           5│     6┃");
}

// With no data lines the bottom border moves up to index 6, directly below the header rule, which
// is also the value of intLine.
TEST(DaoBuild, NoRowsGivesHeaderAndBottomRule) {
    SqliteFixture db("CREATE TABLE t(ID INTEGER, 名称 CHAR(4));");
    const TableText t = buildDao(db, "SELECT * FROM t", false, "空表");
    EXPECT_EQ(t.intLine, 6);
    EXPECT_EQ(t.strLines.size(), 9u);
    EXPECT_EQ(tableLines(t, 2), (Lines{
        "空表",
        "",
        " 打印日期： 1999年 3月 9日",
        "┏━━━━━┯━━┓",
        "┃    ID    │名称┃",
        "┠─────┼──┨",
        "┗━━━━━┷━━┛",
        "",
        "",
    }));
}

// The year is filled with zeros to four digits, so 812 becomes 0812. The blank before month and
// day is fixed and not padding: it also stands before 12 and 31.
TEST(DateLine, YearFourDigitsMonthAndDayWithoutZeros) {
    EXPECT_EQ(dateLine(QDate(1999, 3, 9)), " 打印日期： 1999年 3月 9日");
    EXPECT_EQ(dateLine(QDate(2024, 12, 31)), " 打印日期： 2024年 12月 31日");
    EXPECT_EQ(dateLine(QDate(812, 1, 1)), " 打印日期： 0812年 1月 1日");
}

}  // namespace

namespace {

// Each control character becomes one blank, so the width does not change: the value takes five
// cells and gets three blanks to fill its eight.
TEST(DaoBuild, ControlCharactersInNamesAndValuesStandAsBlanks) {
    // CHAR columns are placed left-aligned and not cut: a line break inside would split the row.
    SqliteFixture db("CREATE TABLE t(\"a\tb\" CHAR(8)); INSERT INTO t VALUES('x' || char(10) || 'y' || char(9) || 'z');");
    const TableText t = buildDao(db, "SELECT * FROM t", false);
    EXPECT_EQ(t.strLines[4], "┃   a b  ┃");  // s = 5: three blanks before, two after
    EXPECT_EQ(t.strLines[6], "┃x y z   ┃");
}

}  // namespace
