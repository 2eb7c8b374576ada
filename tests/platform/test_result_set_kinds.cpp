// What every kind of result set promises alike, over the same SQLite file: natively (DAO),
// through the SQLite ODBC driver (RDO) and through Qt's SQLite driver (RDO over a Qt query).
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/qsql_resultset.h>
#include <Velmora/platform/rdo_resultset.h>
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace velmora::platform;
using velmora::testing::SqliteFixture;

namespace {

// One way to open a result set, paired with its way to count rows. The test body itself works
// through the ResultSet interface.
struct Kind {
    const char* name;
    // The caller owns the result set returned.
    std::function<std::unique_ptr<ResultSet>(const SqliteFixture&, const char* sql)> open;
    // The kind's own count as hosts call it: RecordCount for DAO, the RowCount alias for RDO.
    std::function<std::int32_t(ResultSet&)> count;
};

// A Qt SQL connection only while the result set reads: it keeps none of the query.
std::unique_ptr<ResultSet> openThroughQtSql(const SqliteFixture& db, const char* sql) {
    static int connections = 0;
    const QString name = QStringLiteral("kinds-%1").arg(++connections);
    std::unique_ptr<ResultSet> set;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(db.path());
        if (connection.open()) {
            try {
                set = std::make_unique<QSqlResultset>(connection, QString::fromUtf8(sql));
            } catch (...) {
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!set) throw std::runtime_error("the Qt SQL result set did not open");
    return set;
}

class EveryKind : public ::testing::TestWithParam<Kind> {};

TEST_P(EveryKind, ZeroRowsAllowMoveLastAndMoveFirstAndReportEof) {
    SqliteFixture db("CREATE TABLE t(a INTEGER, b TEXT);");
    const auto rs = GetParam().open(db, "SELECT * FROM t");
    EXPECT_TRUE(rs->Eof());
    rs->MoveLast();
    EXPECT_EQ(GetParam().count(*rs), 0);
    EXPECT_TRUE(rs->Eof());
    rs->MoveFirst();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->columnCount(), 2);
    EXPECT_THROW(rs->value(0), Error);
    EXPECT_THROW(rs->MoveNext(), Error);
}

// The count, the last row, the end and a second walk from the first row, which sees the same rows.
TEST_P(EveryKind, TheWalkSeesEveryRowOnceAndEndsAtEof) {
    SqliteFixture db("CREATE TABLE t(n INTEGER, s TEXT); INSERT INTO t VALUES(1, '一'), (2, NULL), (3, 'three');");
    const auto rs = GetParam().open(db, "SELECT n, s FROM t ORDER BY n");
    ASSERT_FALSE(rs->Eof());
    rs->MoveLast();
    EXPECT_EQ(GetParam().count(*rs), 3);
    EXPECT_EQ(rs->value(0).text, "3");
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_THROW(rs->value(0), Error);
    EXPECT_THROW(rs->MoveNext(), Error);
    for (int walk = 0; walk < 2; ++walk) {
        rs->MoveFirst();
        std::string seen;
        for (; !rs->Eof(); rs->MoveNext()) {
            const CellValue s = rs->value(1);
            seen += std::string(rs->value(0).text) + "=" + (s.isNull ? std::string("null") : std::string(s.text)) + ";";
        }
        EXPECT_EQ(seen, "1=一;2=null;3=three;") << "walk " << walk;
    }
    EXPECT_THROW(rs->value(2), Error);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryKind,
    ::testing::Values(
        Kind{"DAO",
             [](const SqliteFixture& db, const char* sql) { return std::make_unique<DaoRecordset>(db.path(), sql); },
             [](ResultSet& rs) { return static_cast<DaoRecordset&>(rs).RecordCount(); }},
        Kind{"RDO",
             [](const SqliteFixture& db, const char* sql) {
                 return std::make_unique<RdoResultset>(db.odbcConnectionString(), sql);
             },
             [](ResultSet& rs) { return static_cast<RdoResultset&>(rs).RowCount(); }},
        Kind{"QtSql", openThroughQtSql, [](ResultSet& rs) { return static_cast<QSqlResultset&>(rs).RowCount(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
