/*
 * Gives tests a result set that reports the kind passed at construction and otherwise acts as
 * empty: Eof() is true from the start, both counts are 0 and the moves do nothing. Asking for a
 * column or value throws std::out_of_range instead of inventing one.
 */
#pragma once
// Result sets that only answer their kind: enough for FormShow's kind recognition.
#include <Velmora/platform/resultset.h>

#include <stdexcept>

namespace velmora::testing {

class KindOnlyResultSet : public platform::ResultSet {
public:
    explicit KindOnlyResultSet(Kind kind, QObject* parent = nullptr) : platform::ResultSet(parent), kind_(kind) {}
    Kind kind() const override { return kind_; }
    void MoveLast() override {}
    void MoveFirst() override {}
    void MoveNext() override {}
    bool Eof() const override { return true; }
    std::int64_t rowCount() override { return 0; }
    int columnCount() const override { return 0; }
    const platform::ColumnInfo& columnInfo(int) const override { throw std::out_of_range("no columns"); }
    platform::CellValue value(int) override { throw std::out_of_range("no columns"); }

private:
    Kind kind_;
};

}  // namespace velmora::testing
