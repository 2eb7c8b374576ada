/*
 * Column and Columns are thin handles that forward to the result set through a plain pointer, so
 * they must not outlive it, and Value() reads whichever row is current when called.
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
    // Checking here makes a bad index throw at once, since the Column constructor stores it
    // unchecked.
    set_->checkColumn(index);
    return Column(*set_, index);
}

void ResultSet::checkColumn(int index) const {
    if (index < 0 || index >= columnCount()) throw Error(ErrorCode::ColumnOutOfRange, {QString::number(index)});
}

void ResultSet::throwNoCurrentRow() { throw Error(ErrorCode::NoCurrentRow, {}); }

std::int32_t ResultSet::count32(std::int64_t rows) {
    // 2147483647 rows still convert; one more throws, where the cast alone would give a wrong
    // count.
    if (rows > INT32_MAX) throw Error(ErrorCode::RowCountTooLarge, {QString::number(rows)});
    return static_cast<std::int32_t>(rows);
}

void ResultSet::throwReadLimit() {
    throw Error(ErrorCode::ReadLimitReached, {QString::number(kReadRowLimit)});
}

}  // namespace velmora::platform
