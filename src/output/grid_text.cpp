#include <Velmora/output/grid_text.h>

#include <Velmora/output/twips.h>
#include <Velmora/platform/character_cells.h>

#include <QPaintDevice>
#include <QPainterPath>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <optional>

namespace velmora::output {

QFont surfaceFont(const QString& name, double points, bool bold, bool underline) {
    QFont font(name);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    font.setKerning(false);
    return font;
}

namespace {

// Exact outline of the font's own glyph for `c` at the device's resolution, relative to its origin
// on the baseline (no fallback font stands in); empty when the font lacks it.
QRectF glyphInk(const QFont& font, const QPaintDevice* device, char16_t c) {
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || !raw.supportsCharacter(QChar(c))) return {};
    if (device) raw.setPixelSize(DeviceUnits{double(device->logicalDpiY())}.fromPoints(font.pointSizeF()));
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(c)));
    if (glyphs.size() != 1 || glyphs.front() == 0) return {};
    return raw.pathForGlyph(glyphs.front()).boundingRect();
}

std::pair<qreal, qreal> verticalSpan(const QRectF& ink) {
    if (ink.isEmpty()) return {0, 0};
    return {ink.top(), ink.bottom()};
}

// Rasterisers snap glyph edges to their pixel grid, so rules that merely touch can show a hairline
// gap; consecutive rules overlap by 0.1 mm, which no eye sees on paper.
constexpr qreal kRuleOverlapInches = 0.1 / platform::kMillimetresPerInch;

qreal joinedLineStep(const QFont& font, const QPaintDevice* device, const QFontMetricsF& metrics) {
    const qreal spacing = metrics.lineSpacing();
    const qreal dpi = device ? device->logicalDpiY() : platform::kStandardDpi;
    const qreal rule = glyphInk(font, device, u'│').height() - kRuleOverlapInches * dpi;
    const qreal ideograph = metrics.tightBoundingRect(QStringLiteral("田国")).height();
    if (rule <= 0 || rule > spacing || rule < ideograph) return spacing;
    return rule;
}

// Characters a shaper maps to their own glyph with nothing else to do when the font's tables
// leave that glyph alone: no control, format, combining or default-ignorable character, nothing
// that reorders (all are left to right or neutral) and nothing outside the plain blocks a table
// holds (ASCII, Latin-1, punctuation, arrows and mathematical signs, box drawing, shapes, CJK
// punctuation, kana, ideographs, full-width forms). U+2044 turns the fraction features on.
bool plainCharacter(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return true;
    if (c >= 0xA0 && c <= 0xFF) return c != 0xAD;
    if (c >= 0x2010 && c <= 0x2027) return true;
    if (c >= 0x2030 && c <= 0x205E) return c != 0x2044;
    if (c >= 0x2190 && c <= 0x22FF) return true;
    if (c >= 0x2460 && c <= 0x25FF) return true;
    if (c >= 0x3000 && c <= 0x30FF) return !(c >= 0x302A && c <= 0x302F) && c != 0x3099 && c != 0x309A;
    if (c >= 0x3400 && c <= 0x4DBF) return true;
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
    if (c >= 0xFF01 && c <= 0xFF60) return true;
    return c >= 0xFFE0 && c <= 0xFFE6;
}

// The face text in `font` is drawn with on `device`: the one shaping picks for a character the
// font has.
QRawFont drawingFace(const QFont& font, const QPaintDevice* device) {
    QTextLayout layout(QStringLiteral("田"), font, const_cast<QPaintDevice*>(device));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != 1) return {};
    return runs.front().rawFont();
}

constexpr std::size_t kRecentLines = 8;

}  // namespace

GridLayouter::GridLayouter(const QFont& font, const QPaintDevice* device)
    : font_(font), metrics_(font, device) {
    const qreal ideograph = metrics_.horizontalAdvance(QStringLiteral("田"));
    cell_ = ideograph / 2;
    onGrid_ = ideograph > 0 && 2 * metrics_.horizontalAdvance(QLatin1Char('2')) == ideograph;
    lineStep_ = joinedLineStep(font_, device, metrics_);
    if (onGrid_) {
        lightSpan_ = verticalSpan(glyphInk(font_, device, u'─'));
        heavySpan_ = verticalSpan(glyphInk(font_, device, u'━'));
        // Bold and underlined text (a title) stays with the painter's own text drawing, which
        // embolden and underline it.
        if (!font_.bold() && !font_.underline()) {
            face_ = drawingFace(font_, device);
            coverage_ = ShapingCoverage::of(face_);
            if (!coverage_.known()) face_ = QRawFont();
        }
    }
    recent_.reserve(kRecentLines);
}

