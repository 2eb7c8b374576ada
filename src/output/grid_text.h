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
// Most lines are drawn without shaping them: when every character of a line is one the font's
// layout tables leave alone (see shaping_coverage.h), the line also records the glyph and the
// advance shaping gives each character, and is drawn as one glyph run at exactly the positions
// the shaped text would take. Other lines (and bold or underlined fonts) are drawn as text.
// Repeated lines (the rule under every row, the heading) are laid out once.
//
// A rule written as box-drawing characters is also drawn as one filled band over the joined
// horizontal strokes: glyphs that merely touch at their cell borders show hairline breaks once a
// rasteriser snaps them to its pixels. Lines step down by the height of the font's own vertical rule glyph "│" rather than by its line
// spacing, so that the vertical rules of consecutive table lines join into one stroke on paper.
#include <Velmora/velmora_output_export.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QString>

#include <Velmora/output/box_arms.h>
#include <Velmora/output/shaping_coverage.h>

#include <array>
#include <cstdint>
#include <memory>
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

// A character's glyph in the font's own face and the advance shaping gives it, 1/64 device units.
struct GridGlyph {
    std::uint32_t index = 0;
    std::int32_t advance = 0;
    bool operator==(const GridGlyph&) const = default;
};

struct GridLine {
    std::vector<GridRun> runs;
    std::vector<GridBand> bands;
    qreal width = 0;  // device units: cells × cell on the grid, the real advance otherwise
    // One glyph for each character of the runs, in order, when the line is drawn without shaping;
    // empty when it is drawn as text.
    std::vector<GridGlyph> glyphs;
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

    // The line laid out; the last few distinct lines are kept and handed out again.
    GridLine layout(const QString& text);
    // The face lines with glyphs are drawn in; invalid when every line is drawn as text.
    const QRawFont& face() const { return face_; }
    // The glyph run a line with glyphs is drawn as, its glyphs placed for a line whose top-left
    // corner is at `topLeft`, to be drawn at (0, 0). Valid until the next call.
    const QGlyphRun& glyphRun(const QPointF& topLeft, const GridLine& line) const;
    // Places the glyphs of `line` for glyphRun(); with `exactOnly`, fails (and places nothing
    // usable) when a glyph's place is not one a PDF writer prints exactly.
    bool placeGlyphs(const QPointF& topLeft, const GridLine& line, bool exactOnly) const;
    // The run placeGlyphs() placed last.
    const QGlyphRun& glyphRun() const { return run_; }

private:
    struct CharInfo {
        qreal advance = 0;    // what the grid measures the character with
        GridGlyph glyph;      // the shaped glyph, when `direct`
        bool direct = false;     // drawn as a glyph without shaping
        bool pairStart = false;  // begins a ligature: the next glyph decides
    };
    struct Slot;
    const CharInfo& info(char32_t c, const QString& text, qsizetype at, int units);
    Slot& slotFor(char32_t c);
    GridLine layOut(const QString& text);

    QFont font_;
    QFontMetricsF metrics_;
    qreal cell_ = 0;
    qreal lineStep_ = 0;
    std::pair<qreal, qreal> lightSpan_{0, 0};
    std::pair<qreal, qreal> heavySpan_{0, 0};
    bool onGrid_ = false;
    QRawFont face_;
    ShapingCoverage coverage_;
    // Every character met so far, in an open-addressing table (a power of two large, never more
    // than half full): looked up once per character of every line laid out.
    struct Slot {
        char32_t c = 0;
        bool used = false;
        CharInfo info;
    };
    std::vector<Slot> chars_ = std::vector<Slot>(256);
    std::size_t charCount_ = 0;
    // The most recently used distinct lines, most recent first.
    std::vector<std::pair<QString, GridLine>> recent_;
    mutable QGlyphRun run_;
    mutable std::vector<std::uint32_t> runGlyphs_;
    mutable std::vector<QPointF> runPositions_;
};

// Draws a laid-out line whose top-left corner is at `topLeft` (device units) in the painter's
// current pen. An underline, when the font has one, runs unbroken under the whole line.
VELMORA_OUTPUT_EXPORT void drawGridLine(QPainter& painter, const QPointF& topLeft, const GridLine& line, const GridLayouter& font);

// The same in two halves, for a page of many lines: the text of each line, then the strokes that
// join the rules' arms across their cells, as rectangles for one fill in the pen's colour (black
// over black: the page looks the same in either order, and a PDF page says the fill once).
VELMORA_OUTPUT_EXPORT void drawGridText(QPainter& painter, const QPointF& topLeft, const GridLine& line, const GridLayouter& font);
VELMORA_OUTPUT_EXPORT void appendGridStrokes(std::vector<QRectF>& strokes, const QPointF& topLeft, const GridLine& line,
                                             const GridLayouter& font);

}  // namespace velmora::output
