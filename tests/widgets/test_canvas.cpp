// The canvas: a real widget drawn into its backing image, grabbed and inspected.
#include <Velmora/widgets/canvas.h>
#include <Velmora/widgets/screen_twips.h>

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <set>

using namespace velmora::output; using namespace velmora::widgets;

namespace {

// Faint antialiased edges stay above the limit and do not count. Pure red has a grey value of 87,
// so red text is ink too, and the checks for empty areas can use this test for any text colour
// used here.
bool isInk(QRgb p) { return qGray(p) < 160; }
bool isRed(QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; }

int countInk(const QImage& image, const QRect& area, bool (*test)(QRgb)) {
    int n = 0;
    // Clipping lets callers pass areas that reach past the image. If nothing is left, bottom() is
    // less than top(), the loops do not run and the count is 0.
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y))) ++n;
    return n;
}

// The grabbed picture in device-independent pixels.
QImage grabbed(Canvas& canvas) {
    QImage image = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // On a high-DPI screen the picture is brought back to the widget's size, so that tests can use
    // widget coordinates. FastTransformation picks existing pixels instead of blending them, so no
    // new colours appear.
    if (image.devicePixelRatio() != 1)
        image = image.scaled(canvas.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image;
}

TEST(Canvas, DrawsLinesWhereThePositionSays) {
    Canvas canvas;
    canvas.resize(600, 300);
    canvas.setBackColor(0xFFFFFF);
    canvas.setForeColor(0x0000FF);  // red, 0x00BBGGRR
    canvas.setFontName("宋体");
    canvas.setFontSize(12);
    // Units are twips: 15 a pixel at 96 DPI.
    ASSERT_EQ(logicalDpiX(&canvas), 96);
    // 1500 twips are 100 pixels, the corner where the expected rectangle below begins.
    canvas.setCurrentX(1500);
    canvas.setCurrentY(1500);
    canvas.print("┏━━┯━━┓");
    // Only x is set again: the first print() ended its line, which moved y down by one text height
    // and x back to 0.
    canvas.setCurrentX(1500);
    canvas.print("┃表格│12┃");
    const QImage image = grabbed(canvas);
    const double lineH = twipsToPixelsY(canvas.textHeight("田"));
    const double lineW = twipsToPixelsX(canvas.textWidth("┏━━┯━━┓"));
    const QRect drawn(100, 100, int(lineW) + 1, int(2 * lineH) + 1);
    EXPECT_GT(countInk(image, drawn, isRed), 200);
    // The empty areas keep a few pixels away from the text, such as 95 against its start at 100,
    // to leave room for glyph edges and rounding.
    EXPECT_EQ(countInk(image, QRect(0, 0, 600, 95), isInk), 0) << "nothing above the text";
    EXPECT_EQ(countInk(image, QRect(0, 0, 95, 300), isInk), 0) << "nothing left of the text";
    EXPECT_EQ(countInk(image, QRect(drawn.right() + 4, 0, 600, 300), isInk), 0) << "nothing right of the text";
    EXPECT_EQ(countInk(image, QRect(0, drawn.bottom() + 4, 600, 300), isInk), 0) << "nothing below the text";
}

TEST(Canvas, LineEndStepsDownTheTextHeightAndReturnsToZero) {
    Canvas canvas;
    canvas.resize(400, 300);
    // The scale keeps 15 twips to a pixel but starts at -567, so x = 0 is not the left edge. The
    // check after the line end thus shows that x returns to the user's zero and not to the edge.
    canvas.setScale(-567, 0, 400 * 15 - 567, 300 * 15);
    canvas.setFontName("宋体");
    canvas.setFontSize(10.5);
    const double h = canvas.textHeight("文本行高");
    canvas.setCurrentY(20);
    canvas.setCurrentX(300);
    // With false the line stays open: x moves on by the width of the text and the next print()
    // continues there.
    canvas.print("纸张 ", false);
    EXPECT_EQ(canvas.currentX(), 300 + canvas.textWidth("纸张 "));
    canvas.print(" 中点");
    EXPECT_EQ(canvas.currentX(), 0);
    EXPECT_EQ(canvas.currentY(), 20 + h);
    // An empty text still ends the line, so y goes down by another full text height.
    canvas.print("");
    EXPECT_EQ(canvas.currentY(), 20 + 2 * h);
    // A digit is exactly half as wide as a full-width character; ruled tables rely on this to keep
    // their columns in line.
    EXPECT_EQ(2 * canvas.textWidth("2"), canvas.textWidth("田"));
}

TEST(Canvas, UserCoordinatesPlaceZeroRightOfTheMargin) {
    Canvas canvas;
    canvas.resize(400, 200);
    canvas.setBackColor(0xFFFFFF);
    canvas.setFontName("宋体");
    canvas.setFontSize(12);
    // x runs from -1500 to 4500 over 400 pixels, so x = 0 lies at pixel 100.
    canvas.setScale(-1500, 0, 400 * 15 - 1500, 200 * 15);
    canvas.setCurrentX(0);
    canvas.setCurrentY(0);
    canvas.print("┃┃┃┃");
    const QImage image = grabbed(canvas);
    EXPECT_EQ(countInk(image, QRect(0, 0, 99, 200), isInk), 0);
    EXPECT_GT(countInk(image, QRect(100, 0, 100, 40), isInk), 20);
}

TEST(Canvas, DrawingPersistsUntilCleared) {
    Canvas canvas;
    canvas.resize(300, 100);
    canvas.setFontName("黑体");
    canvas.setFontSize(14);
    canvas.print("持久的内容");
    const QImage first = grabbed(canvas);
    ASSERT_GT(countInk(first, first.rect(), isInk), 50);
    // Hiding and showing again makes the widget repaint without any new print(), so the text can
    // only come from what the canvas kept.
    canvas.show();
    canvas.hide();
    canvas.show();
    QApplication::processEvents();
    EXPECT_EQ(grabbed(canvas), first) << "repainted from the backing image";
    canvas.resize(320, 120);
    const QImage larger = grabbed(canvas);
    EXPECT_EQ(larger.copy(0, 0, 300, 100), first) << "a resize keeps the drawing";
    canvas.clear();
    EXPECT_EQ(countInk(grabbed(canvas), QRect(0, 0, 320, 120), isInk), 0);
    EXPECT_EQ(canvas.currentX(), 0);
    EXPECT_EQ(canvas.currentY(), 0);
}

TEST(Canvas, BackColorErasesToTheNewColour) {
    Canvas canvas;
    canvas.resize(50, 50);
    // Printed first so that the colour change has something to erase.
    canvas.print("字");
    canvas.setBackColor(0xFF0000);  // blue
    const QImage image = grabbed(canvas);
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(49, 49), qRgb(0, 0, 255));
}

