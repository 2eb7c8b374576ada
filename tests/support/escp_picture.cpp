/*
 * Draws one parsed page of printer glyphs into an RGB image. boxArms decides each glyph's path: a
 * character with arms goes to drawBox as filled rectangles, a space is skipped, and the rest is
 * font text stretched to its box. Glyphs are painted in the order they were printed, so
 * overprinted characters lie on top of each other.
 */
#include "support/escp_picture.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace velmora::testing {

namespace {

// A box-drawing character as strokes over its whole glyph box: the printer's table characters
// reach their glyph's edges, so neighbours join exactly where their glyphs touch.
void drawBox(QPainter& painter, const QRect& box, const BoxArms& arms) {
    const auto thickness = [](int weight) { return weight == 2 ? 3 : 2; };
    const int cx = box.left() + box.width() / 2, cy = box.top() + box.height() / 2;
    const auto horizontal = [&](int x0, int x1, int w) {
        // QRect's two-point form includes its second corner, hence the -1 on both ends. A light
        // stroke covers rows cy - 1 and cy, a heavy one cy - 1 to cy + 1.
        if (w) painter.fillRect(QRect(QPoint(x0, cy - thickness(w) / 2), QPoint(x1 - 1, cy - thickness(w) / 2 + thickness(w) - 1)), Qt::black);
    };
    const auto vertical = [&](int y0, int y1, int w) {
        if (w) painter.fillRect(QRect(QPoint(cx - thickness(w) / 2, y0), QPoint(cx - thickness(w) / 2 + thickness(w) - 1, y1 - 1)), Qt::black);
    };
    // Horizontal arms run past the centre by this much to cover the vertical stroke they meet: 1
    // dot for a light one, 2 for a heavy one.
    const int reach = (thickness(std::max(arms.up, arms.down)) + 1) / 2;
    horizontal(box.left(), cx + (arms.left ? reach : 0), arms.left);
    horizontal(cx - (arms.right ? reach : 0), box.left() + box.width(), arms.right);
    // Both vertical arms include row cy, so up and down strokes meet without a break.
    vertical(box.top(), cy + 1, arms.up);
    vertical(cy, box.top() + box.height(), arms.down);
}

}  // namespace

QImage renderEscpPage(const EscpPage& page, int widthDots, int heightDots) {
    QImage image(widthDots, heightDots, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(180 / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(180 / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(200, 200, 200));  // the paper's edge
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    for (const EscpGlyph& g : page.glyphs) {
        const QRect box(g.left, g.top, g.right - g.left, g.bottom - g.top);
        const BoxArms arms = boxArms(g.c);
        if (arms.left || arms.right || arms.up || arms.down) {
            drawBox(painter, box, arms);
            continue;
        }
        if (g.c == U' ') continue;
        // The glyph's em is its box's height, stretched to the box's width.
        QFont font(QStringLiteral("AR PL UMing CN"));
        font.setPixelSize(box.height());
        font.setBold(g.bold);
        font.setKerning(false);
        const int naturalWidth = g.c > 0x80 ? box.height() : box.height() / 2;
        // Stretch is a percentage of the natural width: an 18-dot ASCII cell 24 dots high has a
        // natural width of 12 and gets 150. The clamp keeps it within the range Qt accepts.
        font.setStretch(std::clamp(int(100.0 * box.width() / std::max(naturalWidth, 1) + 0.5), 1, 4000));
        painter.setFont(font);
        const QFontMetricsF metrics(font, &image);
        // drawText positions the baseline, so the ascent is added to put the glyph's top at the
        // box's top.
        painter.drawText(QPointF(box.left(), box.top() + metrics.ascent()), QString::fromUcs4(&g.c, 1));
    }
    return image;
}

}  // namespace velmora::testing
