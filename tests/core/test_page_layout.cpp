/*
 * Pins down the page arithmetic for printing a table: font heights, rows per page, page count,
 * scroll bar ranges, caption and indent. The layout tests build a print state with stateFor, turn
 * it into a page format and hand that to computeLayout together with a HeightPrinter, whose
 * heights depend on the font name alone, so the expected counts can be worked out by hand. Two
 * parameterised suites run one body over a table of cases, while the LayoutFigures and Numbers
 * tests call the small helpers directly. Tests share no mutable state.
 */
#include <Velmora/core/print_state.h>
#include <Velmora/core/numbers.h>
#include <Velmora/core/page_layout.h>
#include "support/recording_printer.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::core;
using velmora::testing::RecordingPrinter;

namespace {

// A printer whose "文本行高" height is chosen per font: title font "T", date font "D", body "B".
struct HeightPrinter : RecordingPrinter {
    // The rule captures the three heights by value because it is called after the constructor's
    // parameters are gone. It ignores the text, and a font other than "T" or "D" counts as body.
    HeightPrinter(double hT, double hD, double hB) {
        heightRule = [=](const QString&, const velmora::testing::FontState& f) {
            return f.name == "T" ? hT : f.name == "D" ? hD : hB;
        };
    }
};

// The font names must match those HeightPrinter compares, or title and date would be measured with
// the body height. The title is bold and underlined so that switching both off again shows in the
// transcript.
core::打印专用 stateFor(std::int32_t paperW, std::int32_t paperH) {
    core::打印专用 s;
    s.lonPaperW = paperW;
    s.lonPaperH = paperH;
    s.strBtName = "T";
    s.intBtSize = 16;
    s.bolBtBold = core::kTrue;
    s.bolBtUnder = core::kTrue;
    s.strBrName = "D";
    s.intBrSize = 9;
    s.strBbName = "B";
    s.intBbSize = 10;
    return s;
}

// If fits is false the test stops after the row counts, so pages, vMax and caption are then only
// fillers. largeStep stands last so that a case can omit it and get 4, a fifth of the 20 rows on a
// first page.
struct LayoutCase {
    const char* name;
    int style;
    int rows;  // data rows: intLine = 6 + rows
    std::int32_t paperH;
    bool fits;
    std::int32_t rows1, rowsN;
    int pages;
    int vMax;
    const char* caption;
    int largeStep = 4;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// Heights hT 400, hD 500, hB 200. Paper 12400 high: usable 10500, rows1 = floor(8300/400) = 20,
// rowsN = floor(10440/400) = 26.
TEST_P(Layout, CountsRowsAndPages) {
    const auto& c = GetParam();
    HeightPrinter printer(400, 500, 200);
    const auto s = stateFor(9000, c.paperH);
    // The line count is cast to 16 bits, so 6 + rows must not exceed 32767. The seven-character
    // rule is what gives the two-blank indent expected below.
    const auto layout = computeLayout(printer, pageFormat(s), {c.style, std::int16_t(6 + c.rows), "┠──┼──┨", 20000});
    EXPECT_EQ(layout.hT, 400);
    EXPECT_EQ(layout.hD, 500);
    EXPECT_EQ(layout.hB, 200);
    EXPECT_EQ(layout.lonUsableH, c.paperH - 1900);
    EXPECT_EQ(layout.fits, c.fits);
    EXPECT_EQ(layout.lonRows1, c.rows1);
    EXPECT_EQ(layout.lonRowsN, c.rowsN);
    if (!c.fits) return;
    EXPECT_EQ(layout.intPages, c.pages);
    EXPECT_EQ(layout.upDown2Maximum, c.pages);
    EXPECT_EQ(layout.vScroll.maximum, c.vMax);
    EXPECT_EQ(layout.vScroll.smallStep, 1);
    EXPECT_EQ(layout.vScroll.largeStep, c.largeStep);
    EXPECT_EQ(layout.pagesCaption.toStdString(), c.caption);
    EXPECT_EQ(layout.strIndent, "  ");
}

// kSingleTitle puts rows1 on the first page and rowsN on later ones: 20 + 26 = 46 rows fill two
// pages, 47 need a third. kTitleEachPage puts rows1 on every page, so 180 rows make 9 pages and
// 181 make 10. kUnpaged keeps one page and scrolls over all lines, 6 + 5000 = 5006; the paged
// cases expect rows1 + 5. At height 4500 one row fits first and the other 29 take five pages of 6.
// GoogleTest needs the case names unique, with only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Styles, Layout,
    ::testing::Values(
        LayoutCase{"unpaged_20", kUnpaged, 20, 12400, true, 20, 26, 1, 26, "页/共 1页"},
        LayoutCase{"unpaged_5000", kUnpaged, 5000, 12400, true, 20, 26, 1, 5006, "页/共 1页"},
        LayoutCase{"single_20", kSingleTitle, 20, 12400, true, 20, 26, 1, 25, "页/共 1页"},
        LayoutCase{"single_21", kSingleTitle, 21, 12400, true, 20, 26, 2, 25, "页/共 2页"},
        LayoutCase{"single_46", kSingleTitle, 46, 12400, true, 20, 26, 2, 25, "页/共 2页"},
        LayoutCase{"single_47", kSingleTitle, 47, 12400, true, 20, 26, 3, 25, "页/共 3页"},
        LayoutCase{"single_no_rows", kSingleTitle, 0, 12400, true, 20, 26, 1, 25, "页/共 1页"},
        LayoutCase{"each_40", kTitleEachPage, 40, 12400, true, 20, 26, 2, 25, "页/共 2页"},
        LayoutCase{"each_41", kTitleEachPage, 41, 12400, true, 20, 26, 3, 25, "页/共 3页"},
        LayoutCase{"each_60", kTitleEachPage, 60, 12400, true, 20, 26, 3, 25, "页/共 3页"},
        LayoutCase{"each_180_nine_pages", kTitleEachPage, 180, 12400, true, 20, 26, 9, 25, "页/共 9页"},
        LayoutCase{"each_181_ten_pages", kTitleEachPage, 181, 12400, true, 20, 26, 10, 25, "页/共10页"},
        // (usable - 2200) / hB = 399 / 200, below 2: no row on the first page
        LayoutCase{"paper_too_short", kSingleTitle, 30, 4499, false, 0, 6, 0, 0, ""},
        LayoutCase{"paper_just_tall_enough", kSingleTitle, 30, 4500, true, 1, 6, 6, 6, "页/共 6页", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Ties go to the even neighbour: 400.5 gives 400, but 401.5 gives 402.
TEST(LayoutHeights, RoundHalvesToEvenAndLeaveThePrinterInThePlainBodyFont) {
    HeightPrinter printer(400.5, 401.5, 200.5);
    const auto layout = computeLayout(printer, pageFormat(stateFor(9000, 12400)), {kUnpaged, 10, "┠┨", 20000});
    EXPECT_EQ(layout.hT, 400);
    EXPECT_EQ(layout.hD, 402);
    EXPECT_EQ(layout.hB, 200);
    EXPECT_EQ(printer.fontName(), "B");
    EXPECT_EQ(printer.fontSize(), 10);
    EXPECT_FALSE(printer.fontBold());
    EXPECT_FALSE(printer.fontUnderline());
    // the title was measured bold and underlined, then underline went off before the date font
    const auto t = printer.transcriptText();
    // The search wants one unbroken run, so an extra or reordered font call in between fails the
    // test.
    EXPECT_NE(t.find("font T\nsize 16\nbold 1\nunderline 1\nunderline 0\nfont D\nsize 9\nbold 0\nfont B\nsize 10\nbold 0"),
              std::string::npos)
        << t;
}

// 40000 is above 32767; it has to throw instead of wrapping round to a negative height.
TEST(LayoutHeights, AHeightBeyondSixteenBitsIsAnError) {
    HeightPrinter printer(40000, 500, 200);
    EXPECT_THROW(computeLayout(printer, pageFormat(stateFor(9000, 12400)), {kUnpaged, 10, "┠┨", 20000}), std::runtime_error);
}

// With a body height of 1 the page holds far more than 32767 rows, so the maximum has to be
// capped.
TEST(LayoutScroll, VerticalMaximumStaysInSixteenBits) {
    HeightPrinter printer(400, 500, 1);
    const auto layout = computeLayout(printer, pageFormat(stateFor(9000, 200000)), {kTitleEachPage, 32767, "┠┨", 20000});
    EXPECT_EQ(layout.vScroll.maximum, 32767);
}

struct HScrollCase {
    const char* name;
    std::int32_t paperW, windowW;
    bool visible;
    int maximum, smallStep, largeStep;
};
class HorizontalBar : public ::testing::TestWithParam<HScrollCase> {};
// The room is the window width less 425, and the bar appears once room + 99 is below the paper
// width. The maximum is paper minus room, 10000 - 9900 = 100, with steps of a hundredth and a
// tenth of it. A hidden bar's figures are not compared.
TEST_P(HorizontalBar, ShowsTheUnseenPartOfThePaper) {
    const auto& c = GetParam();
    const auto bar = horizontalScroll(c.paperW, c.windowW);
    EXPECT_EQ(bar.visible, c.visible);
    if (!c.visible) return;
    EXPECT_EQ(bar.maximum, c.maximum);
    EXPECT_EQ(bar.smallStep, c.smallStep);
    EXPECT_EQ(bar.largeStep, c.largeStep);
}
INSTANTIATE_TEST_SUITE_P(
    Widths, HorizontalBar,
    ::testing::Values(HScrollCase{"room_plus_99_is_paper", 10000, 9901 + 425, false, 0, 0, 0},
                      HScrollCase{"one_twip_narrower", 10000, 9900 + 425, true, 100, 1, 10},
                      HScrollCase{"paper_fits", 8000, 8880, false, 0, 0, 0},
                      // 11025 / 100 = 110.25, / 10 = 1102.5 -> 1102 (half to even)
                      HScrollCase{"wide_paper", 20000, 8975 + 425, true, 11025, 110, 1102}),
    [](const auto& info) { return std::string(info.param.name); });

// The step is a fifth of the argument, rounded, with a floor of one: 13 / 5 = 2.6 gives 3.
TEST(LayoutFigures, LargeStepIsAtLeastOne) {
    EXPECT_EQ(verticalLargeStep(1), 1);
    EXPECT_EQ(verticalLargeStep(2), 1);  // 0.4 rounds to 0
    EXPECT_EQ(verticalLargeStep(13), 3);
    EXPECT_EQ(verticalLargeStep(20), 4);
}

TEST(LayoutFigures, CaptionRightAlignsTheCountInTwoCharacters) {
    EXPECT_EQ(pagesCaption(3), "页/共 3页");
    EXPECT_EQ(pagesCaption(12), "页/共12页");
    EXPECT_EQ(pagesCaption(123), "页/共123页");
}

// The indent is two cells per character less 15, so 40 characters give 80 - 15 = 65 blanks. Seven
// characters would give -1, and two blanks are used instead.
TEST(LayoutFigures, IndentOfThePageNumberLine) {
    EXPECT_EQ(pageNumberIndent("┠──┼──┨"), "  ");  // 7 characters, 14 cells
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "─";
    EXPECT_EQ(pageNumberIndent(forty), QString(65, ' '));
    EXPECT_EQ(pageNumberIndent("┠──┼──┼┨"), QString(1, ' '));  // 8 characters: 16 - 15
}

// The old range 2 to 2 and the three copies must not survive a new layout.
TEST(LayoutFigures, PrintRangeResetToAllPagesAndOneCopy) {
    core::打印专用 s;
    s.intCopies = 3;
    s.intFromPage = 2;
    s.intToPage = 2;
    PageLayout layout;
    layout.intPages = 7;
    applyPrintRange(s, layout);
    EXPECT_EQ(s.intPages, 7);
    EXPECT_EQ(s.intFromPage, 1);
    EXPECT_EQ(s.intToPage, 7);
    EXPECT_EQ(s.intCopies, 1);
}

// Blank or non-numeric box text yields no value, whereas a page box falls back to page 1.
// Surrounding blanks are ignored.
TEST(Numbers, RoundingAndBoxes) {
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(708.75), 709);
    EXPECT_EQ(toInt32(12.5 * 56.7), 709);
    EXPECT_EQ(toInt32(10 * 56.7), 567);
    EXPECT_FALSE(boxNumber("").has_value());
    EXPECT_FALSE(boxNumber("abc").has_value());
    EXPECT_EQ(boxNumber(" 12.5 ").value(), 12.5);
    EXPECT_EQ(pageBoxNumber("x"), 1);
    EXPECT_EQ(pageBoxNumber("3"), 3);
}

}  // namespace
