#pragma once
// The rows of a result read once and walked as often as asked: every value's text form back to
// back in one buffer, with an offset and a length per cell (none for null), row after row. The
// result sets that read rows into memory fill one while they read; RowStoreResultSet walks it
// and answers value() from it. A store is
// full at platform::kReadRowLimit rows, the first past what a table holds: readers stop there.
#include <Velmora/platform/resultset.h>
#include <Velmora/platform/units.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::platform {

class RowStore {
public:
    void setColumns(std::size_t columns) { columns_ = columns; }
    // Complete rows.
    std::int64_t rows() const { return rows_; }
    bool full() const { return rows_ >= kReadRowLimit; }

    // One value at a time, in column order: append its text to text(), then end it; a null
    // value ends without text. endRow() after the row's last column.
    std::string& text() { return arena_; }
    void beginValue() { start_ = arena_.size(); }
    void endValue(bool present) {
        cells_.push_back(present ? Cell{start_, std::uint32_t(arena_.size() - start_)} : Cell{start_, kNull});
    }
    void endRow() { ++rows_; }

    CellValue value(std::int64_t row, std::size_t column) const {
        const Cell& cell = cells_[std::size_t(row) * columns_ + column];
        if (cell.size == kNull) return {};
        return {false, std::string_view(arena_).substr(cell.offset, cell.size)};
    }

private:
    static constexpr std::uint32_t kNull = std::numeric_limits<std::uint32_t>::max();
    struct Cell {
        std::uint64_t offset = 0;
        std::uint32_t size = kNull;
    };

    std::string arena_;
    std::vector<Cell> cells_;
    std::size_t columns_ = 0;
    std::int64_t rows_ = 0;
    std::uint64_t start_ = 0;
};

}  // namespace velmora::platform
