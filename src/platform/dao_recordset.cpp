#include <Velmora/platform/dao_recordset.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/input_file.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/platform/units.h>
#include <Velmora/platform/sqlite_types.h>
#include <Velmora/platform/value_text.h>

#include <sqlite3.h>

#include <QFileInfo>

#include <cctype>
#include <chrono>
#include <thread>
#include <vector>

namespace velmora::platform {
namespace {

// Virtual machine steps between two looks at a stop request.
constexpr int kInterruptCheckSteps = 1000;

int stopWhenInterrupted(void*) { return interruptRequested() ? 1 : 0; }

// Waiting for another program's lock: SQLite asks again and again while the file is locked. The
// open runs several statements that each may find the file locked; they share one deadline, set
// when the open starts, so the whole open waits the timeout once. A statement after the open (the
// count, a walk) waits the timeout on its own. The wait gives up at once when a stop is requested,
// so that Ctrl-C during a long lock wait is not held up by it.
struct BusyWait {
    std::chrono::milliseconds timeout{0};
    bool opening = true;
    std::chrono::steady_clock::time_point deadline;
};

int waitWhileBusy(void* data, int attempt) {
    using namespace std::chrono;
    auto* wait = static_cast<BusyWait*>(data);
    const auto now = steady_clock::now();
    if (attempt == 0 && !wait->opening) wait->deadline = now + wait->timeout;
    if (interruptRequested()) return 0;
    const auto left = duration_cast<milliseconds>(wait->deadline - now);
    if (left <= milliseconds(0)) return 0;
    std::this_thread::sleep_for(std::min<milliseconds>(left, milliseconds(10)));
    return interruptRequested() ? 0 : 1;
}

struct Field {
    ColumnInfo info;
    bool boolean = false;
    bool binary = false;  // Binary, LongBinary, VarBinary: values show as their size
    std::string text;     // cleaned text, hex or size text of the current value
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
    QString path;                 // the database file as given
    BusyWait busy;

    // The steps of opening, in order.
    void open(const QString& databasePath);
    void checkFile(bool integrityCheck) const;
    void prepare(const QString& sql);
    void describeColumns();

    ~Private() {
        sqlite3_finalize(countStmt);
        sqlite3_finalize(stmt);
        if (db) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
        }
    }

    // SQLite's words for its last failure, as it gave them.
    QString sqliteWords() const { return QString::fromUtf8(sqlite3_errmsg(db)); }

    // The last failure of SQLite: a stop that interrupted it, or SQLite's own words.
    [[noreturn]] void fail() const {
        if (sqlite3_errcode(db) == SQLITE_INTERRUPT) throw Error(ErrorCode::DatabaseReadStopped, {});
        throw Error(ErrorCode::SqliteFailed, {sqliteWords()});
    }

    // One step: true on a row, false at the end; failures throw.
    bool step() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail();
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
            // Counting stops at the read limit too, so that a query without end comes to one.
            const std::string counting = "SELECT count(*) FROM (SELECT 1 FROM (\n" + query + "\n) LIMIT " +
                                         std::to_string(kReadRowLimit) + ")";
            if (sqlite3_prepare_v2(db, counting.c_str(), int(counting.size()), &countStmt, nullptr) != SQLITE_OK) {
                sqlite3_finalize(countStmt);
                countStmt = nullptr;
            }
        }
        if (countStmt) {
            const int rc = sqlite3_step(countStmt);
            const std::int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(countStmt, 0) : -1;
            sqlite3_reset(countStmt);
            if (rc != SQLITE_ROW) fail();
            return n;
        }
        sqlite3_reset(stmt);
        std::int64_t n = 0;
        while (n < kReadRowLimit && step()) ++n;
        return n;
    }

    // After MoveLast counted, the statement stands past its end: fetch the last row for real.
    void fetchLast() {
        sqlite3_reset(stmt);
        for (std::int64_t i = 0; i <= row; ++i)
            if (!step()) throw Error(ErrorCode::FewerRowsThanCounted, {});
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
        if (f.binary) {
            // Whatever the storage, the bytes SQLite hands out for the value, as a BLOB column
            // read through ODBC gives them.
            f.text = valuetext::binarySizeText(std::size_t(sqlite3_column_bytes(stmt, i)));
            return {false, f.text};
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
    : DaoRecordset(databasePath, sql, OpenOptions(), parent) {}

namespace {

// Reads one integer a pragma returns; -1 when it returns none.
std::int64_t pragmaNumber(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::int64_t n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

// The first problem PRAGMA quick_check reports, or an empty text.
std::string quickCheckFault(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
    std::string fault;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!text || std::string_view(text) != "ok") fault = text ? text : "no answer";
    } else {
        fault = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return fault;
}

}  // namespace

// Opens the file read-only inside a read transaction, for a path that names a file to read.
void DaoRecordset::Private::open(const QString& databasePath) {
    // A path is a path: keep "file:..." from being read as an SQLite URI with options.
    QByteArray file = databasePath.toUtf8();
    if (file.startsWith("file:")) file.prepend("./");
    if (file.isEmpty()) throw Error(ErrorCode::NoDatabasePath, {});
    if (auto problem = inputFileProblem(databasePath, InputKind::Database)) throw *problem;
    path = databasePath;

    // A recordset lives on the thread that made it: no connection mutex on every column read.
    const int opened = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened == SQLITE_CANTOPEN) throw Error(ErrorCode::CannotOpenDatabase, {databasePath});
    if (!db) throw Error(ErrorCode::OutOfMemory, {});
    if (opened != SQLITE_OK) throw Error(ErrorCode::DatabaseOpenFailed, {sqliteWords(), path});
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, waitWhileBusy, &busy);
    sqlite3_progress_handler(db, kInterruptCheckSteps, stopWhenInterrupted, nullptr);
    // The rows are read front to back, once to count them and once to build the table: a page
    // cache of a quarter megabyte serves that as well as SQLite's default of two.
    sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) fail();
}

