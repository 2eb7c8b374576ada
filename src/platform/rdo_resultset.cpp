#include <Velmora/platform/rdo_resultset.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/input_file.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/platform/odbc_connection_string.h>
#include <Velmora/platform/odbc_types.h>
#include <Velmora/platform/statement_count.h>
#include <Velmora/platform/units.h>
#include <Velmora/platform/value_text.h>

#include <QRegularExpression>

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <condition_variable>
#include <limits>
#include <optional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace velmora::platform {
namespace {

// A statement runs inside the driver until the server answers, where no progress report can see
// a stop request. While it runs, a watcher cancels it when one comes (ODBC lets another thread
// call SQLCancel on an executing statement); the driver then fails it as cancelled, and the
// caller stops at its next safe point.
class CancelOnInterrupt {
public:
    explicit CancelOnInterrupt(SQLHSTMT stmt) : stmt_(stmt), watcher_([this] { watch(); }) {}
    ~CancelOnInterrupt() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        watcher_.join();
    }
    CancelOnInterrupt(const CancelOnInterrupt&) = delete;
    CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done_) {
            if (interruptRequested()) {
                SQLCancel(stmt_);
                return;
            }
            wake_.wait_for(lock, std::chrono::milliseconds(50));
        }
    }

    SQLHSTMT stmt_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread watcher_;  // last: it starts once the rest is set up
};

// Connecting and logging in happen inside the driver too, and ODBC has no way to cancel them: the
// connection is made on a thread of its own, so that a stop is seen at once (a program with a
// stop action ends while the driver still waits; a host waits for the login timeout).
SQLRETURN connectGivingWayToStop(SQLHDBC dbc, const QString& connection) {
    SQLRETURN rc = SQL_ERROR;
    runGivingWayToStop([&] {
        rc = SQLDriverConnectW(dbc, nullptr, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(connection.utf16())),
                               SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    });
    return rc;
}

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR is UTF-16");

constexpr SQLULEN kLoginTimeoutSeconds = 15;
constexpr SQLLEN kChunkBytes = 8192;

const SQLWCHAR* wide(const QString& s) { return reinterpret_cast<const SQLWCHAR*>(s.utf16()); }

// Length of a wide text a driver wrote: up to the reported length, but never past the first
// NUL (the SQLite driver reports names' UTF-8 byte counts) nor the buffer.
std::size_t wideLength(const SQLWCHAR* text, SQLSMALLINT reported, std::size_t capacity) {
    const std::size_t limit = std::min<std::size_t>(std::size_t(std::max<SQLSMALLINT>(reported, 0)), capacity - 1);
    std::size_t n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

// Every diagnostic record of a handle as "[SQLSTATE] message", joined by "; ".
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    std::string out;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, message,
                                            SQLSMALLINT(std::size(message)), &length);
        if (!SQL_SUCCEEDED(rc)) break;
        if (!out.empty()) out += "; ";
        out += '[';
        valuetext::appendUtf16(out, reinterpret_cast<const char16_t*>(state), 5);
        out += "] ";
        valuetext::appendUtf16(out, reinterpret_cast<const char16_t*>(message),
                               wideLength(message, length, std::size(message)));
    }
    return out.empty() ? std::string("the ODBC driver reported a failure without a message") : out;
}

// The kind of server behind a connection, by the name the driver gives it.
enum class Server { PostgreSQL, MySQL, Other };

Server serverOf(SQLHDBC dbc) {
    SQLWCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DBMS_NAME, name, SQLSMALLINT(sizeof name), &length))) return Server::Other;
    const QString dbms = QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                            qsizetype(wideLength(name, SQLSMALLINT(length / sizeof(SQLWCHAR)), std::size(name))));
    if (dbms.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive)) return Server::PostgreSQL;
    if (dbms.contains(QLatin1String("MySQL"), Qt::CaseInsensitive) || dbms.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive))
        return Server::MySQL;
    return Server::Other;
}

SqlDialect dialectOf(Server server) {
    switch (server) {
    case Server::PostgreSQL: return SqlDialect::PostgreSQL;
    case Server::MySQL: return SqlDialect::MySQL;
    case Server::Other: break;
    }
    return SqlDialect::Any;
}

std::size_t statementsIn(const QString& sql, SqlDialect dialect, Backslashes backslashes = Backslashes::Unknown) {
    const QByteArray text = sql.toUtf8();
    return countStatements(std::string_view(text.constData(), std::size_t(text.size())), dialect, backslashes);
}

}  // namespace

struct RdoResultset::Private {
    Private(RowStore& rows, std::vector<ColumnInfo>& described) : columns(described), store(rows) {}

    QString connection;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    bool connected = false;

