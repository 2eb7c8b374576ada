#include <Velmora/output/grid_text.h>

#include <Velmora/output/twips.h>

#include <QPaintDevice>
#include <QPainterPath>
#include <QPainter>
#include <QRawFont>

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
constexpr qreal kRuleOverlapInches = 0.1 / 25.4;

qreal joinedLineStep(const QFont& font, const QPaintDevice* device, const QFontMetricsF& metrics) {
    const qreal spacing = metrics.lineSpacing();
    const qreal dpi = device ? device->logicalDpiY() : 96;
    const qreal rule = glyphInk(font, device, u'│').height() - kRuleOverlapInches * dpi;
    const qreal ideograph = metrics.tightBoundingRect(QStringLiteral("田国")).height();
    if (rule <= 0 || rule > spacing || rule < ideograph) return spacing;
    return rule;
}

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
    }
}

qreal GridLayouter::advance(char32_t c, const QString& text, qsizetype at, int units) {
    auto found = advances_.constFind(c);
    if (found != advances_.constEnd()) return *found;
    const qreal a = units == 1 ? metrics_.horizontalAdvance(text.at(at)) : metrics_.horizontalAdvance(text.mid(at, units));
    advances_.insert(c, a);
    return a;
}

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
        const qreal slot = (c > 128 ? 2 : 1) * cell_;
        const qreal a = advance(c, text, i, units);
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
    return line;
}

void drawGridLine(QPainter& painter, const QPointF& topLeft, const GridLine& line, const GridLayouter& font) {
    if (line.runs.empty()) return;
    const QFontMetricsF& fm = font.metrics();
    const qreal baseline = topLeft.y() + fm.ascent();
    const bool ownUnderline = font.font().underline() && line.runs.size() > 1;
    if (ownUnderline) {
        QFont plain = font.font();
        plain.setUnderline(false);
        painter.setFont(plain);
    } else if (painter.font() != font.font()) {
        painter.setFont(font.font());
    }
    for (const GridRun& run : line.runs) painter.drawText(QPointF(topLeft.x() + run.x, baseline), run.text);
    for (const GridBand& band : line.bands) {
        const auto [top, bottom] = font.strokeSpan(band.weight);
        painter.fillRect(QRectF(QPointF(topLeft.x() + band.x0, baseline + top), QPointF(topLeft.x() + band.x1, baseline + bottom)),
                         painter.pen().color());
    }
    if (ownUnderline) {
        const qreal thickness = std::max<qreal>(fm.lineWidth(), 1);
        const qreal y = baseline + fm.underlinePos();
        painter.fillRect(QRectF(topLeft.x(), y, line.width, thickness), painter.pen().color());
    }
}

}  // namespace velmora::output