// Refuses a file that is cut short, is not a database, is damaged or waits for a rollback.
void DaoRecordset::Private::checkFile(bool integrityCheck) const {
    // A file cut short reads as pages of zeros, which look like rows of blanks: refuse it. With a
    // write-ahead log the pages past the end of the file may still be in the log.
    const std::int64_t pages = pragmaNumber(db, "PRAGMA page_count");
    const std::int64_t pageSize = pragmaNumber(db, "PRAGMA page_size");
    const QFileInfo file(path);
    if (pages > 0 && pageSize > 0 && file.size() < pages * pageSize && !QFileInfo::exists(path + "-wal"))
        throw DamagedDatabase(ErrorCode::DatabaseCutOff,
                              {QString::number(file.size()), QString::number(pages * pageSize), path});
    // SQLite reads the file only when a statement needs the schema: read it now, so that a file
    // that is not a database (or is locked) is refused even for a query like "SELECT 1".
    if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A writer that was killed left a hot journal; rolling it back would write the file.
        if (sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
            throw Error(ErrorCode::HotJournal, {path + QStringLiteral("-journal")});
        if ((sqlite3_extended_errcode(db) & 0xff) == SQLITE_CORRUPT)
            throw DamagedDatabase(ErrorCode::DatabaseDamaged, {sqliteWords(), path});
        if (sqlite3_errcode(db) == SQLITE_INTERRUPT) throw Error(ErrorCode::DatabaseReadStopped, {});
        // "file is not a database", "database is locked": SQLite's words with the file.
        throw Error(ErrorCode::DatabaseUnreadable, {sqliteWords(), path});
    }
    if (integrityCheck) {
        const std::string fault = quickCheckFault(db);
        if (!fault.empty()) throw DamagedDatabase(ErrorCode::IntegrityCheckFailed, {QString::fromStdString(fault), path});
    }
}

// Prepares the one statement of `sql`, which must be a query.
void DaoRecordset::Private::prepare(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK) fail();
    if (!stmt) throw Error(ErrorCode::NoSqlStatement, {});
    sqlite3_stmt* second = nullptr;
    const int tailRc = sqlite3_prepare_v2(db, tail, int(text.constData() + text.size() - tail), &second, nullptr);
    sqlite3_finalize(second);
    if (tailRc != SQLITE_OK || second) throw Error(ErrorCode::OnlyOneStatement, {});
    if (sqlite3_column_count(stmt) == 0 || !sqlite3_stmt_readonly(stmt)) throw Error(ErrorCode::NotAQuery, {});
}

// Stands on the first row and describes the columns: by their declared types, else by the
// storage class of the first row's values.
void DaoRecordset::Private::describeColumns() {
    restart();
    const int columns = sqlite3_column_count(stmt);
    fields.resize(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        Field& f = fields[std::size_t(i)];
        f.info.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* declared = sqlite3_column_decltype(stmt, i);
        const auto type = declared ? daoTypeForDeclared(declared) : std::nullopt;
        const DaoType t = type ? *type
                               : daoTypeForStorageClass(position == Position::OnRow ? sqlite3_column_type(stmt, i) : 0);
        f.info.type = t.code;
        f.info.size = t.size;
        f.boolean = t.code == dao::Boolean;
        f.binary = isBinaryDaoType(t.code);
    }
}

DaoRecordset::DaoRecordset(const QString& databasePath, const QString& sql, const OpenOptions& options,
                           QObject* parent)
    : ResultSet(parent), d(std::make_unique<Private>()) {
    // The lock wait counts from here: options.busyTimeoutMs bounds the whole open.
    d->busy.timeout = std::chrono::milliseconds(std::max(0, options.busyTimeoutMs));
    d->busy.deadline = std::chrono::steady_clock::now() + d->busy.timeout;
    d->open(databasePath);
    d->checkFile(options.integrityCheck);
    d->prepare(sql);
    d->describeColumns();
    d->busy.opening = false;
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
        case Position::AfterLast: throwNoCurrentRow();
        case Position::LastNotFetched: d->position = Position::AfterLast; break;
        case Position::OnRow:
            if (d->row + 1 >= kReadRowLimit)
                throwReadLimit();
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
    return count32(rowCount());
}

std::int64_t DaoRecordset::rowCount() { return d->total >= 0 ? d->total : d->rowsSeen; }

int DaoRecordset::columnCount() const { return static_cast<int>(d->fields.size()); }

const ColumnInfo& DaoRecordset::columnInfo(int index) const {
    checkColumn(index);
    return d->fields[std::size_t(index)].info;
}

CellValue DaoRecordset::value(int index) {
    checkColumn(index);
    if (d->position == Position::AfterLast) throwNoCurrentRow();
    if (d->position == Position::LastNotFetched) d->fetchLast();
    return d->valueOf(d->fields[std::size_t(index)], index);
}

QStringList DaoRecordset::sourceFiles() const { return {d->path}; }

}  // namespace velmora::platform