TEST(Canvas, BackingImageFollowsTheDevicePixelRatio) {
    Canvas canvas;
    canvas.resize(120, 80);
    EXPECT_EQ(canvas.image().devicePixelRatio(), canvas.devicePixelRatioF());
    EXPECT_EQ(canvas.image().width(), int(std::ceil(120 * canvas.devicePixelRatioF())));
}

TEST(Canvas, GeometryInTwipsMayLieOutsideTheParent) {
    QWidget parent;
    parent.resize(400, 300);
    Canvas canvas(&parent);
    canvas.setTwipsGeometry(-1500, 150, 9000, 6000);
    // At 15 twips a pixel, -1500 becomes -100, 150 becomes 10, and 9000 by 6000 becomes 600 by
    // 400.
    EXPECT_EQ(canvas.geometry(), QRect(-100, 10, 600, 400));
    EXPECT_EQ(canvas.twipsLeft(), -1500);
    EXPECT_EQ(canvas.twipsTop(), 150);
    EXPECT_EQ(canvas.twipsWidth(), 9000);
    EXPECT_EQ(canvas.twipsHeight(), 6000);
    // Each of these setters changes one value and leaves the other three: 3000 twips give a width
    // of 200 pixels, while the top stays at 10 and the height at 400.
    canvas.setTwipsWidth(3000);
    canvas.setTwipsLeft(0);
    EXPECT_EQ(canvas.geometry(), QRect(0, 10, 200, 400));
}

