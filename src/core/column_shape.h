#pragma once
// A column as the table shows it: how its values are placed, its width in cells and its cell
// template. The builder and the totals derive it the same way from the type template, the
// column's name and the kind of result set; a binary column's width also depends on its values,
// which the builder measures and keeps in the table (TableText::columnWidths).
#include <Velmora/core/dialect.h>
#include <Velmora/core/table_text.h>
#include <Velmora/platform/resultset.h>

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::core {

struct ColumnShape {
    enum class Placing { Boolean, LeftAligned, Fitted, RightAligned };
    Placing placing = Placing::RightAligned;
    std::string name;          // UTF-8
    std::size_t width = 0;     // W, cells
    std::string cellTemplate;  // the template of the column's data cells
    // A binary column: its values are their sizes ("(二进制 1,234 字节)"), fitted, and the column
    // is as wide as its widest value (widenToValue), at least as its template and its name.
    bool widthFromValues = false;
};

// Throws BuildError for a column wider than kMaxColumnCells.
ColumnShape columnShape(const platform::ColumnInfo& info, const Dialect& dialect);
std::vector<ColumnShape> columnShapes(const platform::ResultSet& set, const Dialect& dialect);
// The shapes as the latest build of `table` laid them out: the widths it measured for the columns
// whose width comes from their values.
std::vector<ColumnShape> builtColumnShapes(const TableText& table, const platform::ResultSet& set,
                                           const Dialect& dialect);

// Widens a column whose width comes from its values to a value of `cells` cells (even widths, at
// most kMaxColumnCells: a wider value is cut to the column).
void widenToValue(ColumnShape& shape, std::size_t cells);

inline std::size_t roundUpEven(std::size_t n) { return n + (n % 2); }

}  // namespace velmora::core
