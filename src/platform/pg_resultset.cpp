#include <Velmora/platform/pg_resultset.h>

#include <Velmora/platform/character_cells.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/platform/odbc_connection_string.h>
#include <Velmora/platform/statement_count.h>
#include <Velmora/platform/units.h>
#include <Velmora/platform/value_text.h>

#include <libpq-fe.h>

#include <QByteArray>
#include <QStringList>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <vector>

namespace velmora::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultLoginSeconds = 15;
constexpr int kPollSliceMs = 50;

// ODBC SQL type codes.
constexpr std::int16_t kChar = 1, kNumeric = 2, kInteger = 4, kSmallInt = 5, kReal = 7, kDouble = 8, kDate = 9,
                       kTime = 10, kTimestamp = 11, kVarChar = 12, kBigInt = -5, kVarBinary = -3, kBit = -7;

// Type OIDs of the built-in types (pg_type.dat).
constexpr Oid kBoolOid = 16, kByteaOid = 17, kCharOid = 18, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kOidOid = 26,
              kFloat4Oid = 700, kFloat8Oid = 701, kBpcharOid = 1042, kVarcharOid = 1043, kDateOid = 1082,
              kTimeOid = 1083, kTimestampOid = 1114, kTimestamptzOid = 1184, kTimetzOid = 1266, kNumericOid = 1700,
              kUuidOid = 2950;
constexpr int kVarHeader = 4;  // typmods of char(n), varchar(n) and numeric(p,s) count it in

enum class Read { Text, Bool, Binary };

struct PgColumn {
    std::int16_t type = kVarChar;
    std::int32_t size = 0;
    Read read = Read::Text;
    bool sizedByValues = false;  // no declared size: the widest value's half-width cells
};

PgColumn columnFor(Oid oid, int typmod) {
    switch (oid) {
    case kBoolOid: return {kBit, 0, Read::Bool, false};
    case kInt2Oid: return {kSmallInt, 0, Read::Text, false};
    case kInt4Oid: return {kInteger, 0, Read::Text, false};
    case kInt8Oid:
    case kOidOid: return {kBigInt, 0, Read::Text, false};
    case kFloat4Oid: return {kReal, 0, Read::Text, false};
    case kFloat8Oid: return {kDouble, 0, Read::Text, false};
    case kNumericOid:
        if (typmod >= kVarHeader) return {kNumeric, std::int32_t(((typmod - kVarHeader) >> 16) & 0xffff), Read::Text, false};
        return {kNumeric, 0, Read::Text, true};
    case kDateOid: return {kDate, 0, Read::Text, false};
    case kTimeOid:
    case kTimetzOid: return {kTime, 0, Read::Text, false};
    case kTimestampOid:
    case kTimestamptzOid: return {kTimestamp, 0, Read::Text, false};
    case kCharOid: return {kChar, 1, Read::Text, false};
    case kBpcharOid:
        if (typmod >= kVarHeader) return {kChar, std::int32_t(typmod - kVarHeader), Read::Text, false};
        return {kChar, 0, Read::Text, true};
    case kVarcharOid:
        if (typmod >= kVarHeader) return {kVarChar, std::int32_t(typmod - kVarHeader), Read::Text, false};
        return {kVarChar, 0, Read::Text, true};
    case kUuidOid: return {kVarChar, 36, Read::Text, false};
    case kByteaOid: return {kVarBinary, 0, Read::Binary, false};
    default: return {kVarChar, 0, Read::Text, true};
    }
}

// The byte count of a bytea value in the server's text form: hex ("\x0a1b") or escape.
std::size_t byteaLength(const char* text, std::size_t length) {
    if (length >= 2 && text[0] == '\\' && text[1] == 'x') return (length - 2) / 2;
    std::size_t bytes = 0;
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &bytes);
    PQfreemem(raw);
    return bytes;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* result = nullptr) : r(result) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

}  // namespace

struct PgResultset::Private {
    Private(RowStore& rows, std::vector<ColumnInfo>& described) : columns(described), store(rows) {}

    QString shown;  // the connection string for messages, its passwords masked
    QStringList secrets;
    PGconn* conn = nullptr;
    PGcancel* cancel = nullptr;

    std::vector<ColumnInfo>& columns;
    std::vector<PgColumn> kinds;
    std::vector<std::int64_t> widest;
    RowStore& store;
    bool limited = false;  // reading stopped at the read limit with rows left unread

    ~Private() {
        close();
        if (cancel) PQfreeCancel(cancel);  // only here: a CancelOnStop may use it until the reading ends
    }

    void close() {
        if (conn) PQfinish(conn);  // ends the session: the server rolls back what is open
        conn = nullptr;
    }

    std::string scrub(std::string text) const { return scrubPasswordList(std::move(text), secrets); }

    [[noreturn]] void fail(ErrorCode code, const QStringList& args) {
        QStringList scrubbed;
        for (const QString& arg : args) scrubbed << QString::fromStdString(scrub(arg.toStdString()));
        close();
        throw Error(code, scrubbed);
    }
    [[noreturn]] void fail(ErrorCode code, const std::string& words) { fail(code, {QString::fromStdString(words)}); }

