/*
 * Draws small made-up tables with drawPreview onto a recording surface and compares the recorded
 * operations with expected lines, positions, fonts and colours. A test builds a table and a
 * drawing state, joins them with page figures into a PreviewInput, and passes that with a
 * PreviewTarget naming the surface, the canvas size and two callbacks. The transcript is then
 * either searched as text or shortened by drawnAfterRuler to a comma-separated list. drawPreview
 * also writes to the table it is given, so tests that draw more than once see the title line left
 * by the draw before.
 */
#include <Velmora/core/print_state.h>
#include <Velmora/core/numbers.h>
#include <Velmora/core/page_layout.h>
#include <Velmora/output/page_painter.h>
#include <Velmora/core/page_range.h>
#include "support/page_figures.h"
#include "support/recording_printer.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::core; using namespace velmora::output;
using velmora::testing::pageFigures;
using velmora::testing::RecordingPrinter;

namespace {

// A table of `rows` data rows "r1".. with one-word heading lines, so a drawing reads as a list.
core::TableText makeTable(int rows) {
    core::TableText t;
    t.strLines = {"TITLE", "", "DATE", "TOP", "HEAD", "MID"};
    for (int i = 1; i <= rows; ++i) t.strLines.push_back("r" + std::to_string(i));
    t.strLines.push_back("BOTTOM");
    t.strLines.push_back("");
    t.strLines.push_back("");
    // intLine is the index of the bottom rule, not the number of lines: the two empty lines come
    // after it. As a 16-bit value it limits a table to 32761 rows, which gives 32767.
    t.intLine = std::int16_t(6 + rows);
    return t;
}

// Title, date and body each get their own font and size, so a transcript shows which of them drew
// a line. The margin, the page count and fanfold are left for the tests to set.
core::打印专用 drawingState() {
    core::打印专用 s;
    s.lonPaperW = 12000;
    s.lonPaperH = 16000;
    s.strBtName = "标题体";
    s.intBtSize = 16;
    s.strBrName = "日期体";
    s.intBrSize = 9;
    s.strBbName = "宋体";
    s.intBbSize = 10;
    s.lonFore = 0xC00000;
    return s;
}

// The texts drawn after the paper ruler, one token each: rows collapse into "rA-rB" (each must
// follow a rule line), the title box's line is "title:<text>", the blank before the date " +".
std::string drawnAfterRuler(const RecordingPrinter& p) {
    std::vector<std::string> texts;
    bool afterRuler = false;
    for (const auto& op : p.transcript) {
        // "print" ends a line and "print+" leaves it open; font, position and scale operations are
        // skipped.
        const bool full = op.rfind("print ", 0) == 0 || op == "print";
        const bool piece = op.rfind("print+ ", 0) == 0;
        if (!full && !piece) continue;
        const std::string text = op.substr(op.find(' ') == std::string::npos ? op.size() : op.find(' ') + 1);
        if (!afterRuler) {
            // The ruler's own pieces and its last text line keep this false; only a completed line
            // without text turns it on. That empty line is itself left out of the list.
            afterRuler = full && text.empty();  // the empty line that ends the ruler
            continue;
        }
        // The added plus sign tells an open piece from a whole line, so the blank drawn before the
        // date reads " +".
        texts.push_back(piece ? text + "+" : text);
    }
    std::string out;
    std::string runStart, runEnd;
    // An empty runStart means that no run is open, so runEnd need not be cleared: the next row
    // overwrites it.
    auto flush = [&] {
        if (runStart.empty()) return;
        out += (out.empty() ? "" : ",") + runStart + (runEnd != runStart ? "-" + runEnd : "");
        runStart.clear();
    };
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& t = texts[i];
        // A rule and the row after it are taken as one step. A row without its rule would be
        // listed by itself and break the run, so a missing rule shows up in the comparison.
        // Indexing [0] is valid for an empty std::string too and gives a null character.
        if (t == "MID" && i + 1 < texts.size() && texts[i + 1][0] == 'r') {
            const auto& row = texts[++i];
            if (runStart.empty()) runStart = row;
            runEnd = row;
            continue;
        }
        flush();
        out += (out.empty() ? "" : ",") + (t.empty() ? std::string("<>") : t);
    }
    // Closes a run that reaches the end of the drawing, as when the canvas ends among the rows.
    flush();
    return out;
}

