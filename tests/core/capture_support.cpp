/*
 * Copies a table's leading lines for comparison.
 */
#include "capture_support.h"

namespace velmora::testing {

std::vector<std::string> tableLines(const core::TableText& table, int extra) {
    // intLine is an index, so + 1 makes it a count: 4 with extra 0 gives five lines, capped at
    // those present.
    const auto end = std::min<std::size_t>(std::size_t(table.intLine + extra) + 1, table.strLines.size());
    return {table.strLines.begin(), table.strLines.begin() + std::ptrdiff_t(end)};
}

}  // namespace velmora::testing