TEST(Colours, BgrValuesConvertBothWays) {
    EXPECT_EQ(colorFromBgr(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(colorFromBgr(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(colorFromBgr(0xFF00FF), QColor(255, 0, 255));
    // Red goes into the lowest byte and blue into the third: 0x12, 0x34, 0x56 give 0x563412.
    EXPECT_EQ(bgrFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(bgrFromColor(colorFromBgr(0xABCDEF)), 0xABCDEFu);
}

// Columns inked in most rows of a band: the vertical strokes of the box characters.
std::set<int> verticalStrokes(const QImage& image, int top, int bottom) {
    std::set<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        int inked = 0;
        for (int y = top; y < bottom; ++y)
            if (isInk(image.pixel(x, y))) ++inked;
        // Seven tenths of the rows are enough, so a small gap does not lose a stroke: in a band of
        // 12 rows, 8 inked ones count.
        if (inked >= (bottom - top) * 7 / 10) columns.insert(x);
    }
    return columns;
}

struct GridCase {
    const char* label;
    const char* font;
    double size;
};

class CanvasGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(CanvasGrid, BarsOfARowWithNarrowSignsMeetTheRuleJoints) {
    Canvas canvas;
    canvas.resize(700, 160);
    canvas.setBackColor(0xFFFFFF);
    canvas.setFontName(QString::fromUtf8(GetParam().font));
    canvas.setFontSize(GetParam().size);
    ASSERT_EQ(2 * canvas.textWidth("2"), canvas.textWidth("田"));
    // A row of blanks has its bars exactly where the rule has its joints (every character fills
    // its cells); the row with the narrow signs must have them there too.
    canvas.setCurrentX(150);
    canvas.print("┠──┼──┼──┼──┼──┼──┨");
    canvas.setCurrentX(150);
    canvas.print("┃    │    │    │    │    │    ┃");
    canvas.setCurrentX(150);
    canvas.print("┃ ° │ ± │ × │ · │ “ │ ” ┃");
    // Device pixels, so thin strokes stay sharp on a high-DPI screen.
    const QImage image = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int h = int(twipsToPixelsY(canvas.textHeight("田")) * image.devicePixelRatio());
    // The rule is row 0, the blanks row 1 and the signs row 2, each h device pixels high. Two
    // pixels are cut off at both ends of a band to keep out ink from the neighbouring rows.
    const auto reference = verticalStrokes(image, h + 2, 2 * h - 2);
    const auto bars = verticalStrokes(image, 2 * h + 2, 3 * h - 2);
    // The row has seven bars, and a stroke several pixels thick adds more columns. Without this
    // check two empty sets would compare equal and the test would pass on a blank picture.
    ASSERT_GE(reference.size(), 7u);
    EXPECT_EQ(bars, reference);
    // And the joints of the rule stand over them: ink in the rule's band at every bar column.
    for (int x : reference) EXPECT_GT(countInk(image, QRect(x, 2, 1, h / 2), isInk), 0) << "column " << x;
}

// The label gives each test its name, as GoogleTest takes only ASCII letters, digits and
// underscores there and the font names have none.
INSTANTIATE_TEST_SUITE_P(Fonts, CanvasGrid,
                         ::testing::Values(GridCase{"Song12", "宋体", 12}, GridCase{"Song9", "宋体", 9},
                                           GridCase{"Hei12", "黑体", 12}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
