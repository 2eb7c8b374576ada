/*
 * Column and Columns keep a plain pointer to their result set and forward calls to it, so a Column
 * reads whichever row is current at the time of the call and must not outlive the set. The static
 * helpers give the shared refusals one wording.
 */
#include <Velmora/platform/resultset.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/units.h>

#include <cstdint>
#include <string>

namespace velmora::platform {

ResultSet::~ResultSet() = default;

QString Column::Name() const { return set_->columnInfo(index_).name; }
std::int16_t Column::Type() const { return set_->columnInfo(index_).type; }
std::int32_t Column::Size() const { return set_->columnInfo(index_).size; }
CellValue Column::Value() const { return set_->value(index_); }

std::int32_t Columns::Count() const { return set_->columnCount(); }

Column Columns::Item(int index) const {
    // Checked here so that a bad index fails at once and not at the first use of the Column.
    set_->checkColumn(index);
    return Column(*set_, index);
}

void ResultSet::checkColumn(int index) const {
    if (index < 0 || index >= columnCount()) throw Error("column index " + std::to_string(index) + " out of range");
}

void ResultSet::throwNoCurrentRow() { throw Error("no current row"); }

std::int32_t ResultSet::count32(std::int64_t rows) {
    // Tested before the cast, which would otherwise change the number; 2147483647 itself still
    // passes.
    if (rows > INT32_MAX) throw Error("more rows than a 32-bit count can hold: " + std::to_string(rows));
    return static_cast<std::int32_t>(rows);
}

void ResultSet::throwReadLimit() {
    throw Error("reading stops at row " + std::to_string(kReadRowLimit) + ": the result has more rows than a table can hold");
}

}  // namespace velmora::platform
