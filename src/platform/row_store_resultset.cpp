/*
 * Walks the store by row index, pulling rows through readRow() when the index passes what is
 * stored. Eof() only compares the two, so moves fetch first.
 */
#include <Velmora/platform/row_store_resultset.h>

#include <algorithm>

namespace velmora::platform {

bool RowStoreResultSet::have(std::int64_t index) {
    while (store_.rows() <= index)
        if (!readRow()) return false;
    return true;
}

void RowStoreResultSet::MoveLast() {
    while (readRow()) {
    }
    // With 5 rows this stands on index 4; an empty result gives 0 instead of -1, so Eof() holds.
    row_ = std::max<std::int64_t>(store_.rows() - 1, 0);
}

void RowStoreResultSet::MoveFirst() {
    row_ = 0;
    have(row_);
}

void RowStoreResultSet::MoveNext() {
    if (Eof()) throwNoCurrentRow();
    ++row_;
    // Running out normally leaves row_ equal to rows(), which is Eof(); only a stop at the limit
    // throws.
    if (!have(row_) && limited_) throwReadLimit();
}

bool RowStoreResultSet::Eof() const { return row_ >= store_.rows(); }

std::int64_t RowStoreResultSet::rowCount() { return store_.rows(); }

int RowStoreResultSet::columnCount() const { return static_cast<int>(columns_.size()); }

const ColumnInfo& RowStoreResultSet::columnInfo(int index) const {
    checkColumn(index);
    return columns_[std::size_t(index)];
}

CellValue RowStoreResultSet::value(int index) {
    checkColumn(index);
    if (Eof()) throwNoCurrentRow();
    return store_.value(row_, std::size_t(index));
}

}  // namespace velmora::platform
