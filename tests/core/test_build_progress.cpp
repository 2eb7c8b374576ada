/*
 * Checks the progress reports sent while a table is loaded from SQLite and then totalled. The
 * fixture installs a sink that records each report and puts the former sink back afterwards. The
 * totals step works on the table and result set that the load has just used, so the order of the
 * two halves matters.
 */
#include <Velmora/core/table_builder.h>
#include <Velmora/core/totals.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/progress.h>
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;

namespace {

struct Report {
    std::string task;
    std::int64_t done, total;
};

class BuildProgress : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::setProgressSink(
            [this](const char* task, std::int64_t done, std::int64_t total) { reports.push_back({task, done, total}); });
    }
    // The recording sink captures this, so it must be replaced before the fixture object is
    // destroyed.
    void TearDown() override { platform::setProgressSink(std::move(previous_)); }
    std::vector<Report> reports;
    platform::ProgressSink previous_;
};

TEST_F(BuildProgress, LoadingAndTotalsEndWithACompleteReport) {
    // The recursive query inserts 1 to 3000, the source of the expected done and total.
    velmora::testing::SqliteFixture db(
        "CREATE TABLE t(n INTEGER);"
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) INSERT INTO t SELECT x FROM c;");
    platform::DaoRecordset set(db.path(), "SELECT n FROM t");
    core::TableText table;
    core::loadTableText(table, set);
    core::daoDy(table, set, "t", false, QDate(2026, 1, 1));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().task, "读取数据");
    EXPECT_EQ(reports.back().done, 3000);
    EXPECT_EQ(reports.back().total, 3000);
    // Reports are rate-limited: far fewer than one per row.
    EXPECT_LT(reports.size(), 100u);

    table.intSumFlags[0] = -1;
    core::daoTotals(table, set, false, true);
    // The loading reports are still in the vector, so only the changed task name shows that
    // daoTotals reported too.
    EXPECT_EQ(reports.back().task, "汇总");
    EXPECT_EQ(reports.back().done, 3000);
}

}  // namespace
