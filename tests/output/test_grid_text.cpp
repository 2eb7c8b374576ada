// Text on the cell grid: characters the table counts as two cells but the font draws narrower
// must not push the rest of the row off the rule's joints.
#include "support/pdf_readback.h"
#include <Velmora/output/fonts.h>
#include <Velmora/output/grid_text.h>
#include <Velmora/output/qt_printer.h>

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace velmora::output;

namespace {

// Code 128 itself counts as one cell. "°" is code 176 and so takes two, whatever width the font
// draws it at.
int cellsOf(char32_t c) { return c > 128 ? 2 : 1; }

// The x of every character of a laid-out line that lies on the grid, keyed by its cell offset:
// runs are split into their characters with the cell widths (each character of a run fills its
// cells exactly, which the layout guarantees).
std::map<int, qreal> gridPositions(const GridLine& line, qreal cell, const QString& text, char32_t wanted) {
    std::map<int, qreal> found;
    // Cell offset of each run start, found by matching runs against the text in order.
    int offset = 0;
    // Counts UTF-16 units of the text while offset counts cells, so the two drift apart after the
    // first wide character.
    qsizetype at = 0;
    for (const GridRun& run : line.runs) {
        // Text units that do not start the current run are passed over, but their cells still
        // count, so later keys stay true. This needs the runs in text order, each one a literal
        // piece of the text.
        while (text.mid(at, run.text.size()) != run.text) {
            offset += cellsOf(text.at(at).unicode());
            ++at;
        }
        qreal x = run.x;
        for (QChar ch : run.text) {
            // The key is the cell where the character begins, so it is stored before offset moves
            // on. The x is relative to the line's own start, and callers add topLeft.
            if (ch.unicode() == wanted) found[offset] = x;
            x += cellsOf(ch.unicode()) * cell;
            offset += cellsOf(ch.unicode());
            ++at;
        }
    }
    return found;
}

// Both lines fill 38 cells. A joint follows the 2-cell edge and two 2-cell dashes, at cell 6; in
// the row the edge, blank, "°" and blank also make 2 + 1 + 2 + 1 = 6. The remaining four repeat
// every 6 cells.
const QString kRule = QStringLiteral("┠──┼──┼──┼──┼──┼──┨");
const QString kRow = QStringLiteral("┃ ° │ ± │ × │ · │ “ │ ” ┃");

struct FontCase {
    // Becomes part of the test's name, so it must stay plain letters and digits; the font name
    // itself may be Chinese.
    const char* label;
    const char* name;
};

class GridRowUnderRule : public ::testing::TestWithParam<FontCase> {};

TEST_P(GridRowUnderRule, BarsStandOnTheRuleJointsInTheRecordedDrawing) {
    QtPrinter printer;
    printer.setFontName(QString::fromUtf8(GetParam().name));
    printer.setFontSize(10.5);
    printer.print(kRule);
    printer.print(kRow);
    const auto& lines = printer.openPages().at(0).lines;
    ASSERT_EQ(lines.size(), 2u);
    const GridLayouter& font = *lines[0].font;
    ASSERT_TRUE(font.onGrid());
    EXPECT_EQ(lines[0].line.runs.size(), 1u) << "a rule is one run";
    EXPECT_GT(lines[1].line.runs.size(), 1u) << "the row's narrow characters are cut out and centred";
    const auto joints = gridPositions(lines[0].line, font.cell(), kRule, U'┼');
    const auto bars = gridPositions(lines[1].line, font.cell(), kRow, U'│');
    ASSERT_EQ(joints.size(), 5u);
    ASSERT_EQ(bars.size(), 5u);
    for (auto [offset, x] : joints) {
        ASSERT_TRUE(bars.count(offset)) << "no bar at cell " << offset;
        // Compared without a tolerance: a bar must have exactly its joint's x once each line's own
        // left edge is added.
        EXPECT_EQ(bars.at(offset) + lines[1].topLeft.x(), x + lines[0].topLeft.x()) << "cell " << offset;
    }
    EXPECT_EQ(lines[0].line.width, lines[1].line.width);
    // Measuring keeps the real advances.
    EXPECT_NE(printer.textWidth(kRow), printer.textWidth(kRule));
    printer.killDoc();
}

TEST_P(GridRowUnderRule, BarsStandOnTheRuleJointsInThePdf) {
    QTemporaryDir dir;
    const QString out = dir.filePath("grid.pdf");
    // Declared outside the printer's block because the checks after it need the cell width.
    double cellPoints = 0;
    {
        QtPrinter printer;
        printer.setPdfOutput(out);
        printer.setFontName(QString::fromUtf8(GetParam().name));
        printer.setFontSize(10.5);
        printer.setCurrentX(300);
        printer.print(kRule);
        // Set again so that the row starts at the same x as the rule; the checks below measure
        // every bar from the rule's left edge.
        printer.setCurrentX(300);
        printer.print(kRow);
        // The cell is in device units; times 72 over the resolution it becomes points, the unit of
        // the positions read back from the PDF.
        cellPoints = printer.openPages().at(0).lines.at(0).font->cell() * 72 / printer.resolution();
        printer.endDoc();
    }
    const auto words = velmora::testing::pdfWords(out);
    ASSERT_GE(words.size(), 2u);
    const auto& rule = words.front();
    ASSERT_EQ(rule.text, kRule);
    // The rule has no blanks and reads back as one word, while the row's blanks split it, so
    // everything after the first word belongs to the row.
    std::vector<velmora::testing::PdfWord> row(words.begin() + 1, words.end());
    ASSERT_EQ(row.front().text, QStringLiteral("┃"));
    EXPECT_NEAR(row.front().xMin, rule.xMin, 0.01);
    EXPECT_NEAR(row.back().xMax, rule.xMax, 0.01);
    // Bars at cells 6, 12, 18, 24, 30 from the line start, where the rule has its joints.
    int expectedCell = 6;
    int bars = 0;
    for (const auto& w : row) {
        if (w.text != QStringLiteral("│")) continue;
        EXPECT_NEAR(w.xMin - rule.xMin, expectedCell * cellPoints, 0.01) << "bar " << bars;
        expectedCell += 6;
        ++bars;
    }
    // Without this count, a row whose bars were not found would pass the loop unchecked.
    EXPECT_EQ(bars, 5);
}

INSTANTIATE_TEST_SUITE_P(Fonts, GridRowUnderRule,
                         ::testing::Values(FontCase{"Song", "宋体"}, FontCase{"Hei", "黑体"}, FontCase{"Kai", "楷体_GB2312"}),
                         [](const auto& info) { return std::string(info.param.label); });

class GridLayoutTest : public ::testing::Test {
protected:
    GridLayoutTest() {
        // Must come before a test asks for a font by a Chinese name, since the name reaches an
        // installed family through the substitution set here.
        ensureFonts();
        device.setOutputFormat(QPrinter::PdfFormat);
    }
    QPrinter device{QPrinter::HighResolution};
};

TEST_F(GridLayoutTest, NarrowCharacterIsCentredInItsCells) {
    GridLayouter layouter(surfaceFont("宋体", 10.5, false, false), &device);
    ASSERT_TRUE(layouter.onGrid());
    const qreal cell = layouter.cell();
    const qreal degree = layouter.metrics().horizontalAdvance(QStringLiteral("°"));
    // The case depends on this: a "°" that filled both cells would give no reason to cut the line.
    ASSERT_LT(degree, 2 * cell) << "UMing draws ° half-width";
    const GridLine line = layouter.layout(QStringLiteral("25°C"));
    ASSERT_EQ(line.runs.size(), 3u);
    EXPECT_EQ(line.runs[0].text, QStringLiteral("25"));
    EXPECT_EQ(line.runs[0].x, 0);
    EXPECT_EQ(line.runs[1].text, QStringLiteral("°"));
    // Two digits come first, then half of the space left over. For a "°" one cell wide that is 2 +
    // 0.5 = 2.5 cells, and "C" still starts at cell 4.
    EXPECT_EQ(line.runs[1].x, 2 * cell + (2 * cell - degree) / 2);
    EXPECT_EQ(line.runs[2].text, QStringLiteral("C"));
    EXPECT_EQ(line.runs[2].x, 4 * cell);
    EXPECT_EQ(line.width, 5 * cell);
}

// Each character here already advances by exactly its cells, so nothing is cut out and the grid
// width equals the measured one.
TEST_F(GridLayoutTest, ALineThatFitsIsOneRun) {
    GridLayouter layouter(surfaceFont("宋体", 9, false, false), &device);
    const QString text = QStringLiteral("┃商品名称  │ 12.50┃");
    const GridLine line = layouter.layout(text);
    ASSERT_EQ(line.runs.size(), 1u);
    EXPECT_EQ(line.runs[0].text, text);
    EXPECT_EQ(line.width, layouter.metrics().horizontalAdvance(text));
}

// On a grid font the "°" could be cut out and centred; off the grid the line stays whole and its
// width is the plain advance.
TEST_F(GridLayoutTest, FontsThatDoNotLineUpDrawPlainText) {
    GridLayouter layouter(surfaceFont("DejaVu Sans", 10, false, false), &device);
    EXPECT_FALSE(layouter.onGrid());
    const GridLine line = layouter.layout(QStringLiteral("Title °"));
    ASSERT_EQ(line.runs.size(), 1u);
    EXPECT_EQ(line.width, layouter.metrics().horizontalAdvance(QStringLiteral("Title °")));
}

TEST_F(GridLayoutTest, CharacterOutsideTheBasicPlaneTakesTwoCells) {
    GridLayouter layouter(surfaceFont("宋体", 10, false, false), &device);
    const GridLine line = layouter.layout(QStringLiteral("a𠀀b"));
    // The middle character is two UTF-16 units but one character: 1 + 2 + 1 = 4 cells. Counting
    // each unit as wide would give 6.
    EXPECT_EQ(line.width, 4 * layouter.cell());
    ASSERT_FALSE(line.runs.empty());
    // Holds however the line was cut: the last run must end at the line's right edge.
    EXPECT_EQ(line.runs.back().x + layouter.metrics().horizontalAdvance(line.runs.back().text), 4 * layouter.cell());
}

TEST_F(GridLayoutTest, UnderlineRunsUnbrokenUnderACutLine) {
    QImage image(600, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    GridLayouter layouter(surfaceFont("宋体", 24, false, true), &image);
    const GridLine line = layouter.layout(QStringLiteral("10×20×30"));
    // An uncut line would have no gaps between runs for the underline to bridge.
    ASSERT_GT(line.runs.size(), 1u);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        drawGridLine(p, QPointF(0, 0), line, layouter);
    }
    // The line is drawn with its top at 0, so the baseline lies at the ascent and the underline
    // that much further down.
    const int y = int(layouter.metrics().ascent() + layouter.metrics().underlinePos());
    int inked = 0;
    // Two pixel rows are looked at because rounding may put the stroke on either one.
    for (int x = 0; x < int(line.width); ++x)
        if (qGray(image.pixel(x, y)) < 128 || qGray(image.pixel(x, y + 1)) < 128) ++inked;
    // Leaves two columns for the ends of the stroke.
    EXPECT_GE(inked, int(line.width) - 2);
}

}  // namespace