    std::vector<ColumnInfo>& columns;
    std::vector<OdbcRead> reads;
    RowStore& store;          // the rows fetched so far
    bool complete = false;    // the driver has no more rows
    bool limited = false;     // reading stopped at the read limit with rows left unread

    std::vector<char16_t> chunk = std::vector<char16_t>(kChunkBytes / sizeof(char16_t));
    std::optional<bool> narrowText;  // texts are read as UTF-8 (textAsUtf8)
    std::string narrow;              // such a text's bytes

    std::optional<CancelOnStop> cancelOnStop;  // while the statement lives

    ~Private() { release(); }

    void release() {
        cancelOnStop.reset();  // waits for a cancel under way, which uses the statement
        if (stmt) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        if (connected) {
            SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);  // undo whatever the statement may have written
            SQLDisconnect(dbc);
        }
        if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
        stmt = SQL_NULL_HSTMT;
        dbc = SQL_NULL_HDBC;
        env = SQL_NULL_HENV;
        connected = false;
    }

    // `step` says what failed; the driver's words are its value.
    [[noreturn]] void fail(SQLSMALLINT type, SQLHANDLE handle, ErrorCode step) {
        const std::string words = scrubPasswords(diagnostics(type, handle), connection);
        release();
        throw Error(step, {QString::fromStdString(words)});
    }

    void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, ErrorCode step) {
        if (!SQL_SUCCEEDED(rc)) fail(type, handle, step);
    }

    // Runs one statement of the library's own; throws with the driver's words when it fails.
    void runOwn(const char* sql, ErrorCode step) {
        SQLHSTMT own = SQL_NULL_HSTMT;
        check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &own), SQL_HANDLE_DBC, dbc, step);
        const QString text = QString::fromLatin1(sql);
        if (SQL_SUCCEEDED(SQLExecDirectW(own, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS))) {
            SQLFreeHandle(SQL_HANDLE_STMT, own);
            return;
        }
        const std::string words = diagnostics(SQL_HANDLE_STMT, own);
        SQLFreeHandle(SQL_HANDLE_STMT, own);
        release();
        throw Error(step, {QString::fromStdString(scrubPasswords(words, connection))});
    }

    // The first value of a query of the library's own (a null as ""); nullopt when it fails.
    std::optional<std::string> ownValue(const char* sql) {
        SQLHSTMT own = SQL_NULL_HSTMT;
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &own))) return std::nullopt;
        std::optional<std::string> out;
        const QString text = QString::fromLatin1(sql);
        if (SQL_SUCCEEDED(SQLExecDirectW(own, const_cast<SQLWCHAR*>(wide(text)), SQL_NTS)) && SQL_SUCCEEDED(SQLFetch(own))) {
            char value[256] = {};
            SQLLEN indicator = 0;
            if (SQL_SUCCEEDED(SQLGetData(own, 1, SQL_C_CHAR, value, sizeof value, &indicator)))
                out = indicator > 0 ? std::string(value, qstrnlen(value, sizeof value)) : std::string();
        }
        SQLFreeHandle(SQL_HANDLE_STMT, own);
        return out;
    }

    // How the server lexes a backslash in '...', asked of it.
    Backslashes backslashesOf(Server server) {
        if (server == Server::PostgreSQL) {
            const auto conforming = ownValue("SHOW standard_conforming_strings");
            if (conforming == "on") return Backslashes::Literal;
            if (conforming == "off") return Backslashes::Escape;
        } else if (server == Server::MySQL) {
            if (const auto mode = ownValue("SELECT @@SESSION.sql_mode"))
                return mode->find("NO_BACKSLASH_ESCAPES") != std::string::npos ? Backslashes::Literal : Backslashes::Escape;
        }
        return Backslashes::Unknown;
    }

    void open(const QString& sql) {
        if (statementsIn(sql, SqlDialect::Any) == 0) throw Error(ErrorCode::NoSqlStatement, {});
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
            throw Error(ErrorCode::OdbcSetupFailed, {});
        check(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              SQL_HANDLE_ENV, env, ErrorCode::OdbcEnvironmentFailed);
        check(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), SQL_HANDLE_ENV, env, ErrorCode::OdbcConnectionFailed);
        SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);
        SQLSetConnectAttrW(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        check(connectGivingWayToStop(dbc, connection), SQL_HANDLE_DBC, dbc, ErrorCode::OdbcConnectFailed);
        connected = true;
        const Server server = serverOf(dbc);
        if (statementsIn(sql, dialectOf(server), backslashesOf(server)) > 1) {
            release();
            throw Error(ErrorCode::OnlyOneStatement, {});
        }
        // Transactions the server itself keeps read-only, set while auto-commit is still on: a
        // session setting made inside the query's own transaction would reach only later ones.
        const char* readOnly = server == Server::PostgreSQL ? "SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"
                               : server == Server::MySQL    ? "SET SESSION TRANSACTION READ ONLY"
                                                            : nullptr;
        if (readOnly) runOwn(readOnly, ErrorCode::CannotMakeReadOnly);
        // Read-only by construction: the statement runs in a transaction that is always rolled
        // back. Drivers without transactions refuse the attribute; they get the access-mode hint only.
        SQLSetConnectAttrW(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, ErrorCode::OdbcStatementFailed);
        cancelOnStop.emplace([statement = stmt] { SQLCancel(statement); });
        SQLRETURN rc;
        {
            const CancelOnInterrupt cancel(stmt);
            rc = SQLExecDirectW(stmt, const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS);
        }
        if (rc != SQL_NO_DATA) check(rc, SQL_HANDLE_STMT, stmt, ErrorCode::SqlFailed);

        SQLSMALLINT count = 0;
        check(SQLNumResultCols(stmt, &count), SQL_HANDLE_STMT, stmt, ErrorCode::SqlFailed);
        if (count <= 0) {
            release();
            throw Error(ErrorCode::NotAQuery, {});
        }
        for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
            SQLWCHAR name[512] = {};
            SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            check(SQLDescribeColW(stmt, i, name, SQLSMALLINT(std::size(name)), &nameLength, &type, &size, &digits,
                                  &nullable),
                  SQL_HANDLE_STMT, stmt, ErrorCode::CannotDescribeResult);
            ColumnInfo info;
            info.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                           qsizetype(wideLength(name, nameLength, std::size(name))));
            info.type = foldOdbcType(type);
            info.size = size > SQLULEN(INT32_MAX) ? INT32_MAX : std::int32_t(size);
            columns.push_back(info);
            reads.push_back(odbcReadFor(info.type));
        }
        store.setColumns(columns.size());
    }

    // Reads a value in chunks (wide text or bytes) onto `out`; false for null.
    bool readChunks(SQLUSMALLINT column, bool text, std::string& out) {
        const SQLSMALLINT cType = text ? SQL_C_WCHAR : SQL_C_BINARY;
        const SQLLEN room = kChunkBytes - (text ? SQLLEN(sizeof(char16_t)) : 0);  // wide text ends in a NUL
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(stmt, column, cType, chunk.data(), kChunkBytes, &indicator);
            if (rc == SQL_NO_DATA) return true;
            check(rc, SQL_HANDLE_STMT, stmt, ErrorCode::CannotReadValue);
            if (indicator == SQL_NULL_DATA) return false;
            // SQL_SUCCESS_WITH_INFO: the value was cut to the buffer, whatever the length says
            const bool more = rc == SQL_SUCCESS_WITH_INFO || indicator == SQL_NO_TOTAL || indicator > room;
            const SQLLEN bytes = more ? room : indicator;
            if (text) {
                std::size_t units = std::size_t(bytes) / sizeof(char16_t);
                // MariaDB Connector/ODBC 3.1 reports some wide texts two bytes short (twelve Chinese
                // characters as 22 bytes) while it writes them whole: the text ends at its terminator.
                if (!more)
                    while (units < std::size_t(room) / sizeof(char16_t) && chunk[units] != 0) ++units;
                valuetext::appendUtf16(out, chunk.data(), units);
            } else {
                std::string hex;
                valuetext::assignHex(hex, chunk.data(), std::size_t(bytes));
                out += hex;
            }
            if (!more || rc == SQL_SUCCESS) return true;
        }
    }

    // MariaDB Connector/ODBC 3.1 miscounts some texts it converts to wide characters (every "四"
    // as one byte) and cuts a long one to that count, losing its end. Its narrow texts are the
    // connection's character set, utf8mb4 unless the connection string names another: those are
    // read as UTF-8 instead.
    bool textAsUtf8() {
        if (narrowText) return *narrowText;
        SQLWCHAR name[64] = {};
        SQLSMALLINT length = 0;
        std::string driver;
        if (SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DRIVER_NAME, name, SQLSMALLINT(sizeof name), &length)))
            valuetext::appendUtf16(driver, reinterpret_cast<const char16_t*>(name),
                                   wideLength(name, SQLSMALLINT(length / SQLSMALLINT(sizeof(SQLWCHAR))), std::size(name)));
        static const QRegularExpression otherCharset(QStringLiteral(R"((^|;)\s*CHARSET\s*=\s*(?!utf8mb4\s*(;|$)|utf8\s*(;|$)))"),
                                                     QRegularExpression::CaseInsensitiveOption);
        narrowText = driver.find("maodbc") != std::string::npos && !otherCharset.match(connection).hasMatch();
        return *narrowText;
    }

    // A text read as UTF-8 bytes, in chunks put together before they are checked. False for null.
    bool readUtf8Chunks(SQLUSMALLINT column, std::string& out) {
        char* const buffer = reinterpret_cast<char*>(chunk.data());
        const SQLLEN room = kChunkBytes - 1;  // narrow text ends in a NUL
        narrow.clear();
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, kChunkBytes, &indicator);
            if (rc == SQL_NO_DATA) break;
            check(rc, SQL_HANDLE_STMT, stmt, ErrorCode::CannotReadValue);
            if (indicator == SQL_NULL_DATA) return false;
            const bool more = rc == SQL_SUCCESS_WITH_INFO || indicator == SQL_NO_TOTAL || indicator > room;
            narrow.append(buffer, std::size_t(more ? room : indicator));
            if (!more) break;
        }
        valuetext::appendCleanUtf8(out, narrow);
        return true;
    }

    // A binary value shows as its size: the length the driver reports, or the bytes counted
    // chunk by chunk when it does not know it. False for null.
    bool readBinarySize(SQLUSMALLINT column, std::string& out) {
        std::size_t total = 0;
        for (;;) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_BINARY, chunk.data(), kChunkBytes, &indicator);
            if (rc == SQL_NO_DATA) break;
            check(rc, SQL_HANDLE_STMT, stmt, ErrorCode::CannotReadValue);
            if (indicator == SQL_NULL_DATA) return false;
            if (indicator != SQL_NO_TOTAL) {
                total += std::size_t(indicator);  // what is left of the value, this chunk included
                break;
            }
            total += std::size_t(kChunkBytes);
            if (rc == SQL_SUCCESS) break;
        }
        out += valuetext::binarySizeText(total);
        return true;
    }

    // Reads one value's text form onto `out`; false for null.
    bool readValue(SQLUSMALLINT column, OdbcRead read, std::string& out) {
        SQLLEN indicator = 0;
        valuetext::NumberBuffer number;
        switch (read) {
            case OdbcRead::Bit: {
                unsigned char bit = 0;
                check(SQLGetData(stmt, column, SQL_C_BIT, &bit, sizeof bit, &indicator), SQL_HANDLE_STMT, stmt,
                      ErrorCode::CannotReadValue);
                if (indicator == SQL_NULL_DATA) return false;
                out += bit ? valuetext::kTrue : valuetext::kFalse;
                return true;
            }
            case OdbcRead::Integer: {
                SQLBIGINT v = 0;
                check(SQLGetData(stmt, column, SQL_C_SBIGINT, &v, sizeof v, &indicator), SQL_HANDLE_STMT, stmt,
                      ErrorCode::CannotReadValue);
                if (indicator == SQL_NULL_DATA) return false;
                out += valuetext::formatInteger(v, number);
                return true;
            }
            case OdbcRead::Floating: {
                double v = 0;
                check(SQLGetData(stmt, column, SQL_C_DOUBLE, &v, sizeof v, &indicator), SQL_HANDLE_STMT, stmt,
                      ErrorCode::CannotReadValue);
                if (indicator == SQL_NULL_DATA) return false;
                out += valuetext::formatDouble(v, number);
                return true;
            }
            case OdbcRead::Binary: return readBinarySize(column, out);
            case OdbcRead::Text: return textAsUtf8() ? readUtf8Chunks(column, out) : readChunks(column, true, out);
        }
        return false;
    }

    // Fetches the next row into the store; false when the driver has no more.
    bool fetchOne() {
        if (complete || limited) return false;
        if (store.full()) {
            // The rest is never asked for: release the statement so the server stops producing it.
            limited = true;
            release();
            return false;
        }
        if (!stmt) throw Error(ErrorCode::ConnectionClosed, {});
        const SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA) {
            complete = true;
            release();
            return false;
        }
        check(rc, SQL_HANDLE_STMT, stmt, ErrorCode::CannotFetchRow);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            store.beginValue();
            store.endValue(readValue(SQLUSMALLINT(i + 1), reads[i], store.text()));
        }
        store.endRow();
        return true;
    }
};

RdoResultset::RdoResultset(const QString& connectionString, const QString& sql, QObject* parent)
    : RowStoreResultSet(parent), d(std::make_unique<Private>(store(), columnList())) {
    d->connection = connectionString;
    // A file the connection names (a SQLite driver's Database=) is looked at before the driver
    // opens it: a FIFO or a device would block the open for good.
    for (const QString& file : databaseFilesIn(connectionString))
        if (auto problem = inputFileProblem(file, InputKind::Database)) throw *problem;
    d->open(sql);
    MoveFirst();
}

RdoResultset::~RdoResultset() = default;

bool RdoResultset::readRow() {
    const bool read = d->fetchOne();
    if (d->limited) stopAtReadLimit();
    return read;
}

QString RdoResultset::Connect() const { return maskPassword(d->connection); }

QStringList RdoResultset::sourceFiles() const { return databaseFilesIn(d->connection); }

}  // namespace velmora::platform