    // The code's values, then the connection's own words.
    [[noreturn]] void failConnection(ErrorCode code, QStringList args = {}) {
        args << QString::fromStdString(trimmed(conn ? PQerrorMessage(conn) : "out of memory"));
        fail(code, args);
    }

    // A stop request while the server works: cancel there, run the program's stop action (which
    // ends a program that has one), else give up.
    void honourStop() {
        if (!interruptRequested()) return;
        if (cancel) {
            char error[256];
            PQcancel(cancel, error, int(sizeof error));
        }
        stopIfInterrupted();
        fail(cancel ? ErrorCode::StoppedQueryCancelled : ErrorCode::StoppedBySignal, {QString::number(interruptSignal())});
    }

    // Waits until the socket is ready (POLLIN / POLLOUT) or the deadline passes; false then.
    bool waitForSocket(short events, std::optional<Clock::time_point> deadline) {
        for (;;) {
            honourStop();
            int slice = kPollSliceMs;
            if (deadline) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
                if (left <= 0) return false;
                slice = int(std::min<long long>(slice, left));
            }
            pollfd fd{PQsocket(conn), events, 0};
            if (fd.fd < 0) return true;  // libpq reports the broken connection itself
            const int ready = ::poll(&fd, 1, slice);
            if (ready > 0) return true;
            if (ready < 0 && errno != EINTR) return true;
        }
    }

    std::optional<Clock::time_point> loginDeadline() const {
        int seconds = kDefaultLoginSeconds;
        if (PQconninfoOption* options = PQconninfo(conn)) {
            for (const PQconninfoOption* o = options; o->keyword; ++o)
                if (std::strcmp(o->keyword, "connect_timeout") == 0 && o->val && *o->val) seconds = std::atoi(o->val);
            PQconninfoFree(options);
        }
        if (seconds <= 0) return std::nullopt;  // libpq's "wait indefinitely"
        return Clock::now() + std::chrono::seconds(std::max(seconds, 2));  // libpq's least is 2 s
    }

    void connect(const QString& connection, const std::optional<QString>& password) {
        const QByteArray dbname = connection.toUtf8();
        const QByteArray secret = password ? password->toUtf8() : QByteArray();
        // Later entries win over what the expanded connection string says.
        std::vector<const char*> keys{"dbname"}, values{dbname.constData()};
        if (password) {
            keys.push_back("password");
            values.push_back(secret.constData());
        }
        keys.insert(keys.end(), {"client_encoding", "fallback_application_name", nullptr});
        values.insert(values.end(), {"UTF8", "velmora", nullptr});
        conn = PQconnectStartParams(keys.data(), values.data(), 1);
        if (!conn || PQstatus(conn) == CONNECTION_BAD) failConnection(ErrorCode::CannotConnect, {shown});
        const auto deadline = loginDeadline();
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK) {
            if (state == PGRES_POLLING_FAILED) failConnection(ErrorCode::CannotConnect, {shown});
            if (!waitForSocket(state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline))
                fail(ErrorCode::ConnectTimedOut, {shown});
            state = PQconnectPoll(conn);
        }
        cancel = PQgetCancel(conn);
    }

    // The next result of the command sent, waiting for it as a stop allows; nullptr after the last.
    PGresult* nextResult() {
        while (PQisBusy(conn)) {
            waitForSocket(POLLIN, std::nullopt);
            if (!PQconsumeInput(conn)) failConnection(ErrorCode::ConnectionLost);
        }
        return PQgetResult(conn);
    }

    // Sends nothing more until every result of the command sent is taken; the first error is thrown.
    void finishCommand(ErrorCode code) {
        std::string failure;
        while (PGresult* r = nextResult()) {
            const Result result(r);
            if (failure.empty() && PQresultStatus(r) == PGRES_FATAL_ERROR) failure = trimmed(PQresultErrorMessage(r));
        }
        if (!failure.empty()) fail(code, failure);
    }

    void run(const char* command) {
        if (!PQsendQuery(conn, command)) failConnection(ErrorCode::TransactionRefused);
        finishCommand(ErrorCode::TransactionRefused);
    }

    void prepare(const QByteArray& sql) {
        if (!PQsendPrepare(conn, "", sql.constData(), 0, nullptr)) failConnection(ErrorCode::QueryFailed);
        std::string failure;
        bool several = false;
        while (PGresult* r = nextResult()) {
            const Result result(r);
            if (PQresultStatus(r) != PGRES_FATAL_ERROR || !failure.empty()) continue;
            failure = trimmed(PQresultErrorMessage(r));
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            several = state && std::strcmp(state, "42601") == 0 && primary && std::strstr(primary, "multiple commands");
        }
        if (several) {
            close();
            throw Error(ErrorCode::OnlyOneStatement, {});
        }
        if (!failure.empty()) fail(ErrorCode::QueryFailed, failure);

        if (!PQsendDescribePrepared(conn, "")) failConnection(ErrorCode::QueryFailed);
        int fields = -1;
        while (PGresult* r = nextResult()) {
            const Result result(r);
            if (PQresultStatus(r) == PGRES_COMMAND_OK && fields < 0) fields = PQnfields(r);
            else if (PQresultStatus(r) == PGRES_FATAL_ERROR && failure.empty()) failure = trimmed(PQresultErrorMessage(r));
        }
        if (!failure.empty()) fail(ErrorCode::QueryFailed, failure);
        if (fields <= 0) {
            close();
            throw Error(ErrorCode::NotAQuery, {});
        }
    }

    void describe(const PGresult* r) {
        const int n = PQnfields(r);
        for (int i = 0; i < n; ++i) {
            PgColumn kind = columnFor(PQftype(r, i), PQfmod(r, i));
            ColumnInfo info;
            info.name = QString::fromUtf8(PQfname(r, i));
            info.type = kind.type;
            info.size = kind.size;
            columns.push_back(info);
            kinds.push_back(kind);
        }
        widest.assign(columns.size(), 0);
        store.setColumns(columns.size());
    }

    void append(const PGresult* r) {
        std::string& arena = store.text();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            store.beginValue();
            const int c = int(i);
            if (PQgetisnull(r, 0, c)) {
                store.endValue(false);
                continue;
            }
            const char* text = PQgetvalue(r, 0, c);
            const auto length = std::size_t(PQgetlength(r, 0, c));
            switch (kinds[i].read) {
            case Read::Bool: arena.append(text[0] == 't' ? valuetext::kTrue : valuetext::kFalse); break;
            case Read::Binary: arena.append(valuetext::binarySizeText(byteaLength(text, length))); break;
            case Read::Text: {
                const std::string_view value(text, length);
                if (valuetext::isCleanUtf8(value)) arena.append(value);
                else valuetext::appendCleanUtf8(arena, value);
                if (kinds[i].sizedByValues) widest[i] = std::max(widest[i], cellsOfUtf8(value));
                break;
            }
            }
            store.endValue(true);
        }
        store.endRow();
    }

    void read() {
        if (!PQsendQueryPrepared(conn, "", 0, nullptr, nullptr, nullptr, 0)) failConnection(ErrorCode::QueryFailed);
        if (!PQsetSingleRowMode(conn)) failConnection(ErrorCode::QueryFailed);
        // A stop from elsewhere (the program's stop paths) cancels the query on the server too.
        const CancelOnStop cancelOnStop([this] {
            char error[256];
            if (cancel) PQcancel(cancel, error, int(sizeof error));
        });
        bool described = false;
        std::string failure;
        while (PGresult* r = nextResult()) {
            const Result result(r);
            const ExecStatusType status = PQresultStatus(r);
            if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
                if (!described) {
                    describe(r);
                    described = true;
                }
                if (status == PGRES_TUPLES_OK) continue;
                if (store.full()) {
                    // The rest is never asked for: the server stops producing it.
                    limited = true;
                    char error[256];
                    PQcancel(cancel, error, int(sizeof error));
                    break;
                }
                append(r);
                honourStop();
            } else if (status == PGRES_FATAL_ERROR && failure.empty()) {
                failure = trimmed(PQresultErrorMessage(r));
            }
        }
        if (limited) {
            close();
        } else {
            if (!failure.empty()) {
                honourStop();
                fail(ErrorCode::QueryFailed, failure);
            }
            run("ROLLBACK");
            close();
        }
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (kinds[i].sizedByValues)
                columns[i].size = std::int32_t(std::min<std::int64_t>(widest[i], std::numeric_limits<std::int32_t>::max()));
    }
};

