#include "platform/dao_recordset.h"

#include "platform/error.h"
#include "platform/sqlite_types.h"
#include "platform/value_text.h"

#include <sqlite3.h>

#include <cctype>
#include <vector>

namespace velmora::platform {
namespace {

// How long a read waits for another connection's write lock before it reports "database is locked".
constexpr int kBusyTimeoutMs = 2000;

struct Field {
    ColumnInfo info;
    bool boolean = false;
    std::string text;  // cleaned text or hex of the current value
    valuetext::NumberBuffer number;
};

enum class Position { OnRow, AfterLast, LastNotFetched };

}  // namespace

struct DaoRecordset::Private {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_stmt* countStmt = nullptr;  // SELECT count(*) over the query, when SQLite accepts it
    std::vector<Field> fields;
    Position position = Position::AfterLast;
    std::int64_t row = 0;         // index of the current row
    std::int64_t rowsSeen = 0;    // rows stepped onto so far
    std::int64_t total = -1;      // complete count once known

    ~Private() {
        sqlite3_finalize(countStmt);
        sqlite3_finalize(stmt);
        if (db) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
        }
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw Error(what.empty() ? std::string(sqlite3_errmsg(db)) : what + ": " + sqlite3_errmsg(db));
    }

    // One step: true on a row, false at the end; failures throw.
    bool step() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail({});
    }

    void restart() {
        sqlite3_reset(stmt);
        row = 0;
        position = step() ? Position::OnRow : Position::AfterLast;
        if (position == Position::OnRow) rowsSeen = std::max<std::int64_t>(rowsSeen, 1);
        else total = 0;
    }

    // Counting with count(*) over the query lets SQLite skip producing the columns (and, for a
    // plain table, reading the rows at all). Both run in the same read transaction, so the count
    // is the walk's. A query SQLite will not nest is counted by stepping through it.
    std::int64_t countRows() {
        if (!countStmt) {
            std::string query = sqlite3_sql(stmt);
            while (!query.empty() && (std::isspace(static_cast<unsigned char>(query.back())) || query.back() == ';'))
                query.pop_back();
            const std::string counting = "SELECT count(*) FROM (\n" + query + "\n)";
            if (sqlite3_prepare_v2(db, counting.c_str(), int(counting.size()), &countStmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(countStmt);
                countStmt = nullptr;
            }
        }
        if (countStmt) {
            const int rc = sqlite3_step(countStmt);
            const std::int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(countStmt, 0) : -1;
            sqlite3_reset(countStmt);
            if (rc != SQLITE_ROW) fail({});
            return n;
        }
        sqlite3_reset(stmt);
        std::int64_t n = 0;
        while (step()) ++n;
        return n;
    }

    // After MoveLast counted, the statement stands past its end: fetch the last row for real.
    void fetchLast() {
        sqlite3_reset(stmt);
        for (std::int64_t i = 0; i <= row; ++i)
            if (!step()) throw Error("the query returned fewer rows than it did when counted");
        position = Position::OnRow;
    }

    CellValue valueOf(Field& f, int i) {
        const int storage = sqlite3_column_type(stmt, i);
        if (storage == SQLITE_NULL) return {};
        if (f.boolean) {
            bool truth = false;
            if (storage == SQLITE_INTEGER) truth = sqlite3_column_int64(stmt, i) != 0;
            else if (storage == SQLITE_FLOAT) truth = sqlite3_column_double(stmt, i) != 0.0;
            else if (storage == SQLITE_TEXT) truth = valuetext::isTrueText(textOf(i));
            return {false, truth ? valuetext::kTrue : valuetext::kFalse};
        }
        switch (storage) {
            case SQLITE_INTEGER: return {false, valuetext::formatInteger(sqlite3_column_int64(stmt, i), f.number)};
            case SQLITE_FLOAT: return {false, valuetext::formatDouble(sqlite3_column_double(stmt, i), f.number)};
            case SQLITE_TEXT: return {false, valuetext::cleanUtf8(textOf(i), f.text)};
            default: {
                const void* bytes = sqlite3_column_blob(stmt, i);
                valuetext::assignHex(f.text, bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
                return {false, f.text};
            }
        }
    }

    std::string_view textOf(int i) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))) : std::string_view();
    }
};

