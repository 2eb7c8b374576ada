#pragma once
// Table text on the cell grid. The table counts every character above code 128 as two half-width
// cells and any other as one, but the fonts that line tables up draw some wide-counted characters
// half-width or proportional (° ± × · “ ” — ...). A line is therefore laid out once: runs of
// characters whose advance fills their cells exactly are drawn as one text each, and a character
// that misses its cells is drawn alone, centred in them. One cell is half the width of "田".
//
// Fonts that do not line tables up (a digit not half of "田") are drawn as plain text.
// Measuring stays on the real advances; only the drawing uses the grid.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPointF>
#include <QString>

#include <vector>

class QPainter;
class QPaintDevice;

namespace velmora::platform {

// The font a text surface draws with: kerning off, so a run's advance is the sum of its characters'.
QFont surfaceFont(const QString& name, double points, bool bold, bool underline);

struct GridRun {
    QString text;
    qreal x = 0;  // offset of the run's start from the line's start, device units
};

struct GridLine {
    std::vector<GridRun> runs;
    qreal width = 0;  // device units: cells × cell on the grid, the real advance otherwise
};

// Lays lines out in one font on one device (the printer's or the screen's resolution).
class GridLayouter {
public:
    GridLayouter(const QFont& font, const QPaintDevice* device);

    const QFont& font() const { return font_; }
    const QFontMetricsF& metrics() const { return metrics_; }
    // Whether the font lines tables up: 2 × advance("2") == advance("田").
    bool onGrid() const { return onGrid_; }
    // Half the advance of "田".
    qreal cell() const { return cell_; }

    GridLine layout(const QString& text);

private:
    qreal advance(char32_t c, const QString& text, qsizetype at, int units);

    QFont font_;
    QFontMetricsF metrics_;
    qreal cell_ = 0;
    bool onGrid_ = false;
    QHash<char32_t, qreal> advances_;
};

// Draws a laid-out line whose top-left corner is at `topLeft` (device units) in the painter's
// current pen. An underline, when the font has one, runs unbroken under the whole line.
void drawGridLine(QPainter& painter, const QPointF& topLeft, const GridLine& line, const GridLayouter& font);

}  // namespace velmora::platform
