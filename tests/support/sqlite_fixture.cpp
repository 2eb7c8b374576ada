/*
 * Builds SQLite files from SQL text and reads result sets back as plain rows. The fixture and the
 * free functions share execSqlite, which opens its own connection for each call and closes it
 * before returning or throwing.
 */
#include "support/sqlite_fixture.h"

#include <Velmora/platform/resultset.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace velmora::testing {

SqliteFixture::SqliteFixture(std::string_view sql, const QString& fileName) {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary directory: " + dir_.errorString().toStdString());
    path_ = dir_.filePath(fileName);
    // If the SQL fails, the constructor throws, and the already built dir_ still removes the
    // directory.
    execSqlite(path_, sql);
}

void SqliteFixture::exec(std::string_view sql) const { execSqlite(path_, sql); }

QString SqliteFixture::odbcConnectionString() const { return sqliteOdbcConnectionString(path_); }

QString sqliteOdbcConnectionString(const QString& databasePath) {
    // A semicolon ends a value in a connection string, so such a path would be cut short.
    if (databasePath.contains(';')) throw std::runtime_error("database path holds ';': " + databasePath.toStdString());
    return QStringLiteral("Driver=SQLite3;Database=%1;").arg(databasePath);
}

void execSqlite(const QString& path, std::string_view sql) {
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // it is null when memory ran out.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path.toStdString() + ": " + message);
    }
    const std::string text(sql);
    char* error = nullptr;
    // Statements before a failing one stay applied unless the SQL opens its own transaction.
    const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("SQL failed on " + path.toStdString() + ": " + message);
}

std::vector<Row> readAllRows(platform::ResultSet& set) {
    set.MoveLast();
    const std::int64_t count = set.rowCount();
    std::vector<Row> rows;
    set.MoveFirst();
    while (!set.Eof()) {
        Row row;
        for (int i = 0; i < set.columnCount(); ++i) {
            const auto v = set.value(i);
            // The text is copied so the row outlives the move to the next one, and null stays
            // distinct from an empty string.
            row.push_back(v.isNull ? std::nullopt : std::optional<std::string>(std::string(v.text)));
        }
        rows.push_back(std::move(row));
        set.MoveNext();
    }
    EXPECT_EQ(static_cast<std::int64_t>(rows.size()), count) << "walk and count disagree";
    return rows;
}

}  // namespace velmora::testing
