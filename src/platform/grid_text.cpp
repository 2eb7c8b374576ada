/*
 * Lays a line of text out as positioned runs and paints them. A GridLayouter measures its font
 * once for the cell size, then layout walks the text, compares each character's advance with its
 * cells and cuts runs where they differ. drawGridLine places those runs with the metrics of the
 * layouter it is given, which must therefore be the one that made the line.
 */
#include "platform/grid_text.h"

#include <QPainter>

namespace velmora::platform {

QFont surfaceFont(const QString& name, double points, bool bold, bool underline) {
    QFont font(name);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setKerning(false);
    return font;
}

GridLayouter::GridLayouter(const QFont& font, const QPaintDevice* device)
    : font_(font), metrics_(font, device) {
    // With "田" 24 units wide a cell is 12, and the font is on the grid if "2" is exactly 12. The
    // test for more than 0 keeps out a font that reports no width.
    const qreal ideograph = metrics_.horizontalAdvance(QStringLiteral("田"));
    cell_ = ideograph / 2;
    onGrid_ = ideograph > 0 && 2 * metrics_.horizontalAdvance(QLatin1Char('2')) == ideograph;
}

// Remembers advances by code point. Entries stay valid because font and device are fixed for the
// layouter's life.
qreal GridLayouter::advance(char32_t c, const QString& text, qsizetype at, int units) {
    auto found = advances_.constFind(c);
    if (found != advances_.constEnd()) return *found;
    // A surrogate pair is one character in two units, so it has to be measured as a string.
    const qreal a = units == 1 ? metrics_.horizontalAdvance(text.at(at)) : metrics_.horizontalAdvance(text.mid(at, units));
    advances_.insert(c, a);
    return a;
}

// Example with a cell of 12: "A°B" with advances 12, 10 and 12 gives "A" at 0, "°" at 12 + (24 -
// 10) / 2 = 19 and "B" at 36, with a width of 48.
GridLine GridLayouter::layout(const QString& text) {
    GridLine line;
    if (text.isEmpty()) return line;
    if (!onGrid_) {
        line.width = metrics_.horizontalAdvance(text);
        line.runs.push_back({text, 0});
        return line;
    }
    // A run grows while every character fills its cells; it is cut where one does not.
    qsizetype runStart = 0;
    qreal runX = 0;
    qreal x = 0;  // grid position of the next character
    const qsizetype n = text.size();
    auto closeRun = [&](qsizetype end) {
        // Two misfits in a row leave nothing between them, and no empty run is stored.
        if (end > runStart) line.runs.push_back({text.mid(runStart, end - runStart), runX});
    };
    for (qsizetype i = 0; i < n;) {
        char32_t c = text.at(i).unicode();
        int units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        const qreal slot = (c > 128 ? 2 : 1) * cell_;
        const qreal a = advance(c, text, i, units);
        // Even a small difference counts, since it would add up along a run and push later
        // characters off their cells.
        if (a != slot) {
            closeRun(i);
            // For a character wider than its cells the offset is negative, so it sticks out
            // equally on both sides.
            line.runs.push_back({text.mid(i, units), x + (slot - a) / 2});
            runStart = i + units;
            runX = x + slot;
        }
        x += slot;
        i += units;
    }
    closeRun(n);
    line.width = x;
    return line;
}

void drawGridLine(QPainter& painter, const QPointF& topLeft, const GridLine& line, const GridLayouter& font) {
    if (line.runs.empty()) return;
    const QFontMetricsF& fm = font.metrics();
    // drawText takes the baseline, not the top, of the text.
    const qreal baseline = topLeft.y() + fm.ascent();
    // With several runs the font's own underline would break around centred characters, so it is
    // switched off and one bar is drawn instead.
    const bool ownUnderline = font.font().underline() && line.runs.size() > 1;
    if (ownUnderline) {
        QFont plain = font.font();
        plain.setUnderline(false);
        painter.setFont(plain);
    } else if (painter.font() != font.font()) {
        // The comparison also restores the underlined font after an earlier line left the plain
        // one set.
        painter.setFont(font.font());
    }
    for (const GridRun& run : line.runs) painter.drawText(QPointF(topLeft.x() + run.x, baseline), run.text);
    if (ownUnderline) {
        const qreal thickness = std::max<qreal>(fm.lineWidth(), 1);
        const qreal y = baseline + fm.underlinePos();
        painter.fillRect(QRectF(topLeft.x(), y, line.width, thickness), painter.pen().color());
    }
}

}  // namespace velmora::platform
