#pragma once
// Table text on the cell grid. The table counts every character above code 128 as two half-width
// cells and any other as one, but the fonts that line tables up draw some wide-counted characters
// half-width or proportional (° ± × · “ ” — ...). A line is therefore laid out once: runs of
// characters whose advance fills their cells exactly are drawn as one text each, and a character
// that misses its cells is drawn alone, centred in them. One cell is half the width of "田".
//
// Fonts that do not line tables up (a digit not half of "田") are drawn as plain text.
// Measuring stays on the real advances; only the drawing uses the grid.
//
// A rule written as box-drawing characters is also drawn as one filled band over the joined
// horizontal strokes: glyphs that merely touch at their cell borders show hairline breaks once a
// rasteriser snaps them to its pixels. Lines step down by the height of the font's own vertical rule glyph "│" rather than by its line
// spacing, so that the vertical rules of consecutive table lines join into one stroke on paper.
#include <Velmora/velmora_output_export.h>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPointF>
#include <QString>

#include <Velmora/output/box_arms.h>

#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

namespace velmora::output {

// The font a text surface draws with: kerning off, so a run's advance is the sum of its characters'.
VELMORA_OUTPUT_EXPORT QFont surfaceFont(const QString& name, double points, bool bold, bool underline);

struct GridRun {
    QString text;
    qreal x = 0;  // offset of the run's start from the line's start, device units
};

// A joined horizontal stroke from x0 to x1 (offsets from the line's start, device units).
struct GridBand {
    qreal x0 = 0;
    qreal x1 = 0;
    Weight weight = Weight::Light;
};

struct GridLine {
    std::vector<GridRun> runs;
    std::vector<GridBand> bands;
    qreal width = 0;  // device units: cells × cell on the grid, the real advance otherwise
};

// Lays lines out in one font on one device (the printer's or the screen's resolution).
class VELMORA_OUTPUT_EXPORT GridLayouter {
public:
    GridLayouter(const QFont& font, const QPaintDevice* device);

    const QFont& font() const { return font_; }
    const QFontMetricsF& metrics() const { return metrics_; }
    // Whether the font lines tables up: 2 × advance("2") == advance("田").
    bool onGrid() const { return onGrid_; }
    // Half the advance of "田".
    qreal cell() const { return cell_; }
    // Distance from one line's top to the next one's, device units: the ink height of "│" when the
    // font carries that glyph itself, it is no taller than the line spacing and no shorter than the
    // font's ideographs; the line spacing otherwise.
    qreal lineStep() const { return lineStep_; }
    // Top and bottom of the font's own "─" (light) or "━" (heavy) stroke relative to the baseline,
    // device units; an empty span when the font lacks the glyph.
    std::pair<qreal, qreal> strokeSpan(Weight weight) const {
        return weight == Weight::Heavy ? heavySpan_ : lightSpan_;
    }

    GridLine layout(const QString& text);

private:
    qreal advance(char32_t c, const QString& text, qsizetype at, int units);

    QFont font_;
    QFontMetricsF metrics_;
    qreal cell_ = 0;
    qreal lineStep_ = 0;
    std::pair<qreal, qreal> lightSpan_{0, 0};
    std::pair<qreal, qreal> heavySpan_{0, 0};
    bool onGrid_ = false;
    QHash<char32_t, qreal> advances_;
};

// Draws a laid-out line whose top-left corner is at `topLeft` (device units) in the painter's
// current pen. An underline, when the font has one, runs unbroken under the whole line.
VELMORA_OUTPUT_EXPORT void drawGridLine(QPainter& painter, const QPointF& topLeft, const GridLine& line, const GridLayouter& font);

}  // namespace velmora::output
