#pragma once
// A column as the table shows it: how its values are placed, its width in cells and its cell
// template. The builder and the totals derive it the same way from the type template, the
// column's name and the kind of result set.
#include <Velmora/core/dialect.h>
#include <Velmora/platform/resultset.h>

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::core {

struct ColumnShape {
    enum class Placing { Raw, Boolean, LeftAligned, Fitted, RightAligned };
    Placing placing = Placing::RightAligned;
    std::string name;          // UTF-8
    std::size_t width = 0;     // W, cells; 0 for a raw column
    std::string cellTemplate;  // the template of the column's data cells

    bool isRaw() const { return placing == Placing::Raw; }
};

// Throws BuildError for a column wider than kMaxColumnCells.
ColumnShape columnShape(const platform::ColumnInfo& info, const Dialect& dialect);
std::vector<ColumnShape> columnShapes(const platform::ResultSet& set, const Dialect& dialect);

inline std::size_t roundUpEven(std::size_t n) { return n + (n % 2); }

}  // namespace velmora::core