DaoRecordset::DaoRecordset(const QString& databasePath, const QString& sql, QObject* parent)
    : ResultSet(parent), d(std::make_unique<Private>()) {
    // A path is a path: keep "file:..." from being read as an SQLite URI with options.
    QByteArray path = databasePath.toUtf8();
    if (path.startsWith("file:")) path.prepend("./");
    if (path.isEmpty()) throw Error("unable to open database file: no path given");

    // A recordset lives on the thread that made it: no connection mutex on every column read.
    if (sqlite3_open_v2(path.constData(), &d->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string message = d->db ? sqlite3_errmsg(d->db) : "out of memory";
        throw Error(message + " (" + databasePath.toStdString() + ")");
    }
    sqlite3_busy_timeout(d->db, kBusyTimeoutMs);
    if (sqlite3_exec(d->db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) d->fail({});
    // SQLite reads the file only when a statement needs the schema: read it now, so that a file
    // that is not a database (or is locked) is refused even for a query like "SELECT 1".
    if (sqlite3_exec(d->db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Error(std::string(sqlite3_errmsg(d->db)) + " (" + databasePath.toStdString() + ")");

    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(d->db, text.constData(), int(text.size()), &d->stmt, &tail) != SQLITE_OK) d->fail({});
    if (!d->stmt) throw Error("no SQL statement given");
    sqlite3_stmt* second = nullptr;
    const int tailRc = sqlite3_prepare_v2(d->db, tail, int(text.constData() + text.size() - tail), &second, nullptr);
    sqlite3_finalize(second);
    if (tailRc != SQLITE_OK || second) throw Error("only one SQL statement is allowed");
    const int columns = sqlite3_column_count(d->stmt);
    if (columns == 0 || !sqlite3_stmt_readonly(d->stmt)) throw Error("the SQL statement is not a query");

    d->restart();
    d->fields.resize(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        Field& f = d->fields[std::size_t(i)];
        f.info.name = QString::fromUtf8(sqlite3_column_name(d->stmt, i));
        const char* declared = sqlite3_column_decltype(d->stmt, i);
        const auto type = declared ? daoTypeForDeclared(declared) : std::nullopt;
        const DaoType t = type ? *type
                               : daoTypeForStorageClass(d->position == Position::OnRow
                                                            ? sqlite3_column_type(d->stmt, i) : 0);
        f.info.type = t.code;
        f.info.size = t.size;
        f.boolean = t.code == dao::Boolean;
    }
}

DaoRecordset::~DaoRecordset() = default;

void DaoRecordset::MoveLast(int /*options*/) {
    const std::int64_t count = d->countRows();
    sqlite3_reset(d->stmt);
    d->total = d->rowsSeen = count;
    d->row = count - 1;
    d->position = count ? Position::LastNotFetched : Position::AfterLast;
}

void DaoRecordset::MoveFirst() { d->restart(); }

void DaoRecordset::MoveNext() {
    switch (d->position) {
        case Position::AfterLast: throw Error("no current row");
        case Position::LastNotFetched: d->position = Position::AfterLast; break;
        case Position::OnRow:
            if (d->step()) {
                d->rowsSeen = std::max(d->rowsSeen, d->row + 2);
            } else {
                d->position = Position::AfterLast;
                d->total = d->rowsSeen = d->row + 1;
            }
            break;
    }
    ++d->row;
}

bool DaoRecordset::Eof() const { return d->position == Position::AfterLast; }

std::int32_t DaoRecordset::RecordCount() {
    const std::int64_t n = rowCount();
    if (n > INT32_MAX) throw Error("more rows than a 32-bit count can hold: " + std::to_string(n));
    return static_cast<std::int32_t>(n);
}

std::int64_t DaoRecordset::rowCount() { return d->total >= 0 ? d->total : d->rowsSeen; }

int DaoRecordset::columnCount() const { return static_cast<int>(d->fields.size()); }

const ColumnInfo& DaoRecordset::columnInfo(int index) const {
    if (index < 0 || index >= columnCount()) throw Error("column index " + std::to_string(index) + " out of range");
    return d->fields[std::size_t(index)].info;
}

CellValue DaoRecordset::value(int index) {
    if (index < 0 || index >= columnCount()) throw Error("column index " + std::to_string(index) + " out of range");
    if (d->position == Position::AfterLast) throw Error("no current row");
    if (d->position == Position::LastNotFetched) d->fetchLast();
    return d->valueOf(d->fields[std::size_t(index)], index);
}

}  // namespace velmora::platform
