// The text surface on a QImage, without any widget: table lines drawn in the mapped Chinese fonts
// at a fixed DPI and pixel ratio, then read back pixel by pixel in logical pixels.
#include <Velmora/output/image_surface.h>
#include <Velmora/output/twips.h>

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using namespace velmora::output;

namespace {

bool isInk(QRgb p) { return qGray(p) < 160; }
bool isRed(QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; }

// The surface's picture in logical pixels: a 2× image is scaled down so that positions compare
// with the twips converted at the surface's DPI.
QImage logical(const ImageSurface& surface) {
    QImage image = surface.image().convertToFormat(QImage::Format_RGB32);
    if (image.devicePixelRatio() != 1)
        image = image.scaled(surface.logicalSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1);
    return image;
}

// The smallest rectangle holding every pixel of `area` that passes `test`; empty when none does.
QRect inkBounds(const QImage& image, const QRect& area, bool (*test)(QRgb)) {
    QRect bounds;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int countPixels(const QImage& image, const QRect& area, bool (*test)(QRgb)) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(image.pixel(x, y))) ++n;
    return n;
}

struct Resolution {
    double dpi;
    qreal ratio;
};

std::ostream& operator<<(std::ostream& os, const Resolution& r) {
    return os << r.dpi << " dpi at ratio " << r.ratio;
}

class ImageSurfaceAt : public ::testing::TestWithParam<Resolution> {};

// Three lines of a ruled table, the first at 1500, 1500 twips: the heavy rule on top starts at the
// position and runs the width the surface measures; the text sits in its cells, drawn at the
// surface's DPI (12 pt is 12/72 inch tall, whatever the pixel ratio).
TEST_P(ImageSurfaceAt, TableLinesLandWhereTheTwipsPositionSays) {
    const Resolution res = GetParam();
    const DeviceUnits units{res.dpi};
    ImageSurface surface(QSize(int(units.fromTwips(9000)), int(units.fromTwips(4500))), res.dpi, res.dpi,
                         res.ratio);
    ASSERT_EQ(surface.image().devicePixelRatio(), res.ratio);
    ASSERT_EQ(surface.image().width(), int(std::ceil(surface.logicalSize().width() * res.ratio)));
    surface.setTextColour(0x0000FF);  // red, 0x00BBGGRR
    surface.setFontName("宋体");
    surface.setFontSize(12);

    surface.setCurrentX(1500);
    surface.setCurrentY(1500);
    surface.print("┏━━━━━━┓");
    const double lineTwips = surface.textHeight("田");
    const double widthTwips = surface.textWidth("┏━━━━━━┓");
    surface.setCurrentX(1500);
    surface.print("┃", false);
    surface.print("  表格      ", false);
    surface.print("┃");
    surface.setCurrentX(1500);
    surface.print("┗━━━━━━┛");
    EXPECT_DOUBLE_EQ(surface.currentY(), 1500 + 3 * lineTwips);

    const QImage image = logical(surface);
    const double x0 = units.fromTwips(1500), y0 = units.fromTwips(1500);
    const double x1 = units.fromTwips(1500 + widthTwips), y1 = units.fromTwips(1500 + 3 * lineTwips);
    const QRect all = inkBounds(image, image.rect(), isInk);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_NEAR(all.left(), x0 + units.fromTwips(widthTwips / 16), 2)
        << "the corner's stroke in the middle of its cell";
    EXPECT_NEAR(all.right() + 1, x1 - units.fromTwips(widthTwips / 16), 2);
    EXPECT_GE(all.top(), y0 - 1) << "nothing above the first line";
    EXPECT_LE(all.bottom() + 1, y1 + 1) << "nothing below the third line";
    EXPECT_GE(countPixels(image, image.rect(), isRed), 0.98 * countPixels(image, image.rect(), isInk))
        << "the ink is in the text colour";

    // The top rule: one band across its line, from the corner's middle to the other corner's.
    const QRect top =
        inkBounds(image, QRect(0, int(y0), image.width(), int(units.fromTwips(lineTwips) * 0.6)), isInk);
    EXPECT_GE(top.width(), (x1 - x0) * 7 / 8 - 2);

    // "表格" fills cells 5 to 8 of the middle line; its ink is about as tall as the font's em.
    const double cell = units.fromTwips(widthTwips / 16);
    const QRect middle(int(x0 + 2 * cell) + 1, int(y0 + units.fromTwips(lineTwips)) + 1, int(12 * cell) - 2,
                       int(units.fromTwips(lineTwips)) - 2);
    const QRect text = inkBounds(image, middle, isInk);
    ASSERT_FALSE(text.isEmpty()) << "the text is drawn in its cells";
    EXPECT_GE(text.left(), x0 + 4 * cell - 1);
    EXPECT_LE(text.right() + 1, x0 + 8 * cell + 1);
    const double em = units.fromPoints(12);
    EXPECT_GT(text.height(), 0.7 * em);
    EXPECT_LE(text.height(), 1.05 * em);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ImageSurfaceAt,
                         ::testing::Values(Resolution{96, 1}, Resolution{96, 2}, Resolution{144, 1},
                                           Resolution{144, 2}),
                         [](const auto& info) {
                             return "Dpi" + std::to_string(int(info.param.dpi)) + "_Ratio" +
                                    std::to_string(int(info.param.ratio));
                         });

TEST(ImageSurface, SizedInTwipsAtItsDpi) {
    ImageSurface at96(9000, 4500);
    EXPECT_EQ(at96.logicalSize(), QSize(600, 300));
    EXPECT_EQ(at96.widthTwips(), 9000);
    EXPECT_EQ(at96.heightTwips(), 4500);
    ImageSurface at144(9000, 4500, 144);
    EXPECT_EQ(at144.image().size(), QSize(900, 450));
    EXPECT_NEAR(at144.image().dotsPerMeterX() * 0.0254, 144, 0.05);
    ImageSurface tiny(1, 1);
    EXPECT_EQ(tiny.image().size(), QSize(1, 1)) << "at least one pixel each way";
}