// One page to draw and what must come of it. pageBox is the text as typed and v the scroll
// position; top and end are indexes into strLines. Rows stop before end, which on the last page is
// the bottom rule itself.
struct PageCase {
    const char* name;
    int style;
    const char* pageBox;
    int v;
    std::int32_t top, end;
    const char* drawn;
};

class PreviewPage : public ::testing::TestWithParam<PageCase> {};

// 50 rows, lonRows1 20, lonRowsN 26; the canvas is tall enough for every line.
TEST_P(PreviewPage, DrawsTheLinesOfItsRange) {
    const auto& c = GetParam();
    RecordingPrinter surface;
    auto table = makeTable(50);
    auto state = drawingState();
    // 50 rows make 20 + 26 + 4, three pages, with a single title, and 20 + 20 + 10, also three,
    // with the title on each page; unpaged is one page.
    state.intPages = pageCount(c.style, 50, 20, 26);
    PreviewTarget target{surface, 9000, 200000, {}, {}};
    const PageLayout figures = pageFigures(20, 26);
    PreviewInput in{table, core::pageFormat(state), c.style, "  表  ", c.pageBox, c.v, figures};

    // The range is worked out once directly and once inside drawPreview; both must give the same
    // lines, or the preview would show other rows than the page range says.
    const auto range = setPageRange({c.style, pageBoxNumber(c.pageBox), c.v, 20, 26, table.intLine});
    EXPECT_EQ(range.lonTopLine, c.top);
    EXPECT_EQ(range.lonEndLine, c.end);

    const auto result = drawPreview(target, in);
    EXPECT_TRUE(result.drawn);
    EXPECT_EQ(result.lonTopLine, c.top);
    EXPECT_EQ(result.lonEndLine, c.end);
    EXPECT_EQ(drawnAfterRuler(surface), c.drawn);
}

