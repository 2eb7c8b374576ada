/*
 * Paints a page of parsed printer text into an image, to show where each run lands on the paper.
 * Positions and sizes arrive in dots of 1/180 inch and are multiplied by one scale factor. Each
 * run gets a font stretched to the printer's cells, and its characters are then placed one by one
 * at computed positions, so the font's own advances do not matter. Box-drawing characters bypass
 * the font and are filled as rectangles from a table of strokes.
 */
#include "support/escp_picture.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <map>

namespace velmora::testing {

namespace {
constexpr double kDotsPerInch = 180;
constexpr int kGlyphDots = 24;

// The strokes of a box-drawing character from its cell's centre: 0 none, 1 light, 2 heavy.
struct Arms {
    int left, right, up, down;
};
const std::map<char32_t, Arms>& boxArms() {
    static const std::map<char32_t, Arms> arms = {
        {U'─', {1, 1, 0, 0}}, {U'━', {2, 2, 0, 0}}, {U'│', {0, 0, 1, 1}}, {U'┃', {0, 0, 2, 2}}, {U'┌', {0, 1, 0, 1}},
        {U'┐', {1, 0, 0, 1}}, {U'└', {0, 1, 1, 0}}, {U'┘', {1, 0, 1, 0}}, {U'├', {0, 1, 1, 1}}, {U'┤', {1, 0, 1, 1}},
        {U'┬', {1, 1, 0, 1}}, {U'┴', {1, 1, 1, 0}}, {U'┼', {1, 1, 1, 1}}, {U'┏', {0, 2, 0, 2}}, {U'┓', {2, 0, 0, 2}},
        {U'┗', {0, 2, 2, 0}}, {U'┛', {2, 0, 2, 0}}, {U'┯', {2, 2, 0, 1}}, {U'┷', {2, 2, 1, 0}}, {U'┠', {0, 1, 2, 2}},
        {U'┨', {1, 0, 2, 2}}, {U'┳', {2, 2, 0, 2}}, {U'┻', {2, 2, 2, 0}}, {U'┣', {0, 2, 2, 2}}, {U'┫', {2, 0, 2, 2}},
        {U'╋', {2, 2, 2, 2}}, {U'┿', {2, 2, 1, 1}}, {U'╂', {1, 1, 2, 2}}};
    return arms;
}

// A box-drawing character as strokes over its whole cell, `box` in pixels: the printer's table
// characters reach the cell's edges so that neighbours join.
void drawBox(QPainter& painter, const QRectF& box, const Arms& arms, double dot) {
    // `dot` is the size of a printer dot in pixels. Light strokes are 1.5 dots and heavy ones 3,
    // but at least one pixel: at 90 dpi a dot is 0.5 pixels, so a light stroke of 0.75 is raised
    // to 1.
    const auto thickness = [&](int weight) { return std::max(1.0, (weight == 2 ? 3.0 : 1.5) * dot); };
    const QPointF c = box.center();
    const auto horizontal = [&](double x0, double x1, int w) {
        if (w) painter.fillRect(QRectF(QPointF(x0, c.y() - thickness(w) / 2), QPointF(x1, c.y() + thickness(w) / 2)), Qt::black);
    };
    const auto vertical = [&](double y0, double y1, int w) {
        if (w) painter.fillRect(QRectF(QPointF(c.x() - thickness(w) / 2, y0), QPointF(c.x() + thickness(w) / 2, y1)), Qt::black);
    };
    // Horizontal strokes run past the centre by half the vertical stroke's thickness. Without this
    // a corner such as ┏ would have a notch on its outside, since the vertical stroke starts at
    // the centre line.
    const double reach = thickness(std::max(arms.up, arms.down)) / 2;
    horizontal(box.left(), c.x() + (arms.left ? reach : 0), arms.left);
    horizontal(c.x() - (arms.right ? reach : 0), box.right(), arms.right);
    vertical(box.top(), c.y(), arms.up);
    vertical(c.y(), box.bottom(), arms.down);
}
}  // namespace

QImage renderEscpPage(const EscpPage& page, int widthDots, int heightDots, int cellDots, double dpi) {
    // At 90 dpi the scale is 0.5, so paper 1440 dots wide becomes 720 pixels; adding 0.5 before
    // the cast rounds to the nearest pixel.
    const double scale = dpi / kDotsPerInch;
    QImage image(int(widthDots * scale + 0.5), int(heightDots * scale + 0.5), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(200, 200, 200));  // the paper's edge
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    for (const EscpText& run : page.texts) {
        const int height = run.doubleHeight ? 2 : 1;
        const int width = run.doubleWidth ? 2 : 1;
        // The glyph's em is the printer's character height; stretched so that a full-width
        // character fills its two cells, as the printer's table characters join.
        QFont font(QStringLiteral("AR PL UMing CN"));
        font.setPixelSize(int(kGlyphDots * height * scale + 0.5));
        font.setBold(run.bold);
        font.setUnderline(run.underline);
        font.setKerning(false);
        // The stretch is the width of two cells as a percentage of the em. With 12-dot cells it is
        // 100 * 24 / 24 = 100; double width alone gives 200, and double height alone gives 50,
        // because the em has doubled while the cells have not.
        font.setStretch(int(100.0 * 2 * cellDots * width / (kGlyphDots * height) + 0.5));
        painter.setFont(font);
        const QFontMetricsF metrics(font, &image);
        // drawText() takes the baseline while a run stores its top edge, so the ascent is added.
        const double baseline = run.top * scale + metrics.ascent();
        double x = run.x * scale;
        for (const char32_t c : run.text.toUcs4()) {
            // Characters beyond ASCII take two cells. Positions stay fractional, so rounding
            // errors do not add up along a run.
            const double advance = (c > 128 ? 2 : 1) * cellDots * width * scale;
            const auto box = boxArms().find(c);
            if (box != boxArms().end())
                drawBox(painter, QRectF(x, run.top * scale, advance, kGlyphDots * height * scale), box->second, scale);
            else
                painter.drawText(QPointF(x, baseline), QString::fromUcs4(&c, 1));
            x += advance;
        }
    }
    return image;
}

}  // namespace velmora::testing
