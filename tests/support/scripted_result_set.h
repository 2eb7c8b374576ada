#pragma once
// A result set whose columns, rows and failures a test (or a fuzz target) scripts: for faults a
// real database does not produce on demand, and for inputs no real driver would hand over.
#include <Velmora/platform/error.h>
#include <Velmora/platform/resultset.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

class ScriptedResultSet : public platform::ResultSet {
public:
    using Row = std::vector<std::optional<std::string>>;

    ScriptedResultSet(Kind kind, std::vector<platform::ColumnInfo> columns, std::vector<Row> rows)
        : kind_(kind), columns_(std::move(columns)), rows_(std::move(rows)), reported_(std::int64_t(rows_.size())) {}

    std::optional<std::int64_t> reportedRows;  // the count reported instead of the real one
    bool refuseMoveFirst = false;
    int failAtRow = -1;  // MoveNext onto this row throws

    Kind kind() const override { return kind_; }
    void MoveLast() override { pos_ = rows_.empty() ? 0 : rows_.size() - 1; }
    // "MoveFirst refused" and "connection lost" stand for a driver's own words, passed on as they came.
    void MoveFirst() override {
        if (refuseMoveFirst) throw platform::Error("MoveFirst refused");
        pos_ = 0;
    }
    void MoveNext() override {
        if (pos_ >= rows_.size()) throwNoCurrentRow();
        ++pos_;
        if (failAtRow >= 0 && pos_ == std::size_t(failAtRow)) throw platform::Error("connection lost");
    }
    bool Eof() const override { return pos_ >= rows_.size(); }
    std::int64_t rowCount() override { return reportedRows.value_or(reported_); }
    int columnCount() const override { return int(columns_.size()); }
    const platform::ColumnInfo& columnInfo(int index) const override { return columns_.at(std::size_t(index)); }
    platform::CellValue value(int index) override {
        if (Eof()) throwNoCurrentRow();
        const auto& v = rows_.at(pos_).at(std::size_t(index));
        return v ? platform::CellValue{false, *v} : platform::CellValue{};
    }

private:
    Kind kind_;
    std::vector<platform::ColumnInfo> columns_;
    std::vector<Row> rows_;
    std::int64_t reported_;
    std::size_t pos_ = 0;
};

}  // namespace velmora::testing