GridLayouter::Slot& GridLayouter::slotFor(char32_t c) {
    const std::size_t mask = chars_.size() - 1;
    std::size_t i = (std::size_t(c) * 0x9E3779B1u) & mask;
    while (chars_[i].used && chars_[i].c != c) i = (i + 1) & mask;
    return chars_[i];
}

const GridLayouter::CharInfo& GridLayouter::info(char32_t c, const QString& text, qsizetype at, int units) {
    Slot* found = &slotFor(c);
    if (found->used) return found->info;
    if (2 * (charCount_ + 1) > chars_.size()) {
        std::vector<Slot> old(chars_.size() * 2);
        old.swap(chars_);
        for (const Slot& s : old)
            if (s.used) slotFor(s.c) = s;
        found = &slotFor(c);
    }
    ++charCount_;
    found->used = true;
    found->c = c;
    CharInfo* slot = &found->info;
    const QString one = text.mid(at, units);
    slot->advance = units == 1 ? metrics_.horizontalAdvance(text.at(at)) : metrics_.horizontalAdvance(one);
    if (face_.isValid() && units == 1 && plainCharacter(c)) {
        const QList<quint32> glyphs = face_.glyphIndexesForString(one);
        if (glyphs.size() == 1 && glyphs.front() != 0 && !coverage_.touches(glyphs.front())) {
            // The advance shaping gives the character, in the 1/64 units glyphs are placed in.
            slot->glyph = {glyphs.front(), std::int32_t(std::lround(metrics_.horizontalAdvance(one) * 64))};
            slot->direct = true;
            slot->pairStart = coverage_.startsPair(glyphs.front());
        }
    }
    return *slot;
}

GridLine GridLayouter::layout(const QString& text) {
    for (std::size_t i = 0; i < recent_.size(); ++i) {
        if (recent_[i].first.size() != text.size() || recent_[i].first != text) continue;
        std::rotate(recent_.begin(), recent_.begin() + std::ptrdiff_t(i), recent_.begin() + std::ptrdiff_t(i) + 1);
        return recent_.front().second;
    }
    GridLine line = layOut(text);
    if (recent_.size() == kRecentLines) recent_.pop_back();
    recent_.insert(recent_.begin(), {text, line});
    return line;
}

GridLine GridLayouter::layOut(const QString& text) {
    GridLine line;
    if (text.isEmpty()) return line;
    if (!onGrid_) {
        line.width = metrics_.horizontalAdvance(text);
        line.runs.push_back({text, 0});
        return line;
    }
    bool direct = face_.isValid();
    bool pairStart = false;  // the last glyph begins a ligature
    if (direct) line.glyphs.reserve(std::size_t(text.size()));
    // A run grows while every character fills its cells; it is cut where one does not.
    qsizetype runStart = 0;
    qreal runX = 0;
    qreal x = 0;  // grid position of the next character
    const qsizetype n = text.size();
    auto closeRun = [&](qsizetype end) {
        if (end > runStart) line.runs.push_back({text.mid(runStart, end - runStart), runX});
    };
    // The horizontal stroke being joined: where it starts, its weight and how many characters
    // it crosses. A stroke within one character has no border to bridge and is left to the glyph.
    struct OpenBand {
        qreal x0;
        Weight weight;
        int chars;
    };
    std::optional<OpenBand> band;
    auto closeBand = [&](qreal x1) {
        if (band && band->chars > 1) {
            const auto span = strokeSpan(band->weight);
            if (span.second > span.first) line.bands.push_back({band->x0, x1, band->weight});
        }
        band.reset();
    };
    for (qsizetype i = 0; i < n;) {
        char32_t c = text.at(i).unicode();
        int units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            units = 2;
        }
        const qreal slot = platform::cellsOfCharacter(c) * cell_;
        const CharInfo& ch = info(c, text, i, units);
        const qreal a = ch.advance;
        if (direct) {
            if (!ch.direct || (pairStart && coverage_.touchesPair(line.glyphs.back().index, ch.glyph.index))) {
                direct = false;
            } else {
                line.glyphs.push_back(ch.glyph);
                pairStart = ch.pairStart;
            }
        }
        const HorizontalArms arms = a == slot ? horizontalArms(c) : HorizontalArms{};
        if (band && arms.left == band->weight) {
            ++band->chars;
            if (arms.right != band->weight) closeBand(x + slot / 2);
        } else {
            closeBand(x);
        }
        if (!band && arms.right != Weight::None) band = OpenBand{x + slot / 2, arms.right, 1};
        if (a != slot) {
            closeRun(i);
            line.runs.push_back({text.mid(i, units), x + (slot - a) / 2});
            runStart = i + units;
            runX = x + slot;
        }
        x += slot;
        i += units;
    }
    closeRun(n);
    closeBand(x);
    line.width = x;
    if (!direct) line.glyphs.clear();
    return line;
}

