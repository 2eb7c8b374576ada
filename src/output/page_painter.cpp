/*
 * Draws planned pages line by line on a text surface, and builds the preview page around that. For
 * the preview, the page plan picks the lines, the surface is cleared and scaled, the ruler is
 * printed, and a PagePainter then draws the lines in order. The painter carries the current font
 * from one line to the next, and that font decides how far each line steps down. Table width,
 * footer text and line steps therefore have to be set before drawing, and the body font before
 * anything is measured.
 */
#include <Velmora/output/page_painter.h>

#include <Velmora/core/cells.h>
#include <Velmora/core/numbers.h>
#include <Velmora/platform/error.h>

#include <algorithm>
#include <cmath>

namespace velmora::output {

namespace {

// Trims blanks only, as the title box's trimming does; tabs and other spaces stay.
QString trimBlanks(const QString& text) {
    // The kept text is the half-open range from b to e; a text of blanks only ends with b equal to
    // e and gives an empty string.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' ')) ++b;
    while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
    return text.mid(b, e - b);
}

// The colour callback is optional; a target without one is drawn in whatever colour its surface
// has.
void setColour(PreviewTarget& t, std::uint32_t colour) {
    if (t.setTextColour) t.setTextColour(colour);
}

void drawRuler(PreviewTarget& t, const core::Paper& paper) {
    auto& s = t.surface;
    s.setCurrentY(20);
    if (paper.fanfold) {
        setColour(t, kRed);
        s.setFontName(QStringLiteral("仿宋_GB2312"));
        s.setFontSize(11);
        s.setCurrentX(0);
        s.print(QString::fromUtf8(kNarrowPaperRuler), true);
        // The wide ruler is printed without ending the line, so its tail continues on the same
        // one.
        setColour(t, kBlack);
        s.print(QString::fromUtf8(kWidePaperRuler), false);
        s.print(QString::fromUtf8(kWidePaperRulerTail), true);
    } else {
        s.setFontName(QStringLiteral("宋体"));
        s.setFontSize(9);
        // Measured as one string but printed in coloured pieces, so the pieces joined together
        // must stay equal to kSheetRuler or the position no longer fits the text.
        const double w = s.textWidth(QString::fromUtf8(kSheetRuler));
        s.setCurrentX((double(paper.width) - paper.left - w) / 2);
        const std::pair<const char*, std::uint32_t> pieces[] = {
            {"纸张 ", kBlue}, {"-->", kMagenta}, {"|", kRed}, {"<--", kMagenta}, {" 中点", kBlue}};
        for (std::size_t i = 0; i < std::size(pieces); ++i) {
            setColour(t, pieces[i].second);
            s.print(QString::fromUtf8(pieces[i].first), i + 1 == std::size(pieces));
        }
    }
    s.print(QString(), true);
}

}  // namespace

// Control characters are dealt with before trimming, so blanks they leave at the ends go as well.
// A box of blanks gives an empty line, not two blanks.
QString titleLine(const QString& titleBox) {
    std::string box = titleBox.toStdString();
    core::blankControlCharacters(box);
    const QString t = trimBlanks(QString::fromStdString(box));
    return t.isEmpty() ? QString() : QStringLiteral(" ") + t + QStringLiteral(" ");
}

QString footerText(const QString& strIndent, int pages, const QString& page, Medium medium) {
    QString text = strIndent + QStringLiteral("共") + QString::number(pages) + QStringLiteral("页  第") + page +
                   QStringLiteral("页");
    if (medium == Medium::Screen) text += QStringLiteral("      ");
    return text;
}

// Surface and table are held by reference and must outlive the painter; the format is copied. A
// table entry changed after construction is drawn as changed, which drawPreview relies on for the
// title.
PagePainter::PagePainter(core::TextSurface& surface, const core::TableText& table, const core::PageFormat& format,
                         Medium medium)
    : s_(surface), table_(table), format_(format), medium_(medium) {}

QString PagePainter::entry(std::int32_t index) const {
    // The sign is tested before the cast, since a negative index such as kNoEntry would turn into
    // a huge unsigned one.
    if (index < 0 || std::size_t(index) >= table_.strLines.size())
        throw platform::Error(platform::ErrorCode::NoSuchTableRow, {QString::number(index)});
    return QString::fromStdString(table_.strLines[std::size_t(index)]);
}

void PagePainter::bodyFont() {
    s_.setFontName(format_.body.name);
    s_.setFontSize(format_.body.size);
    s_.setFontBold(false);
    font_ = Font::Body;
}

// Measures in whatever font is set, so bodyFont() has to come first for the width the title is
// centred over.
double PagePainter::ruleLineWidth() { return s_.textWidth(entry(5)); }

void PagePainter::titleFont() {
    s_.setFontName(format_.title.name);
    s_.setFontSize(format_.title.size);
    s_.setFontBold(format_.title.bold);
    s_.setFontUnderline(format_.title.underline);
    font_ = Font::Title;
}

void PagePainter::dateFont() {
    s_.setFontName(format_.date.name);
    s_.setFontSize(format_.date.size);
    s_.setFontBold(format_.date.bold);
    font_ = Font::Date;
}

// The step counts from the y before printing and replaces the surface's own advance: from y 1000
// with a step of 240 the next line starts at 1240. A step of zero, or no font set by the painter
// yet, leaves the surface's advance.
void PagePainter::printLine(const QString& text) {
    const double y = s_.currentY();
    s_.print(text, true);
    const double step = font_ == Font::Title  ? steps_.title
                        : font_ == Font::Date ? steps_.date
                        : font_ == Font::Body ? steps_.body
                                              : 0;
    if (step > 0) s_.setCurrentY(y + step);
}

void PagePainter::title() {
    const QString text = entry(0);
    if (medium_ == Medium::Screen) bodyFont();
    titleFont();
    // The centring counts one extra trailing blank. With a table 9000 wide and 3000 for text and
    // blank, the title starts at 3000; a title wider than the table starts left of zero.
    s_.setCurrentX((tableWidth_ - s_.textWidth(text + QLatin1Char(' '))) / 2);
    printLine(text);
    // Neither bodyFont() nor dateFont() touches the underline, so without this it would run on
    // into the lines below.
    s_.setFontUnderline(false);
    // This also leaves the date font set for the two date lines, which select it themselves only
    // on screen.
    if (medium_ == Medium::Paper) {
        dateFont();
        printLine(QString());
    }
}

// Fonts change only at some roles, and the other lines print in the font left by those before
// them. On paper the top rule brings back the body font; on screen the date line has already done
// so.
void PagePainter::draw(const PlannedLine& line) {
    const bool screen = medium_ == Medium::Screen;
    switch (line.role) {
    case LineRole::Title:
        title();
        return;
    case LineRole::DateBlank:
        if (screen) dateFont();
        printLine(entry(line.index));
        if (screen) s_.print(QStringLiteral(" "), false);
        return;
    case LineRole::DateLine:
        if (screen) dateFont();
        printLine(entry(line.index));
        if (screen) bodyFont();
        return;
    case LineRole::TopRule:
        if (!screen) bodyFont();
        printLine(entry(line.index));
        return;
    case LineRole::Footer:
        // The footer has no table entry, so it must not go through entry(), which would throw.
        printLine(footer_);
        return;
    case LineRole::HeadRow:
    case LineRole::RowRule:
    case LineRole::Row:
    case LineRole::BottomRule:
        printLine(entry(line.index));
        return;
    }
}

void PagePainter::draw(const std::vector<PlannedLine>& lines) {
    for (const PlannedLine& line : lines) draw(line);
}

PreviewResult drawPreview(PreviewTarget& t, PreviewInput& in) {
    PreviewResult out;
    auto& table = in.table;
    // Leaves before the target is cleared, so without a built table the old picture stays.
    if (!table.built()) return out;
    const core::PageFormat& f = in.format;
    auto& s = t.surface;
    const double page = core::pageBoxNumber(in.pageBox);

    const PlannedPage planned = PagePlan({in.style, in.layout.lonRows1, in.layout.lonRowsN, table.intLine}).pageAt(page, in.scroll);
    out.lonTopLine = planned.topLine;
    out.lonEndLine = planned.endLine;

    if (t.clear) t.clear();
    // Moves x 0 to the left margin: with a margin of 1000 the canvas runs from -1000 to its width
    // less 1000. The ruler and the lines position themselves in this scale, so it is set before
    // either.
    s.setScale(-double(f.paper.left), 0, t.width - f.paper.left, t.height);
    drawRuler(t, f.paper);

    // Set after the ruler, which leaves its own last colour behind.
    setColour(t, f.textColour);
    PagePainter painter(s, table, f, Medium::Screen);
    painter.setLineSteps(in.layout.steps);
    painter.bodyFont();
    out.lonTableW = core::toInt32(painter.ruleLineWidth());
    // The step the rows follow: the printer's from the layout, or the surface's own without one.
    const double hB =
        in.layout.steps.body > 0 ? in.layout.steps.body : double(core::toInt16(s.textHeight(QString::fromUtf8(core::kHeightSample))));
    painter.setTableWidth(out.lonTableW);
    painter.setFooterText(footerText(in.layout.strIndent, f.pages, in.pageBox, Medium::Screen));

    // The title is taken from the title box whenever it is drawn.
    if (planned.heading == Heading::TitleBlock && in.scroll <= 0) table.strLines[0] = titleLine(in.titleBox).toStdString();
    // Indices beyond one canvas height below lonTopLine cannot be seen and are left out, so the
    // cost does not grow with the table.
    const double bound = double(out.lonTopLine) + t.height / std::max<double>(hB, 1);
    painter.draw(planned.lines(std::int64_t(std::floor(bound))));
    out.drawn = true;
    return out;
}

}  // namespace velmora::output