// Scrolling first uses up the heading and only then moves the top line. On page 2 with a single
// title the heading is two lines, so v 4 gives 26 + 4 - 2 = 28; with the title on each page it is
// five, so v 7 gives 26 + 7 - 5 = 28. Unpaged, v is the top line itself. Page 4 of three starts at
// 78, past the end at 56, so only its heading is drawn. The title box's outer blanks shrink to one
// on each side.
INSTANTIATE_TEST_SUITE_P(
    StylesPagesPositions, PreviewPage,
    ::testing::Values(
        PageCase{"unpaged_top", kUnpaged, "1", 0, 0, 56, " 表 ,<>, +,DATE,TOP,HEAD,r1-r50,BOTTOM,  共1页  第1页      "},
        PageCase{"unpaged_v3_hides_three_heading_lines", kUnpaged, "1", 3, 3, 56, "TOP,HEAD,r1-r50,BOTTOM,  共1页  第1页      "},
        PageCase{"unpaged_v8_hides_two_rows", kUnpaged, "1", 8, 8, 56, "r3-r50,BOTTOM,  共1页  第1页      "},
        PageCase{"single_first_page", kSingleTitle, "1", 0, 0, 26, " 表 ,<>, +,DATE,TOP,HEAD,r1-r20,BOTTOM,  共3页  第1页      "},
        PageCase{"single_second_page", kSingleTitle, "2", 0, 26, 52, "TOP,HEAD,r21-r46,BOTTOM,  共3页  第2页      "},
        PageCase{"single_second_v1_hides_top_rule", kSingleTitle, "2", 1, 26, 52, "HEAD,r21-r46,BOTTOM,  共3页  第2页      "},
        PageCase{"single_second_v2_no_heading", kSingleTitle, "2", 2, 26, 52, "r21-r46,BOTTOM,  共3页  第2页      "},
        PageCase{"single_second_v4_hides_two_rows", kSingleTitle, "2", 4, 28, 52, "r23-r46,BOTTOM,  共3页  第2页      "},
        PageCase{"single_last_page", kSingleTitle, "3", 0, 52, 56, "TOP,HEAD,r47-r50,BOTTOM,  共3页  第3页      "},
        PageCase{"single_beyond_last_page", kSingleTitle, "4", 0, 78, 56, "TOP,HEAD"},
        PageCase{"each_second_page", kTitleEachPage, "2", 0, 26, 46, " 表 ,<>, +,DATE,TOP,HEAD,r21-r40,BOTTOM,  共3页  第2页      "},
        PageCase{"each_second_v7_hides_two_rows", kTitleEachPage, "2", 7, 28, 46, "r23-r40,BOTTOM,  共3页  第2页      "},
        PageCase{"each_last_page", kTitleEachPage, "3", 0, 46, 56, " 表 ,<>, +,DATE,TOP,HEAD,r41-r50,BOTTOM,  共3页  第3页      "},
        // a page box reading 0 draws the heading, then the bottom rule at line 6
        PageCase{"each_page_zero", kTitleEachPage, "0", 0, -14, 6, " 表 ,<>, +,DATE,TOP,HEAD,BOTTOM,  共3页  第0页      "},
        // letters in the page box mean page 1; the page-number line shows the box as typed
        PageCase{"single_letters_mean_page_one", kSingleTitle, "x", 0, 0, 26, " 表 ,<>, +,DATE,TOP,HEAD,r1-r20,BOTTOM,  共3页  第x页      "},
        PageCase{"single_empty_box_means_page_one", kSingleTitle, "", 0, 0, 26, " 表 ,<>, +,DATE,TOP,HEAD,r1-r20,BOTTOM,  共3页  第页      "}),
    [](const auto& info) { return std::string(info.param.name); });

// The title is centred over the table's width, not the canvas's, so a title wider than the table
// starts left of it.
TEST(PreviewTitle, RewritesLineZeroFromTheTitleBoxAndCentresIt) {
    RecordingPrinter surface;
    auto table = makeTable(3);
    auto state = drawingState();
    state.intPages = 1;
    PreviewTarget target{surface, 9000, 20000, {}, {}};
    const PageLayout figures = pageFigures(20, 26);
    PreviewInput in{table, core::pageFormat(state), kUnpaged, " 销售 ", "1", 0, figures};
    const auto result = drawPreview(target, in);
    EXPECT_EQ(table.strLines[0], " 销售 ");
    // MID is 3 narrow characters at size 10 = 300; " 销售  " in the title font 16: 3*160 + 2*320 = 1120
    EXPECT_EQ(result.lonTableW, 300);
    const auto t = surface.transcriptText();
    // The width used for centring counts one blank more than the printed text, 1120 rather than
    // 960, hence x = (300 - 1120) / 2 = -410.
    EXPECT_NE(t.find("font 宋体\nsize 10\nbold 0\nfont 标题体\nsize 16\nbold 0\nunderline 0\nx -410\nprint  销售 \n"),
              std::string::npos)
        << t;

    in.titleBox = "   ";
    drawPreview(target, in);
    EXPECT_EQ(table.strLines[0], "");

    // with v > 0 the title line is not drawn and line 0 keeps its text
    in.titleBox = "新";
    in.scroll = 1;
    drawPreview(target, in);
    // The empty text is what the previous draw left; a rewrite would have put the new title here.
    EXPECT_EQ(table.strLines[0], "");
}

