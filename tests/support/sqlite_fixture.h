#pragma once
// SQLite databases for tests: a fresh file in its own temporary directory, built from SQL and
// removed with the fixture.
//
//   SqliteFixture db("CREATE TABLE t(a INTEGER, 名称 VARCHAR(10)); INSERT INTO t VALUES(1, '甲');");
//   platform::DaoRecordset rs(db.path(), "SELECT * FROM t");
//   platform::RdoResultset odbc(db.odbcConnectionString(), "SELECT * FROM t");
//
// Failures (bad SQL, no temporary directory) throw std::runtime_error with SQLite's message,
// which gtest reports as a failed test.
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::platform {
class ResultSet;
}  // namespace velmora::platform

namespace velmora::testing {

class SqliteFixture {
public:
    // Creates `fileName` in a new temporary directory and runs `sql` (any number of statements)
    // on it. An empty `sql` leaves an empty database file.
    explicit SqliteFixture(std::string_view sql = {}, const QString& fileName = QStringLiteral("fixture.db"));

    SqliteFixture(const SqliteFixture&) = delete;
    SqliteFixture& operator=(const SqliteFixture&) = delete;

    // Runs more statements on the database (read-write connection, closed again afterwards).
    void exec(std::string_view sql) const;

    // Absolute path of the database file.
    const QString& path() const { return path_; }
    // The temporary directory, for further files next to the database.
    QString directory() const { return dir_.path(); }
    // "Driver=SQLite3;Database=PATH;" for the SQLite ODBC driver.
    QString odbcConnectionString() const;

private:
    QTemporaryDir dir_;
    QString path_;
};

// "Driver=SQLite3;Database=PATH;" for any SQLite file (the path must not hold ';').
QString sqliteOdbcConnectionString(const QString& databasePath);

// Runs `sql` on the database at `path`, creating the file if needed; throws on failure.
void execSqlite(const QString& path, std::string_view sql);

// Every row of a result set as text (nullopt for null), read the way the table builder does:
// MoveLast, MoveFirst, then value(i) of each column until Eof. Also checks that the walk saw
// exactly rowCount() rows (a failed EXPECT otherwise).
using Row = std::vector<std::optional<std::string>>;
std::vector<Row> readAllRows(platform::ResultSet& set);

}  // namespace velmora::testing
