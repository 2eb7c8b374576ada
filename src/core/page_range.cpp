/*
 * Maps page number and scroll position to the table lines to draw, using the row counts of the
 * page layout. It computes in doubles and converts once at the end, so a fractional page number is
 * rounded only there.
 */
#include <Velmora/core/page_range.h>

#include <Velmora/core/numbers.h>
#include <Velmora/core/page_layout.h>

#include <algorithm>

namespace velmora::core {

PageRange setPageRange(const PageRangeInput& in) {
    const double v = in.scroll, p = in.page;
    const double rows1 = in.lonRows1, rowsN = in.lonRowsN, last = in.intLine;
    double top = v, end = last;
    if (in.style != kUnpaged) {
        if (p == 1) {
            end = std::min(rows1 + 6, last);
        } else if (in.style == kSingleTitle) {
            top = rows1 + (p - 2) * rowsN + 6 + (v >= 3 ? v - 2 : 0);
            end = std::min(rows1 + (p - 1) * rowsN + 6, last);
        } else {
            top = (p - 1) * rows1 + 6 + (v >= 6 ? v - 5 : 0);
            end = std::min(p * rows1 + 6, last);
        }
    }
    return {toInt32(top), toInt32(end)};
}

bool isContinuationPage(int style, double page) { return page > 1 && style == kSingleTitle; }

}  // namespace velmora::core