PgResultset::PgResultset(const QString& connection, const QString& sql, const std::optional<QString>& password,
                         QObject* parent)
    : RowStoreResultSet(parent), d(std::make_unique<Private>(store(), columnList())) {
    d->shown = maskPostgresConnection(connection);
    d->secrets = postgresPasswordsIn(connection);
    if (password) d->secrets << *password;
    const QByteArray text = sql.toUtf8();
    const std::string_view statement(text.constData(), std::size_t(text.size()));
    if (countStatements(statement, SqlDialect::PostgreSQL) == 0) throw Error(ErrorCode::NoSqlStatement, {});
    const QString problem = postgresUriProblem(connection);
    if (!problem.isEmpty()) throw Error(ErrorCode::CannotConnect, {d->shown, problem});
    d->connect(connection, password);
    // Counted as this server lexes '...': the session reports standard_conforming_strings.
    const char* conforming = PQparameterStatus(d->conn, "standard_conforming_strings");
    const Backslashes backslashes = !conforming                       ? Backslashes::Unknown
                                    : std::strcmp(conforming, "on") == 0 ? Backslashes::Literal
                                                                         : Backslashes::Escape;
    if (countStatements(statement, SqlDialect::PostgreSQL, backslashes) > 1) {
        d->close();
        throw Error(ErrorCode::OnlyOneStatement, {});
    }
    d->run("BEGIN TRANSACTION READ ONLY");
    d->prepare(text);
    d->read();
    if (d->limited) stopAtReadLimit();
}

PgResultset::~PgResultset() = default;

QString PgResultset::Connect() const { return d->shown; }

}  // namespace velmora::platform
