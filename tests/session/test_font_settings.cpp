// The font settings logic: label texts, chooser presets and flags, taking choices back, restoring
// the launch fonts and the sample table, without a window.
#include <Velmora/session/font_settings.h>

#include "support/recording_printer.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace velmora;
using namespace velmora::session;
using velmora::session::FontChoice;

namespace {

// Each font field has a twin ending in 0 that holds the launch value, and both start out equal
// here. There are nine pairs: four for the title, three for the date line, which has no underline,
// and two for the table, which has no style at all.
core::打印专用 launchedState() {
    core::打印专用 s;
    s.strBtName = s.strBtName0 = "宋体";
    s.intBtSize = s.intBtSize0 = 16;
    s.bolBtBold = s.bolBtBold0 = core::kTrue;
    s.bolBtUnder = s.bolBtUnder0 = core::kFalse;
    s.strBrName = s.strBrName0 = "仿宋_GB2312";
    s.intBrSize = s.intBrSize0 = 10;
    s.bolBrBold = s.bolBrBold0 = core::kFalse;
    s.strBbName = s.strBbName0 = "楷体_GB2312";
    s.intBbSize = s.intBbSize0 = 9;
    return s;
}

struct StyleCase {
    const char* name;
    bool bold;
    bool underline;
    const char* text;
};
// gtest prints a parameter with this operator when a test fails; without it the struct would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const StyleCase& c) { return os << c.name; }


class StyleText : public ::testing::TestWithParam<StyleCase> {};

TEST_P(StyleText, NamesTheCombination) {
    EXPECT_EQ(styleText(GetParam().bold, GetParam().underline).toStdString(), GetParam().text);
}

// Two flags give four cases, all listed. Bold comes first and the parts are joined by a comma
// without a blank; with neither flag there is still a text, not an empty label.
INSTANTIATE_TEST_SUITE_P(Styles, StyleText,
                         ::testing::Values(StyleCase{"BoldUnderline", true, true, "粗体,下划线"},
                                           StyleCase{"BoldOnly", true, false, "粗体"},
                                           StyleCase{"UnderlineOnly", false, true, "下划线"},
                                           StyleCase{"Neither", false, false, "正常字体"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RoundCase {
    const char* name;
    double points;
    int whole;
};
std::ostream& operator<<(std::ostream& os, const RoundCase& c) { return os << c.name; }


class WholePoints : public ::testing::TestWithParam<RoundCase> {};

TEST_P(WholePoints, RoundsHalvesToEven) { EXPECT_EQ(session::wholePoints(GetParam().points), GetParam().whole); }

INSTANTIATE_TEST_SUITE_P(Sizes, WholePoints,
                         ::testing::Values(RoundCase{"TenAndAHalfDown", 10.5, 10},
                                           RoundCase{"ElevenAndAHalfUp", 11.5, 12},
                                           RoundCase{"SevenAndAHalfUp", 7.5, 8},
                                           RoundCase{"NineThreeQuarters", 9.75, 10},
                                           RoundCase{"JustOverHalf", 10.5001, 11},
                                           RoundCase{"Whole", 12, 12},
                                           RoundCase{"Huge", 1e9, 32767},
                                           RoundCase{"NotANumber", std::nan(""), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The title is bold from launchedState() and gets its underline here, so both parts of the style
// text appear. The date line shows bold only.
TEST(FontLabels, TakeNameSizeAndStyleFromTheState) {
    auto s = launchedState();
    s.bolBrBold = core::kTrue;
    s.bolBtUnder = core::kTrue;
    auto t = labelTexts(s, FontKind::Title);
    EXPECT_EQ(t.name.toStdString(), "宋体");
    EXPECT_EQ(t.size.toStdString(), "16");
    EXPECT_EQ(t.style.toStdString(), "粗体,下划线");
    auto d = labelTexts(s, FontKind::DateLine);
    EXPECT_EQ(d.name.toStdString(), "仿宋_GB2312");
    EXPECT_EQ(d.size.toStdString(), "10");
    EXPECT_EQ(d.style.toStdString(), "粗体");
    // The table font has no style of its own, whatever the title uses.
    auto b = labelTexts(s, FontKind::Table);
    EXPECT_EQ(b.name.toStdString(), "楷体_GB2312");
    EXPECT_EQ(b.size.toStdString(), "9");
    EXPECT_EQ(b.style.toStdString(), "正常字体");
}

// The values are compared exactly, since they differ by single bits: all three contain 2, the
// title adds 256 and the table adds 1048576.
TEST(FontChooser, FlagsPerFont) {
    EXPECT_EQ(chooserFlags(FontKind::Title), 258);
    EXPECT_EQ(chooserFlags(FontKind::DateLine), 2);
    EXPECT_EQ(chooserFlags(FontKind::Table), 1048578);
}

// The title's bold and underline are both set here, so the plain date line underline and table
// style show that a preset does not borrow from another font.
TEST(FontChooser, PresetsOnlyWhatEachFontTakesBack) {
    auto s = launchedState();
    s.bolBtUnder = core::kTrue;
    s.bolBrBold = core::kTrue;
    auto t = chooserPreset(s, FontKind::Title);
    EXPECT_EQ(t.name.toStdString(), "宋体");
    EXPECT_EQ(t.size, 16);
    EXPECT_TRUE(t.bold);
    EXPECT_TRUE(t.underline);
    auto d = chooserPreset(s, FontKind::DateLine);
    EXPECT_EQ(d.size, 10);
    EXPECT_TRUE(d.bold);
    EXPECT_FALSE(d.underline);
    auto b = chooserPreset(s, FontKind::Table);
    EXPECT_EQ(b.name.toStdString(), "楷体_GB2312");
    EXPECT_FALSE(b.bold);
    EXPECT_FALSE(b.underline);
}

TEST(FontChooser, DateLineIgnoresUnderlineAndTableIgnoresStyle) {
    auto s = launchedState();
    // The size arrives as a fraction and is stored whole, with halves going to the even number:
    // 11.5 becomes 12 here, and 10.5 becomes 10 for the table below.
    takeBack(s, FontKind::DateLine, FontChoice{"黑体", 11.5, true, true});
    EXPECT_EQ(s.strBrName.toStdString(), "黑体");
    EXPECT_EQ(s.intBrSize, 12);
    EXPECT_EQ(s.bolBrBold, core::kTrue);
    EXPECT_EQ(s.bolBtUnder, core::kFalse);  // no other font took the underline

    takeBack(s, FontKind::Table, FontChoice{"宋体", 10.5, true, true});
    EXPECT_EQ(s.strBbName.toStdString(), "宋体");
    EXPECT_EQ(s.intBbSize, 10);
    // Still true from the date line's own choice above; the bold in the table's choice is dropped,
    // not stored in another font's flag.
    EXPECT_EQ(s.bolBrBold, core::kTrue);
    EXPECT_EQ(s.bolBtBold, core::kTrue);  // title untouched
    EXPECT_EQ(s.intBtSize, 16);
}

// Bold goes from set to cleared and underline from cleared to set, so the test shows that both
// directions are written.
TEST(FontChooser, TitleTakesAllFourAsFlags) {
    auto s = launchedState();
    takeBack(s, FontKind::Title, FontChoice{"黑体", 20, false, true});
    EXPECT_EQ(s.strBtName.toStdString(), "黑体");
    EXPECT_EQ(s.intBtSize, 20);
    EXPECT_EQ(s.bolBtBold, core::kFalse);
    EXPECT_EQ(s.bolBtUnder, core::kTrue);  // -1, never 1
}

// The three choices move all nine fields away from their launch values, for example the title size
// from 16 to 20 and the date line's bold from off to on. A field forgotten by the restore would
// therefore differ from the fresh state.
TEST(LaunchFonts, RestoreAllNineAtOnce) {
    auto s = launchedState();
    takeBack(s, FontKind::Title, FontChoice{"黑体", 20, false, true});
    takeBack(s, FontKind::DateLine, FontChoice{"黑体", 14, true, false});
    takeBack(s, FontKind::Table, FontChoice{"黑体", 12, false, false});
    restoreLaunchFonts(s);
    const auto fresh = launchedState();
    EXPECT_EQ(s.strBtName, fresh.strBtName);
    EXPECT_EQ(s.intBtSize, fresh.intBtSize);
    EXPECT_EQ(s.bolBtBold, fresh.bolBtBold);
    EXPECT_EQ(s.bolBtUnder, fresh.bolBtUnder);
    EXPECT_EQ(s.strBrName, fresh.strBrName);
    EXPECT_EQ(s.intBrSize, fresh.intBrSize);
    EXPECT_EQ(s.bolBrBold, fresh.bolBrBold);
    EXPECT_EQ(s.strBbName, fresh.strBbName);
    EXPECT_EQ(s.intBbSize, fresh.intBbSize);
}

// The sample is drawn on a page that is left open: the recorder still holds it in openPages, so
// ending the page is up to the caller. The title uses its own font, the empty line and the date
// line use the second, and the five table lines and the page number use the third.
TEST(FontSample, DrawsTheSpecifiedLinesInTheThreeFonts) {
    auto s = launchedState();
    s.bolBtUnder = core::kTrue;
    s.bolBrBold = core::kTrue;
    velmora::testing::RecordingPrinter out;
    drawFontSample(out, s);
    ASSERT_EQ(out.openPages.size(), 1u);
    const auto& lines = out.openPages[0].lines;
    // Has to stop the test on a mismatch, because the loop below indexes texts, which has nine
    // entries, by the number of lines drawn.
    ASSERT_EQ(lines.size(), 9u);
    const char* texts[] = {" 标题 ", " ", " 打印日期: 1998.1.1", "┏━━┯━━━┯━━┓", "┃表格│ 列一 │列二┃",
                           "┠──┼───┼──┨", "┃ 1  │张  三│1234┃", "┗━━┷━━━┷━━┛", "             第 1 页"};
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text.toStdString(), texts[i]) << i;
    EXPECT_EQ(lines[0].x, 800);
    EXPECT_EQ(lines[0].y, 0);
    EXPECT_EQ(lines[0].font.toStdString(), "宋体 16 B U");
    EXPECT_EQ(lines[1].x, 0);  // back at the left after the title's line end
    EXPECT_EQ(lines[1].font.toStdString(), "仿宋_GB2312 10 B");
    EXPECT_EQ(lines[2].font.toStdString(), "仿宋_GB2312 10 B");
    for (size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i].font.toStdString(), "楷体_GB2312 9") << i;
    // Each line one line height of its own font below the previous one (model: size * 25).
    EXPECT_EQ(lines[1].y, 16 * 25);
    EXPECT_EQ(lines[2].y, 16 * 25 + 10 * 25);
    EXPECT_EQ(lines[3].y, 16 * 25 + 2 * 10 * 25);
    // With the sizes 16, 10 and 9 the steps are 400, 250 and 225. The empty line is at 400, the
    // date at 650, the table starts at 900 and the page number, five table lines further down, is
    // at 2025.
    EXPECT_EQ(lines[8].y, 16 * 25 + 2 * 10 * 25 + 5 * 9 * 25);
}

}  // namespace