namespace {

// Whether a PDF writer prints `fixed` (1/64 units) exactly: it writes nine significant digits
// and cuts the rest, so a glyph placed there lands exactly where it lands when it begins a text
// item of its own, as it may when the line is drawn as text.
bool printsExactly(std::int32_t fixed) {
    std::uint32_t v = std::uint32_t(fixed < 0 ? -std::int64_t(fixed) : fixed);
    const std::uint32_t whole = v >> 6, sixtyFourths = v & 63;
    int needed = 0;  // decimals of sixtyFourths / 64
    for (std::uint32_t f = sixtyFourths; f != 0 && needed < 6; f = (f * 10) & 63) ++needed;
    int digits = 0;
    for (std::uint32_t w = whole; w != 0; w /= 10) ++digits;
    return needed <= (digits == 0 ? 9 : 9 - digits);
}

}  // namespace

bool GridLayouter::placeGlyphs(const QPointF& topLeft, const GridLine& line, bool exactOnly) const {
    // Where the painter's text drawing puts each glyph: the run's start and the baseline cut to
    // 1/64 units, then the shaped advances added up.
    const auto fixed = [](qreal v) { return std::int32_t(v * 64); };
    const std::int32_t y = fixed(topLeft.y() + metrics_.ascent());
    runGlyphs_.clear();
    runPositions_.clear();
    std::size_t g = 0;
    for (const GridRun& run : line.runs) {
        std::int32_t x = fixed(topLeft.x() + run.x);
        for (qsizetype k = 0; k < run.text.size() && g < line.glyphs.size(); ++k, ++g) {
            if (exactOnly && !printsExactly(x)) return false;
            runGlyphs_.push_back(line.glyphs[g].index);
            runPositions_.emplace_back(x / 64.0, y / 64.0);
            x += line.glyphs[g].advance;
        }
    }
    run_.setRawFont(face_);
    run_.setRawData(runGlyphs_.data(), runPositions_.data(), int(runGlyphs_.size()));
    return true;
}

const QGlyphRun& GridLayouter::glyphRun(const QPointF& topLeft, const GridLine& line) const {
    placeGlyphs(topLeft, line, false);
    return run_;
}

namespace {

// The runs as text in the font, underlined as one line when the font is underlined and the line
// was cut into several runs (the caller draws that underline).
void drawRuns(QPainter& painter, qreal baseline, const QPointF& topLeft, const GridLine& line, const GridLayouter& font) {
    if (font.font().underline() && line.runs.size() > 1) {
        QFont plain = font.font();
        plain.setUnderline(false);
        painter.setFont(plain);
    } else if (painter.font() != font.font()) {
        painter.setFont(font.font());
    }
    for (const GridRun& run : line.runs) painter.drawText(QPointF(topLeft.x() + run.x, baseline), run.text);
}

}  // namespace

void drawGridText(QPainter& painter, const QPointF& topLeft, const GridLine& line, const GridLayouter& font) {
    if (line.runs.empty()) return;
    const QFontMetricsF& fm = font.metrics();
    const qreal baseline = topLeft.y() + fm.ascent();
    // On a PDF page a glyph run is one text item, its glyphs placed relative to each other; the
    // text it stands for may be several (one a script or a run), each placed on its own, written
    // with nine significant digits. The two agree exactly when every glyph's place prints exactly.
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    if (!line.glyphs.empty() && font.face().isValid() && font.placeGlyphs(topLeft, line, pdf)) {
        painter.drawGlyphRun(QPointF(0, 0), font.glyphRun());
    } else {
        drawRuns(painter, baseline, topLeft, line, font);
    }
}

void appendGridStrokes(std::vector<QRectF>& strokes, const QPointF& topLeft, const GridLine& line, const GridLayouter& font) {
    if (line.runs.empty()) return;
    const QFontMetricsF& fm = font.metrics();
    const qreal baseline = topLeft.y() + fm.ascent();
    for (const GridBand& band : line.bands) {
        const auto [top, bottom] = font.strokeSpan(band.weight);
        strokes.emplace_back(QPointF(topLeft.x() + band.x0, baseline + top), QPointF(topLeft.x() + band.x1, baseline + bottom));
    }
    if (font.font().underline() && line.runs.size() > 1) {
        const qreal thickness = std::max<qreal>(fm.lineWidth(), 1);
        strokes.emplace_back(topLeft.x(), baseline + fm.underlinePos(), line.width, thickness);
    }
}

void drawGridLine(QPainter& painter, const QPointF& topLeft, const GridLine& line, const GridLayouter& font) {
    drawGridText(painter, topLeft, line, font);
    std::vector<QRectF> strokes;
    appendGridStrokes(strokes, topLeft, line, font);
    for (const QRectF& stroke : strokes) painter.fillRect(stroke, painter.pen().color());
}

}  // namespace velmora::output
