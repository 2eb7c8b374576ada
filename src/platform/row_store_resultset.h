#pragma once
// A result set whose rows are read into a RowStore: the walk, the count and the values are
// answered from the store, alike for every kind that has one. A kind fills store() and
// columnList() while it reads: all rows in its constructor (reading ahead), or one row at a time
// as the walk asks for it (readRow()).
#include <Velmora/velmora_platform_export.h>

#include <Velmora/platform/resultset.h>
#include <Velmora/platform/row_store.h>

#include <cstdint>
#include <vector>

namespace velmora::platform {

class VELMORA_PLATFORM_EXPORT RowStoreResultSet : public ResultSet {
    Q_OBJECT
public:
    using ResultSet::ResultSet;

    // MoveLast reads the rest; MoveFirst and the walk read the store, so every walk sees the same
    // rows. A move past the last row throws when reading stopped at the read limit.
    void MoveLast() override;
    void MoveFirst() override;
    void MoveNext() override;
    bool Eof() const override;

    // Rows read so far: all of them for a kind that reads ahead, else once MoveLast has run.
    std::int64_t rowCount() override;
    int columnCount() const override;
    const ColumnInfo& columnInfo(int index) const override;
    CellValue value(int index) override;

protected:
    RowStore& store() { return store_; }
    std::vector<ColumnInfo>& columnList() { return columns_; }

    // For a kind that reads as the walk goes: reads the next row into the store; false when the
    // result has no more or reading stopped at the read limit. A kind that reads ahead has none.
    virtual bool readRow() { return false; }
    // Reading stopped at platform::kReadRowLimit with rows left unread.
    void stopAtReadLimit() { limited_ = true; }

private:
    // Reads rows until row `index` is in the store; false when the result has fewer.
    bool have(std::int64_t index);

    RowStore store_;
    std::vector<ColumnInfo> columns_;
    std::int64_t row_ = 0;  // the current row; the row count when past the last
    bool limited_ = false;
};

}  // namespace velmora::platform