TEST(PreviewRuler, SheetsMarkTheMiddleBetweenMarginAndPaperEdge) {
    RecordingPrinter surface;
    auto table = makeTable(1);
    auto state = drawingState();
    state.lonLeft = 567;
    state.lonPaperW = 12567;
    std::vector<std::uint32_t> colours;
    bool cleared = false;
    PreviewTarget target{surface, 9000, 3000, [&] { cleared = true; }, [&](std::uint32_t c) { colours.push_back(c); }};
    const PageLayout figures = pageFigures(20, 26);
    PreviewInput in{table, core::pageFormat(state), kUnpaged, "", "1", 0, figures};
    drawPreview(target, in);
    EXPECT_TRUE(cleared);
    // "纸张 -->|<-- 中点" at 宋体 9: 4 wide characters (4*180) and 9 narrow (9*90) = 1530;
    // x = ((12567 - 567) - 1530) / 2 = 5235
    const auto t = surface.transcriptText();
    // The scale runs from -567 to 9000 - 567 = 8433, so x = 0 lies at the left margin while the
    // width stays 9000.
    EXPECT_NE(t.find("scale -567 0 8433 3000\ny 20\nfont 宋体\nsize 9\nx 5235\nprint+ 纸张 \nprint+ -->\nprint+ |\n"
                     "print+ <--\nprint  中点\nprint \n"),
              std::string::npos)
        << t;
    // One colour for each of the five ruler pieces, then the state's text colour for the table.
    // Comparing the whole vector also rules out further colour changes.
    const std::vector<std::uint32_t> want{kBlue, kMagenta, kRed, kMagenta, kBlue, state.lonFore};
    EXPECT_EQ(colours, want);
    ASSERT_FALSE(surface.openPages.empty());
    EXPECT_EQ(surface.openPages[0].lines[0].text, "纸张 -->|<-- 中点");
    EXPECT_EQ(surface.openPages[0].lines[0].x, 5235);
}

TEST(PreviewRuler, FanfoldShowsNarrowThenWideLimitsInTwoLines) {
    RecordingPrinter surface;
    auto table = makeTable(1);
    auto state = drawingState();
    state.bolFanfold = core::kTrue;
    std::vector<std::uint32_t> colours;
    PreviewTarget target{surface, 9000, 3000, {}, [&](std::uint32_t c) { colours.push_back(c); }};
    const PageLayout figures = pageFigures(20, 26);
    PreviewInput in{table, core::pageFormat(state), kUnpaged, "", "1", 0, figures};
    drawPreview(target, in);
    const auto& lines = surface.openPages.at(0).lines;
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, kNarrowPaperRuler);
    EXPECT_EQ(lines[0].font, "仿宋_GB2312 11");
    EXPECT_EQ(lines[0].x, 0);
    EXPECT_EQ(lines[1].text, QString(kWidePaperRuler) + kWidePaperRulerTail);
    // The length of these texts decides how far the ruler lines reach, so the counts are pinned:
    // 101 characters for the narrow line and 78 + 87 = 165 for the wide one.
    EXPECT_EQ(QString(kNarrowPaperRuler).size(), 101);
    EXPECT_EQ(QString(kWidePaperRuler).size(), 78);
    EXPECT_EQ(QString(kWidePaperRulerTail).size(), 87);
    EXPECT_EQ((std::vector<std::uint32_t>{colours.begin(), colours.begin() + 2}),
              (std::vector<std::uint32_t>{kRed, kBlack}));
}

TEST(PreviewMargin, EveryLineStartsAtZeroWhichTheMarginShiftsRight) {
    RecordingPrinter surface;
    auto table = makeTable(2);
    auto state = drawingState();
    state.lonLeft = 567;
    PreviewTarget target{surface, 9000, 30000, {}, {}};
    const PageLayout figures = pageFigures(20, 26);
    PreviewInput in{table, core::pageFormat(state), kUnpaged, "T", "1", 0, figures};
    drawPreview(target, in);
    // The scale has to come first, because the positions set after it are read in its units.
    EXPECT_EQ(surface.transcript.front(), "scale -567 0 8433 30000");
    // Only table lines are checked; the title, for one, is centred and has its own x.
    for (const auto& l : surface.openPages.at(0).lines) {
        if (l.text == "r1" || l.text == "MID" || l.text == "BOTTOM") {
            EXPECT_EQ(l.x, 0) << l.text.toStdString();
        }
    }
}

