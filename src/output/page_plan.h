#pragma once
// PagePlan: which table lines each page holds, decided once for the preview and the print job.
// A page is a heading (the title block, or the top rule and header row of a continuation page),
// its data rows each under the rule line, then the bottom rule and the page-number line. The plan
// is plain data; the page painter turns it into drawing.
#include <Velmora/velmora_output_export.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace velmora::output {

// What a planned line is; the painter picks font and position by it.
enum class LineRole {
    Title,       // entry 0, in the title font, centred over the table
    DateBlank,   // entry 1, in the date font
    DateLine,    // entry 2, in the date font
    TopRule,     // entry 3
    HeadRow,     // entry 4
    RowRule,     // entry 5, above every data row
    Row,         // a data row (a totals row too)
    BottomRule,  // entry intLine
    Footer,      // the page-number line, made by whoever draws the page
};

inline constexpr std::int32_t kNoEntry = -1;

struct PlannedLine {
    LineRole role = LineRole::Row;
    std::int32_t index = kNoEntry;  // the entry of strLines; kNoEntry for the footer
    bool operator==(const PlannedLine&) const = default;
};

enum class Heading {
    TitleBlock,  // title, blank line, date line, top rule, header row
    HeadRows,    // top rule and header row: the later pages of the single-title style
};

struct VELMORA_OUTPUT_EXPORT PlannedPage {
    Heading heading = Heading::TitleBlock;
    int hiddenHeadingLines = 0;  // leading heading lines left out (a preview scrolled down)
    std::int32_t topLine = 6;    // first table line the page may draw (lonTopLine, before any heading)
    std::int32_t firstRow = 6;   // first data row on the page
    std::int32_t endLine = 6;    // the rows end before it; the bottom rule and footer close the page here
    std::int32_t bottomRule = 6;  // index of the bottom rule (intLine)

    std::vector<PlannedLine> headingLines() const;
    std::vector<PlannedLine> closingLines() const;
    // The whole page. Indices after `lastIndex` are left out: rows beyond it, and the closing
    // lines when endLine lies beyond it (a preview shows only what its canvas can hold).
    std::vector<PlannedLine> lines(std::int64_t lastIndex = std::numeric_limits<std::int64_t>::max()) const;
};

// The rule line and the row of one data row.
VELMORA_OUTPUT_EXPORT std::vector<PlannedLine> rowLines(std::int32_t row);

// The layout figures the plan is computed from.
struct PlanFigures {
    int style = 0;               // 0 unpaged, 1 single title, 2 title on every page
    std::int32_t lonRows1 = 0;   // rows on the first page (style 2: on every page)
    std::int32_t lonRowsN = 0;   // rows on each later page of style 1
    std::int16_t intLine = 0;    // index of the bottom rule
};

class VELMORA_OUTPUT_EXPORT PagePlan {
public:
    explicit PagePlan(const PlanFigures& figures);

    // Page n, counting from 1. A page past the end holds no rows.
    PlannedPage page(int n) const;
    // The page as a page box and a scroll position select it: the box's number may be fractional
    // or outside the table (the page arithmetic then gives what it gives), and the scroll position
    // v hides the first v heading lines and moves the first row down past the heading.
    PlannedPage pageAt(double page, int scroll) const;
    // The page whose rows reach table line `index` when the lines are counted off page by page:
    // for the bottom rule, the last page, or the empty page after a last page that is exactly full.
    // Needs rows per page of at least 1 in a paged style.
    int pageHolding(std::int32_t index) const;

    const PlanFigures& figures() const { return f_; }

private:
    PlanFigures f_;
};

}  // namespace velmora::output
