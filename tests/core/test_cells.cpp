#include <Velmora/core/cells.h>

#include <gtest/gtest.h>

using namespace velmora::core;

struct CellCase {
    const char* name;
    const char* text;
    std::size_t chars;
    std::size_t cells;
};

class CellWidth : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellWidth, CountsWideCharactersTwice) {
    const auto& c = GetParam();
    EXPECT_EQ(charCount(c.text), c.chars);
    EXPECT_EQ(cellWidth(c.text), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CellWidth,
    ::testing::Values(CellCase{"ascii", "Qty", 3, 3}, CellCase{"chinese", "金额", 2, 4},
                      CellCase{"box", "┏━┓", 3, 6}, CellCase{"mixed", "a张三", 3, 5},
                      // ° is U+00B0, above 128: two cells by the table's rule even though fonts draw it narrow
                      CellCase{"degree", "25°C", 4, 5}, CellCase{"empty", "", 0, 0},
                      // a truncated sequence and a stray continuation byte each count as one replacement
                      CellCase{"invalid", "a\xE4\xB8", 2, 3}, CellCase{"stray", "\x80x", 2, 3},
                      CellCase{"brokenInside", "\xE4\xB8x", 2, 3}),
    [](const auto& info) { return info.param.name; });

TEST(Cells, LeftAndDropCutAtCharacterBoundaries) {
    EXPECT_EQ(leftChars("张三abc", 2), "张三");
    EXPECT_EQ(dropChars("┃序号│x", 4), "x");
    EXPECT_EQ(leftChars("ab", 5), "ab");
    EXPECT_EQ(dropChars("ab", 5), "");
}

TEST(Cells, ControlCharactersAnywhereInALongLineBecomeBlanks) {
    // Lines are checked eight bytes at a time: put the character at every offset of a line
    // longer than one word, between wide characters whose bytes are all above 0x7F.
    const std::string base = "┃张三│ab│文具店┃";
    for (const char control : {'\t', '\n', '\r', '\x01', '\x1f', '\x7f'}) {
        for (std::size_t at = 0; at <= base.size(); ++at) {
            // Only insert between whole characters, as values do.
            if (at < base.size() && (static_cast<unsigned char>(base[at]) & 0xC0) == 0x80) continue;
            std::string line = base;
            line.insert(at, 1, control);
            blankControlCharacters(line);
            std::string want = base;
            want.insert(at, 1, ' ');
            EXPECT_EQ(line, want) << "control " << int(control) << " at " << at;
        }
    }
    std::string clean = base + base;
    blankControlCharacters(clean);
    EXPECT_EQ(clean, base + base);
}
