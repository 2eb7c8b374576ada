// A boolean column of a host's own result set may hand over any number, not only the -1 and 0
// of the control's own result sets: a number is shown as the cell format shows it, a negative one
// with the second section (true), zero and a positive one with the first (false). Both kinds of
// result set, with the boolean types of their dialects.
#include <Velmora/core/table_builder.h>

#include "capture_support.h"
#include "support/scripted_result_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::core {
namespace {

using velmora::testing::ScriptedResultSet;

struct BooleanKind {
    const char* name;
    platform::ResultSet::Kind kind;
    int type;  // the dialect's boolean type: DAO dbBoolean, RDO SQL_BIT
};
void PrintTo(const BooleanKind& k, std::ostream* os) { *os << k.name; }

class HostBooleans : public ::testing::TestWithParam<BooleanKind> {};

TEST_P(HostBooleans, NegativeIsTrueZeroAndPositiveAreFalse) {
    const BooleanKind& k = GetParam();
    const std::vector<std::string> values{"1", "-2", "-1", "0", "2.5", "-0.5", "7"};
    std::vector<ScriptedResultSet::Row> rows;
    for (const std::string& v : values) rows.push_back({v});
    ScriptedResultSet set(k.kind, {{"是否", std::int16_t(k.type), 1}}, rows);
    TableText table;
    loadTableText(table, set);
    if (k.kind == platform::ResultSet::Kind::Dao)
        daoDy(table, set, "表", false, velmora::testing::buildDate());
    else
        rdoDy(table, set, "表", false, velmora::testing::buildDate());
    const std::vector<std::string> shown(table.strLines.begin() + 6, table.strLines.begin() + 6 + std::ptrdiff_t(values.size()));
    EXPECT_EQ(shown, (std::vector<std::string>{"┃   0┃", "┃   1┃", "┃   1┃", "┃   0┃", "┃   0┃", "┃   1┃", "┃   0┃"}));
}

INSTANTIATE_TEST_SUITE_P(TableBuilder, HostBooleans,
                         ::testing::Values(BooleanKind{"Dao", platform::ResultSet::Kind::Dao, 1},
                                           BooleanKind{"Rdo", platform::ResultSet::Kind::Rdo, -7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::core
