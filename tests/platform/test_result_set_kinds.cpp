// What both kinds of result set promise alike, over the same SQLite file: natively (DAO) and
// through the SQLite ODBC driver (RDO).
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/rdo_resultset.h>
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace velmora::platform;
using velmora::testing::SqliteFixture;

namespace {

// One way to open a result set, paired with its way to count rows. The test body itself works
// through the ResultSet interface.
struct Kind {
    const char* name;
    // The caller owns the result set returned.
    std::function<std::unique_ptr<ResultSet>(const SqliteFixture&, const char* sql)> open;
    // The kind's own count: RecordCount for DAO, RowCount for RDO.
    std::function<std::int32_t(ResultSet&)> count;
};

class BothKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(BothKinds, ZeroRowsAllowMoveLastAndMoveFirstAndReportEof) {
    SqliteFixture db("CREATE TABLE t(a INTEGER, b TEXT);");
    const auto rs = GetParam().open(db, "SELECT * FROM t");
    EXPECT_TRUE(rs->Eof());
    // Must not throw on an empty result; the count is taken after it, as it would be with rows.
    rs->MoveLast();
    EXPECT_EQ(GetParam().count(*rs), 0);
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    EXPECT_TRUE(rs->Eof());
    // The columns are known even without a row.
    EXPECT_EQ(rs->columnCount(), 2);
    // Unlike MoveFirst and MoveLast, reading a value or stepping forward needs a current row, so
    // at Eof both throw.
    EXPECT_THROW(rs->value(0), Error);
    EXPECT_THROW(rs->MoveNext(), Error);
}

// Each count casts down with static_cast, which checks nothing at run time, so it may only be
// given a result set from the open of the same Kind.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BothKinds,
    ::testing::Values(
        Kind{"DAO",
             [](const SqliteFixture& db, const char* sql) { return std::make_unique<DaoRecordset>(db.path(), sql); },
             [](ResultSet& rs) { return static_cast<DaoRecordset&>(rs).RecordCount(); }},
        Kind{"RDO",
             [](const SqliteFixture& db, const char* sql) {
                 // Reaches the same fixture file as the DAO case, but through a connection string
                 // instead of a path.
                 return std::make_unique<RdoResultset>(db.odbcConnectionString(), sql);
             },
             [](ResultSet& rs) { return static_cast<RdoResultset&>(rs).RowCount(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
