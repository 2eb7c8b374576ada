/*
 * Moves font settings between the print state and the dialog. chooserPreset and labelTexts read
 * the working fields, takeBack writes a confirmed choice into them, and restoreLaunchFonts undoes
 * such changes from the saved copies. drawFontSample shows the working fields as they stand, so it
 * has to run again after either change.
 */
#include <Velmora/session/font_settings.h>

#include <Velmora/core/round_half_even.h>
#include <Velmora/core/surface.h>

#include <cmath>
#include <limits>

namespace velmora::session {

QString styleText(bool bold, bool underline) {
    if (bold && underline) return QStringLiteral("粗体,下划线");
    if (bold) return QStringLiteral("粗体");
    if (underline) return QStringLiteral("下划线");
    return QStringLiteral("正常字体");
}

// Attributes a font cannot take back are shown as off: the date line never reads as underlined,
// and the table is always "正常字体".
FontLabelTexts labelTexts(const core::打印专用& s, FontKind kind) {
    switch (kind) {
    case FontKind::Title:
        return {s.strBtName, QString::number(s.intBtSize), styleText(core::isTrue(s.bolBtBold), core::isTrue(s.bolBtUnder))};
    case FontKind::DateLine:
        return {s.strBrName, QString::number(s.intBrSize), styleText(core::isTrue(s.bolBrBold), false)};
    case FontKind::Table:
        break;
    }
    return {s.strBbName, QString::number(s.intBbSize), styleText(false, false)};
}

std::int16_t wholePoints(double points) {
    // NaN and both infinities give 0 rather than a clamped limit, as they have no whole value to
    // convert.
    if (!std::isfinite(points)) return 0;
    const double whole = core::roundHalfEven(points);
    constexpr double lo = std::numeric_limits<std::int16_t>::min();
    constexpr double hi = std::numeric_limits<std::int16_t>::max();
    // The clamp comes before the cast, because converting a double outside the 16-bit range is
    // undefined behaviour; 40000 gives 32767.
    if (whole < lo) return std::numeric_limits<std::int16_t>::min();
    if (whole > hi) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(whole);
}

int chooserFlags(FontKind kind) {
    using namespace fontflags;
    switch (kind) {
    case FontKind::Title:
        return PrinterFonts | Effects;  // 258
    case FontKind::DateLine:
        return PrinterFonts;  // 2
    case FontKind::Table:
        break;
    }
    return PrinterFonts | NoStyleSelection;  // 1048578
}

// Matches what takeBack stores for each font, so confirming an untouched preset leaves the state's
// values as they were.
FontChoice chooserPreset(const core::打印专用& s, FontKind kind) {
    switch (kind) {
    case FontKind::Title:
        return {s.strBtName, double(s.intBtSize), core::isTrue(s.bolBtBold), core::isTrue(s.bolBtUnder)};
    case FontKind::DateLine:
        return {s.strBrName, double(s.intBrSize), core::isTrue(s.bolBrBold), false};
    case FontKind::Table:
        break;
    }
    return {s.strBbName, double(s.intBbSize), false, false};
}

// Sizes are rounded on the way in, so a chosen 10.5 is stored, and shown from then on, as 10.
// Attributes the font does not keep are dropped silently from the choice.
void takeBack(core::打印专用& s, FontKind kind, const FontChoice& c) {
    switch (kind) {
    case FontKind::Title:
        s.strBtName = c.name;
        s.intBtSize = wholePoints(c.size);
        s.bolBtBold = core::toFlag(c.bold);
        s.bolBtUnder = core::toFlag(c.underline);
        return;
    case FontKind::DateLine:
        s.strBrName = c.name;
        s.intBrSize = wholePoints(c.size);
        s.bolBrBold = core::toFlag(c.bold);
        return;
    case FontKind::Table:
        s.strBbName = c.name;
        s.intBbSize = wholePoints(c.size);
        return;
    }
}

// The launch copies are only read, so restoring can be repeated.
void restoreLaunchFonts(core::打印专用& s) {
    s.strBtName = s.strBtName0;
    s.intBtSize = s.intBtSize0;
    s.bolBtBold = s.bolBtBold0;
    s.bolBtUnder = s.bolBtUnder0;
    s.strBrName = s.strBrName0;
    s.intBrSize = s.intBrSize0;
    s.bolBrBold = s.bolBrBold0;
    s.strBbName = s.strBbName0;
    s.intBbSize = s.intBbSize0;
}

// Leaves the surface in the table font with bold and underline off; the caller's font is not put
// back.
void drawFontSample(core::TextSurface& out, const core::打印专用& s) {
    out.setCurrentX(0);
    out.setCurrentY(0);

    out.setFontName(s.strBtName);
    out.setFontSize(s.intBtSize);
    out.setFontBold(core::isTrue(s.bolBtBold));
    out.setFontUnderline(core::isTrue(s.bolBtUnder));
    out.setCurrentX(kSampleTitleX);
    out.print(QString::fromUtf8(kSampleTitle));

    // The surface keeps its attributes between prints, so the title's underline has to be switched
    // off here; it then stays off for the table too.
    out.setFontUnderline(false);
    out.setFontName(s.strBrName);
    out.setFontSize(s.intBrSize);
    out.setFontBold(core::isTrue(s.bolBrBold));
    out.print(QStringLiteral(" "));
    out.print(QString::fromUtf8(kSampleDate));

    // The date line may have left bold on, and the table has no bold setting of its own to replace
    // it.
    out.setFontBold(false);
    out.setFontName(s.strBbName);
    out.setFontSize(s.intBbSize);
    for (const char* line : kSampleTable) out.print(QString::fromUtf8(line));
}

}  // namespace velmora::session