// A resize keeps the drawing at the top-left corner, at the new pixel ratio too, and gives the
// new parts the background.
TEST(ImageSurface, ResizeKeepsTheDrawing) {
    ImageSurface surface(QSize(300, 100), 96, 96);
    surface.setBackColour(0xE0FFFF);  // light yellow
    surface.setFontName("黑体");
    surface.setFontSize(14);
    surface.print("┃持久的内容┃");
    const QImage first = logical(surface);
    ASSERT_GT(countPixels(first, first.rect(), isInk), 50);

    surface.resize(QSize(400, 160));
    QImage larger = logical(surface);
    EXPECT_EQ(larger.copy(0, 0, 300, 100), first);
    EXPECT_EQ(larger.pixel(399, 159), qRgb(0xFF, 0xFF, 0xE0));
    EXPECT_EQ(countPixels(larger, QRect(300, 0, 100, 160), isInk) +
                  countPixels(larger, QRect(0, 100, 400, 60), isInk),
              0);

    surface.resize(QSize(400, 160), 2);
    ASSERT_EQ(surface.image().size(), QSize(800, 320));
    const QImage sharper = logical(surface);
    EXPECT_EQ(inkBounds(sharper, sharper.rect(), isInk), inkBounds(first, first.rect(), isInk));
}

// User coordinates span the image: after a resize the same coordinates land on the same fraction
// of the new size.
TEST(ImageSurface, UserCoordinatesFollowTheResize) {
    ImageSurface surface(QSize(600, 300), 96, 96);
    surface.setFontName("宋体");
    surface.setFontSize(9);
    surface.setScale(0, 0, 100, 100);
    surface.resize(QSize(300, 200));
    surface.setCurrentX(50);
    surface.setCurrentY(50);
    surface.print("┃┃");
    const QImage image = logical(surface);
    const QRect ink = inkBounds(image, image.rect(), isInk);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 150);
    EXPECT_LE(ink.left(), 150 + surface.textWidth("┃") * 3);
    EXPECT_GE(ink.top(), 99);
    EXPECT_LE(ink.top(), 104);
    EXPECT_EQ(surface.lastDrawn().topLeft(), QPointF(150, 100));
}

// Changing the background erases the drawing to the new colour and sends the position home; what
// is printed next lands on the new colour.
TEST(ImageSurface, BackColourChangeErases) {
    ImageSurface surface(QSize(200, 80), 96, 96, 2);
    surface.setFontName("宋体");
    surface.setFontSize(12);
    surface.setCurrentX(300);
    surface.setCurrentY(300);
    surface.print("┏━┯━┓字");
    ASSERT_GT(countPixels(logical(surface), QRect(0, 0, 200, 80), isInk), 20);

    surface.setBackColour(0xFF0000);  // blue
    EXPECT_EQ(surface.backColour(), 0xFF0000u);
    EXPECT_EQ(surface.currentX(), 0);
    EXPECT_EQ(surface.currentY(), 0);
    const QImage raw = surface.image().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(countPixels(raw, raw.rect(), [](QRgb p) { return p != qRgb(0, 0, 255); }), 0);

    surface.setTextColour(0xFFFFFF);
    surface.print("字");
    const QImage after = surface.image().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(countPixels(after, QRect(0, 0, 40, 40), [](QRgb p) { return qGray(p) > 200; }), 40)
        << "device pixels";
    EXPECT_EQ(after.pixel(399, 159), qRgb(0, 0, 255));
}

}  // namespace

namespace {
// The darkest pixel row's mean grey over `span` within rows top..bottom.
int darkestRowGrey(const QImage& image, int left, int right, int top, int bottom) {
    int best = 255;
    for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom); ++y) {
        long sum = 0;
        for (int x = left; x <= right; ++x) sum += qGray(image.pixel(x, y));
        best = std::min(best, int(sum / (right - left + 1)));
    }
    return best;
}
}  // namespace

// Lines a fraction of a pixel apart (the printer's line step is rarely whole screen pixels): every
// horizontal rule is drawn alike, on one pixel row, instead of some rules spread grey over two.
TEST(ImageSurface, RulesAtFractionalStepsLookAlike) {
    ImageSurface surface(QSize(400, 300), 96, 96);
    surface.setFontName("宋体");
    surface.setFontSize(10);
    const double step = 194.34;  // twips: 12.956 pixels at 96 DPI
    for (int i = 0; i < 16; ++i) {
        surface.setCurrentX(150);
        surface.setCurrentY(150 + i * step);
        surface.print("├──────┤");
    }
    const QImage image = surface.image().convertToFormat(QImage::Format_RGB32);
    const DeviceUnits units{96};
    const int left = int(units.fromTwips(150 + surface.textWidth("├─"))),
              right = int(units.fromTwips(150 + surface.textWidth("├─────")));
    int lightest = 0, darkest = 255;
    for (int i = 0; i < 16; ++i) {
        const int top = int(units.fromTwips(150 + i * step)),
                  bottom = int(units.fromTwips(150 + (i + 1) * step)) - 1;
        const int grey = darkestRowGrey(image, left, right, top, bottom);
        lightest = std::max(lightest, grey);
        darkest = std::min(darkest, grey);
    }
    EXPECT_LT(darkest, 160) << "the rules are drawn";
    EXPECT_LE(lightest - darkest, 12) << "some rules are spread over two pixel rows";
}
