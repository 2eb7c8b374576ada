// The one rule for how many half-width cells a character takes, counted from UTF-8 (the result
// sets' measured column sizes) and from Qt text (the drawn lines): both must agree with the rule
// per character, so that a column measured on reading holds its values on paper.
#include <Velmora/platform/character_cells.h>

#include <gtest/gtest.h>

#include <string>

using namespace velmora::platform;

namespace {

struct CellsCase {
    const char* name;
    std::string utf8;
    std::int64_t cells;
};
void PrintTo(const CellsCase& c, std::ostream* os) { *os << c.name; }

class CharacterCells : public ::testing::TestWithParam<CellsCase> {};

TEST_P(CharacterCells, Utf8AndQtTextCountAlike) {
    const CellsCase& c = GetParam();
    EXPECT_EQ(cellsOfUtf8(c.utf8), c.cells);
    EXPECT_EQ(cellsOfText(QString::fromStdString(c.utf8)), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, CharacterCells,
    ::testing::Values(CellsCase{"Empty", "", 0}, CellsCase{"Ascii", "abc 12", 6},
                      // U+0080 is the last narrow code, U+0081 the first wide one: both two bytes.
                      CellsCase{"U0080IsNarrow", "\xC2\x80", 1}, CellsCase{"U0081IsWide", "\xC2\x81", 2},
                      CellsCase{"LatinAboveTheRuleIsWide", "é", 2}, CellsCase{"Chinese", "商品销售", 8},
                      CellsCase{"BoxDrawing", "┏━┯", 6}, CellsCase{"OutsideTheBmp", "a\xF0\x9F\x98\x80", 3},
                      CellsCase{"Mixed", "A4纸", 4}),
    [](const ::testing::TestParamInfo<CellsCase>& info) { return std::string(info.param.name); });

TEST(CharacterCells, TheRuleIsCodeAbove128) {
    EXPECT_FALSE(isWide(U'~'));
    EXPECT_FALSE(isWide(char32_t(128)));
    EXPECT_TRUE(isWide(char32_t(129)));
    EXPECT_EQ(cellsOfCharacter(U'商'), 2);
    EXPECT_EQ(cellsOfCharacter(U'a'), 1);
}

TEST(CharacterCells, AUtf8SequenceCutShortCountsAsOneWideCharacter) {
    EXPECT_EQ(cellsOfUtf8("a\xE5\x95"), 3);  // the first two bytes of 商
    EXPECT_EQ(cellsOfUtf8("a\xC3"), 3);
}

}  // namespace