// The last line drawn is the top line plus the whole line steps that fit the canvas, here 2500 /
// 250 = 10, or the bottom rule if that comes sooner.
TEST(PreviewBound, OnlyRowsWithinOneCanvasHeightAreDrawn) {
    auto count = [](int rows, int v) {
        RecordingPrinter surface;
        auto table = makeTable(rows);
        auto state = drawingState();
        PreviewTarget target{surface, 9000, 2500, {}, {}};  // body line 250 high: bound top + 10
        const PageLayout figures = pageFigures(20, 26);
        PreviewInput in{table, core::pageFormat(state), kUnpaged, "", "1", v, figures};
        drawPreview(target, in);
        return drawnAfterRuler(surface);
    };
    EXPECT_EQ(count(20, 0), "<>,<>, +,DATE,TOP,HEAD,r1-r5");
    EXPECT_EQ(count(32761, 32700), "r32695-r32705");
    // Here the bound, 32760 + 10 = 32770, lies beyond the largest 16-bit value, and the bottom
    // rule at 32767 ends the drawing first. The page count reads 0 because this state never sets
    // intPages.
    EXPECT_EQ(count(32761, 32760), "r32755-r32761,BOTTOM,  共0页  第1页      ");
}

TEST(PreviewNoTable, DrawsNothingWithoutABuiltTable) {
    RecordingPrinter surface;
    core::TableText table;
    auto state = drawingState();
    bool cleared = false;
    PreviewTarget target{surface, 9000, 3000, [&] { cleared = true; }, {}};
    const PageLayout figures = pageFigures(20, 26);
    PreviewInput in{table, core::pageFormat(state), kUnpaged, "", "1", 0, figures};
    EXPECT_FALSE(drawPreview(target, in).drawn);
    // The check for a table comes before the clearing, so a refused draw leaves the canvas as it
    // was.
    EXPECT_FALSE(cleared);
    EXPECT_TRUE(surface.transcript.empty());
}

// A canvas shows the lines that fit its height below lonTopLine; a rowless page whose bottom rule
// is the last line the canvas holds still closes with it and the page-number line.
struct CanvasCase {
    const char* name;
    double linesTall;  // the canvas height in body line steps
    const char* drawn;
};

class PreviewOfARowlessPage : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(PreviewOfARowlessPage, ClosesThePageWhenTheCanvasHoldsTheBottomRule) {
    const CanvasCase& c = GetParam();
    RecordingPrinter surface;
    auto table = makeTable(0);  // the bottom rule is line 6
    auto state = drawingState();
    state.intPages = 1;
    PageLayout figures = pageFigures(20, 26);
    // Equal steps for all kinds of line turn the canvas height into a plain line count: 6.5 lines
    // are 1950 twips.
    figures.steps = {300, 300, 300};
    PreviewTarget target{surface, 9000, c.linesTall * figures.steps.body, {}, {}};
    PreviewInput in{table, core::pageFormat(state), kTitleEachPage, "  表  ", "1", 0, figures};
    const auto result = drawPreview(target, in);
    ASSERT_TRUE(result.drawn);
    EXPECT_EQ(result.lonTopLine, 0);
    EXPECT_EQ(result.lonEndLine, 6);
    EXPECT_EQ(drawnAfterRuler(surface), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    CanvasHeights, PreviewOfARowlessPage,
    ::testing::Values(CanvasCase{"SixAndAHalfLines", 6.5, " 表 ,<>, +,DATE,TOP,HEAD,BOTTOM,  共1页  第1页      "},
                      CanvasCase{"SevenLines", 7, " 表 ,<>, +,DATE,TOP,HEAD,BOTTOM,  共1页  第1页      "},
                      // the bottom rule lies below the canvas: nothing closes what cannot be seen
                      CanvasCase{"FiveAndAHalfLines", 5.5, " 表 ,<>, +,DATE,TOP,HEAD"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
