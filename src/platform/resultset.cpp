#include <Velmora/platform/resultset.h>

#include <Velmora/platform/error.h>

namespace velmora::platform {

ResultSet::~ResultSet() = default;

QString Column::Name() const { return set_->columnInfo(index_).name; }
std::int16_t Column::Type() const { return set_->columnInfo(index_).type; }
std::int32_t Column::Size() const { return set_->columnInfo(index_).size; }
CellValue Column::Value() const { return set_->value(index_); }

std::int32_t Columns::Count() const { return set_->columnCount(); }

Column Columns::Item(int index) const {
    if (index < 0 || index >= set_->columnCount())
        throw Error("column index " + std::to_string(index) + " out of range");
    return Column(*set_, index);
}

}  // namespace velmora::platform
