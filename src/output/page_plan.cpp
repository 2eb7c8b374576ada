/*
 * Works out which table lines one page shows. PagePlan gets the page's line range from
 * core::setPageRange, picks the heading and returns a PlannedPage, which expands itself into
 * heading, rule-and-row pairs and closing lines without going back to the plan. pageHolding goes
 * the other way, from a table line to its page, with its own arithmetic.
 */
#include <Velmora/output/page_plan.h>

#include <Velmora/core/page_layout.h>
#include <Velmora/core/page_range.h>

#include <algorithm>

namespace velmora::output {

std::vector<PlannedLine> rowLines(std::int32_t row) { return {{LineRole::RowRule, 5}, {LineRole::Row, row}}; }

std::vector<PlannedLine> PlannedPage::headingLines() const {
    std::vector<PlannedLine> all;
    if (heading == Heading::TitleBlock)
        all = {{LineRole::Title, 0}, {LineRole::DateBlank, 1}, {LineRole::DateLine, 2}, {LineRole::TopRule, 3},
               {LineRole::HeadRow, 4}};
    else
        all = {{LineRole::TopRule, 3}, {LineRole::HeadRow, 4}};
    // Clamped so that scrolling past the heading leaves it empty: with two heading lines, a value
    // of 5 hides 2.
    const auto hidden = std::size_t(std::clamp<std::int64_t>(hiddenHeadingLines, 0, std::int64_t(all.size())));
    return {all.begin() + std::ptrdiff_t(hidden), all.end()};
}

std::vector<PlannedLine> PlannedPage::closingLines() const {
    return {{LineRole::BottomRule, bottomRule}, {LineRole::Footer, kNoEntry}};
}

std::vector<PlannedLine> PlannedPage::lines(std::int64_t lastIndex) const {
    std::vector<PlannedLine> out = headingLines();
    const std::int64_t lastRow = std::min<std::int64_t>(std::int64_t(endLine) - 1, lastIndex);
    for (std::int64_t i = firstRow; i <= lastRow; ++i) {
        const auto row = output::rowLines(std::int32_t(i));
        out.insert(out.end(), row.begin(), row.end());
    }
    // A page without rows still closes when firstRow equals endLine; when firstRow lies beyond
    // endLine, it gets no closing lines.
    if (firstRow <= endLine && endLine <= lastIndex) {
        const auto closing = closingLines();
        out.insert(out.end(), closing.begin(), closing.end());
    }
    return out;
}

PagePlan::PagePlan(const PlanFigures& figures) : f_(figures) {}

PlannedPage PagePlan::page(int n) const { return pageAt(n, 0); }

PlannedPage PagePlan::pageAt(double page, int scroll) const {
    const core::PageRange range = core::setPageRange({f_.style, page, scroll, f_.lonRows1, f_.lonRowsN, f_.intLine});
    PlannedPage out;
    out.bottomRule = f_.intLine;
    out.hiddenHeadingLines = std::max(scroll, 0);
    out.topLine = range.lonTopLine;
    out.endLine = range.lonEndLine;
    if (core::isContinuationPage(f_.style, page)) {
        out.heading = Heading::HeadRows;
        // Nothing lies above line 0 (a fractional page number can put the range before the table).
        out.firstRow = std::max(range.lonTopLine, 0);
    } else {
        out.firstRow = std::max(range.lonTopLine, 6);
    }
    return out;
}

int PagePlan::pageHolding(std::int32_t index) const {
    if (f_.style == core::kUnpaged || index < 6) return 1;
    if (f_.style == core::kSingleTitle) {
        // With lonRows1 = 40 and lonRowsN = 50, index 45 gives -1 (page 1), 46 gives 0 (page 2)
        // and 96 gives 50 (page 3). Negatives need their own case because -1 / 50 truncates to 0,
        // which would mean page 2.
        const std::int64_t later = std::int64_t(index) - f_.lonRows1 - 6;
        return later < 0 ? 1 : int(2 + later / f_.lonRowsN);
    }
    return int(1 + (std::int64_t(index) - 6) / f_.lonRows1);
}

}  // namespace velmora::output
