/*
 * Turns measured line heights and paper size into rows per page, a page count and settings for the
 * paging controls. computeLayout first sets the horizontal bar, then selects and measures the
 * title, date and body fonts in turn, taking the title and date space off the paper height. The
 * rows that remain decide whether the paper fits, and only then are pages and the vertical bar
 * worked out. applyPrintRange carries the page count back into the shared record.
 */
#include <Velmora/core/page_layout.h>

#include <Velmora/core/cells.h>
#include <Velmora/core/print_state.h>
#include <Velmora/core/numbers.h>

#include <cmath>
#include <limits>

namespace velmora::core {

namespace {
constexpr int kMaxScroll = std::numeric_limits<std::int16_t>::max();

// The line step of the current font, unrounded, and rounded into `rounded`.
double measure(TextSurface& printer, std::int16_t& rounded) {
    const double step = printer.textHeight(kHeightSample);
    rounded = toInt16(step);
    return step;
}
}  // namespace

ScrollSetup horizontalScroll(std::int32_t lonPaperW, std::int32_t windowWidth) {
    ScrollSetup bar;
    const std::int32_t room = canvasRoom(windowWidth);
    // A room of 10000 hides the bar for paper 10099 wide; at 10100 it shows, with maximum 100 and
    // steps 1 and 10.
    if (double(room) + 99 >= double(lonPaperW)) {
        bar.visible = false;
        return bar;
    }
    bar.maximum = clampInt(roundHalfEven(double(lonPaperW) - room), 0, kMaxScroll);
    bar.smallStep = std::max(1, int(roundHalfEven(bar.maximum / 100.0)));
    bar.largeStep = std::max(1, int(roundHalfEven(bar.maximum / 10.0)));
    return bar;
}

int verticalLargeStep(std::int32_t lonRows1) {
    return clampInt(roundHalfEven(lonRows1 / 5.0), 1, kMaxScroll);
}

QString pagesCaption(int pages) { return QStringLiteral("页/共%1页").arg(pages, 2); }

QString pageNumberIndent(const std::string& ruleLine) {
    const auto cells = 2 * std::int64_t(core::charCount(ruleLine));
    if (cells <= 15) return QStringLiteral("  ");
    return QString(qsizetype(cells - 15), QLatin1Char(' '));
}

// With n = 45, lonRows1 = 20 and lonRowsN = 25, the single-title style needs 1 + 25/25 = 2 pages,
// and titles on each page need 45/20 rounded up, 3. The last division relies on lonRows1 being at
// least 1, which computeLayout ensures by returning early.
std::int16_t pageCount(int style, std::int32_t n, std::int32_t lonRows1, std::int32_t lonRowsN) {
    if (style == kUnpaged) return 1;
    if (style == kSingleTitle) {
        if (n - lonRows1 <= 0) return 1;
        // lonRowsN >= lonRows1 >= 1 whenever the first page fits (its paper height is the larger).
        return toInt16(1 + std::ceil(double(n - lonRows1) / std::max(lonRowsN, 1)));
    }
    return toInt16(std::ceil(double(n) / lonRows1));
}

PageLayout computeLayout(TextSurface& printer, const PageFormat& f, const LayoutInput& in) {
    PageLayout out;
    out.hScroll = horizontalScroll(f.paper.width, in.windowWidth);

    double usable = f.paper.height;
    printer.setFontName(f.title.name);
    printer.setFontSize(f.title.size);
    printer.setFontBold(f.title.bold);
    printer.setFontUnderline(f.title.underline);
    out.steps.title = measure(printer, out.hT);
    usable -= out.hT;
    printer.setFontUnderline(false);

    printer.setFontName(f.date.name);
    printer.setFontSize(f.date.size);
    printer.setFontBold(f.date.bold);
    out.steps.date = measure(printer, out.hD);
    usable -= 3.0 * out.hD;

    printer.setFontName(f.body.name);
    printer.setFontSize(f.body.size);
    printer.setFontBold(false);
    out.steps.body = measure(printer, out.hB);
    out.lonUsableH = toInt32(usable);

    // A zero height would divide by zero; no row fits such a font.
    const double hB = out.hB;
    // Each row takes two body line steps, and 2200 twips are held back: usable 12200 with hB 200
    // gives 10000 / 200 / 2 = 25 rows. Floor drops a partial row, and a usable height under 2200
    // goes negative and counts as not fitting.
    out.lonRows1 = hB > 0 ? toInt32(std::floor((usable - 2200) / hB / 2)) : 0;
    out.lonRowsN = hB > 0 ? toInt32(std::floor((double(f.paper.height) - 2200 + 240) / hB / 2)) : 0;
    if (out.lonRows1 < 1) return out;
    out.fits = true;

    // Table rows start at index 6 and end before the bottom rule at intLine, so intLine 46 means
    // 40 rows.
    const std::int32_t n = std::int32_t(in.intLine) - 6;
    out.intPages = pageCount(in.style, n, out.lonRows1, out.lonRowsN);
    out.upDown2Maximum = out.intPages;

    // Lines count from 0, so lonRows1 + 5 is the index of the last row on a full first page.
    const double vMax = in.style == kUnpaged ? double(in.intLine) : double(out.lonRows1) + 5;
    out.vScroll.maximum = clampInt(vMax, 0, kMaxScroll);
    out.vScroll.smallStep = 1;
    out.vScroll.largeStep = verticalLargeStep(out.lonRows1);

    out.pagesCaption = pagesCaption(out.intPages);
    out.strIndent = pageNumberIndent(in.ruleLine);
    return out;
}

// Pass only a layout whose fits is true; otherwise intPages is still 0 and the range would run
// from 1 to 0.
void applyPrintRange(打印专用& s, const PageLayout& layout) {
    s.intPages = layout.intPages;
    s.intFromPage = 1;
    s.intCopies = 1;
    s.intToPage = layout.intPages;
}

}  // namespace velmora::core
