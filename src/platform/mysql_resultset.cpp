#include <Velmora/platform/mysql_resultset.h>

#include <Velmora/platform/character_cells.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/platform/units.h>
#include <Velmora/platform/value_text.h>

#include <mysql.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace velmora::platform {
namespace {

// ODBC SQL type codes.
constexpr std::int16_t kBit = -7, kTinyInt = -6, kSmallInt = 5, kInteger = 4, kBigInt = -5, kReal = 7, kDouble = 8,
                       kDecimal = 3, kDate = 9, kTime = 10, kTimestamp = 11, kChar = 1, kVarChar = 12, kBinary = -2,
                       kVarBinary = -3, kLongVarBinary = -4;

// The character set number of binary strings (BLOB, BINARY, VARBINARY, BIT, GEOMETRY).
constexpr unsigned kBinaryCharset = 63;
// The server's error numbers the check tells apart.
constexpr unsigned kParseError = 1064, kEmptyQuery = 1065, kNotPreparable = 1295;
// A cancel connects and sends one statement: it gives up after this long.
constexpr unsigned kCancelTimeoutSeconds = 1;

// How a column's values become text.
enum class Read {
    Text,     // the server's text, cleaned UTF-8
    Binary,   // "(二进制 N 字节)"
    Flag,     // BIT(1): "-1" / "0"
    Bits,     // BIT(n): the unsigned number of its big-endian bytes
};

struct ReadColumn {
    ColumnInfo info;
    Read read = Read::Text;
    bool sizedByValues = false;  // TEXT, JSON: the widest value gives the width
    std::int64_t widest = 0;
};

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

struct MysqlCloser {
    void operator()(MYSQL* m) const { mysql_close(m); }
};
using Connection = std::unique_ptr<MYSQL, MysqlCloser>;

QString driverText(MYSQL* m, const MysqlConnection& server) {
    const QString text = QString::fromUtf8(mysql_error(m)).trimmed();
    return withoutPassword(text.isEmpty() ? QStringLiteral("the server gave no reason") : text, server.password);
}

// A connection as the URL asks for it; nullptr with the library's words in `error`.
Connection connectTo(const MysqlConnection& server, unsigned timeoutSeconds, QString* error) {
    initLibrary();
    Connection m(mysql_init(nullptr));
    if (!m) {
        *error = QStringLiteral("out of memory");
        return nullptr;
    }
    mysql_optionsv(m.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeoutSeconds);
    const unsigned noLocalFiles = 0;
    mysql_optionsv(m.get(), MYSQL_OPT_LOCAL_INFILE, &noLocalFiles);
    mysql_optionsv(m.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (server.protocol != MysqlConnection::Protocol::Default) {
        const unsigned protocol =
            server.protocol == MysqlConnection::Protocol::Tcp ? MYSQL_PROTOCOL_TCP : MYSQL_PROTOCOL_SOCKET;
        mysql_optionsv(m.get(), MYSQL_OPT_PROTOCOL, &protocol);
    }
    const QByteArray host = server.host.toUtf8(), user = server.user.toUtf8(), password = server.password.toUtf8(),
                     database = server.database.toUtf8(), socket = server.socket.toUtf8();
    const auto orNull = [](const QByteArray& s) { return s.isEmpty() ? nullptr : s.constData(); };
    // No CLIENT_MULTI_STATEMENTS: one statement per call, whatever the text holds.
    if (!mysql_real_connect(m.get(), orNull(host), orNull(user), orNull(password), orNull(database),
                            unsigned(std::max(server.port, 0)), orNull(socket), 0)) {
        *error = driverText(m.get(), server);
        return nullptr;
    }
    return m;
}

// Ends the running statement of connection `thread` (or, with `connection`, the connection
// itself, which also ends a server thread waiting to send rows nobody reads) from a second
// connection; gives up quietly after about a second (the server may be gone, the statement over).
void killQuery(const MysqlConnection& server, unsigned long thread, bool connection = false) {
    QString ignored;
    const Connection m = connectTo(server, kCancelTimeoutSeconds, &ignored);
    if (!m) return;
    const std::string kill = (connection ? "KILL CONNECTION " : "KILL QUERY ") + std::to_string(thread);
    mysql_real_query(m.get(), kill.data(), kill.size());
}

// The statement's first word, skipping blanks and comments (an executable comment, /*! … */ or
// /*M! … */, is code: its text counts), upper-cased; "(" for a parenthesised query.
std::string firstWord(const QByteArray& sql) {
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            ++i;
        } else if (c == '#' || (c == '-' && i + 2 < n && sql[i + 1] == '-' && (sql[i + 2] == ' ' || sql[i + 2] == '\t'))) {
            while (i < n && sql[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            qsizetype j = i + 2;
            if (j < n && sql[j] == 'M') ++j;
            if (j < n && sql[j] == '!') {  // executable: skip the marker and its version number
                ++j;
                while (j < n && sql[j] >= '0' && sql[j] <= '9') ++j;
                i = j;
                continue;
            }
            const qsizetype end = sql.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == '*' && i + 1 < n && sql[i + 1] == '/') {  // the end of an executable comment
            i += 2;
        } else {
            break;
        }
    }
    if (i < n && sql[i] == '(') return "(";
    std::string word;
    for (; i < n && ((sql[i] >= 'A' && sql[i] <= 'Z') || (sql[i] >= 'a' && sql[i] <= 'z') || sql[i] == '_'); ++i)
        word += char(sql[i] >= 'a' && sql[i] <= 'z' ? sql[i] - 'a' + 'A' : sql[i]);
    return word;
}

// Statements that read, by their first word. Some statements that return rows also write and
// are taken by a read-only transaction (ANALYZE TABLE updates statistics and commits, CHECK
// TABLE may mark a table): only queries are run.
bool isQueryWord(const std::string& word) {
    for (const char* query : {"SELECT", "WITH", "VALUES", "TABLE", "(", "SHOW", "DESC", "DESCRIBE", "EXPLAIN"})
        if (word == query) return true;
    return false;
}

// The server's parser checks the query without running it: one statement, with rows.
void checkOneQuery(MYSQL* m, const QByteArray& sql, const MysqlConnection& server) {
    const auto prepares = [m](const char* text, std::size_t size, unsigned* error, QString* words, unsigned* fields) {
        MYSQL_STMT* stmt = mysql_stmt_init(m);
        if (!stmt) throw Error(ErrorCode::OutOfMemory, {});
        const bool ok = mysql_stmt_prepare(stmt, text, size) == 0;
        if (error) *error = mysql_stmt_errno(stmt);
        if (words) *words = QString::fromUtf8(mysql_stmt_error(stmt));
        if (fields) *fields = ok ? mysql_stmt_field_count(stmt) : 0;
        mysql_stmt_close(stmt);
        return ok;
    };
    unsigned error = 0, fields = 0;
    QString words;
    if (prepares(sql.constData(), std::size_t(sql.size()), &error, &words, &fields)) {
        if (fields == 0 || !isQueryWord(firstWord(sql)))
            throw Error(ErrorCode::NoRowsReturned, {});
        return;
    }
    if (error == kEmptyQuery) throw Error(ErrorCode::NoSqlStatement, {});
    // A statement the parser takes, then more: the text holds a second statement.
    if (error == kParseError)
        for (qsizetype end = sql.indexOf(';'); end >= 0; end = sql.indexOf(';', end + 1))
            if (prepares(sql.constData(), std::size_t(end), nullptr, nullptr, nullptr))
                throw Error(ErrorCode::OnlyOneStatement, {});
    words = withoutPassword(words, server.password);
    if (error == kNotPreparable) throw Error(ErrorCode::CannotCheckStatement, {words});
    throw Error(ErrorCode::QueryFailed, {words});
}

ReadColumn columnFor(const MYSQL_FIELD& f) {
    ReadColumn c;
    c.info.name = QString::fromUtf8(f.name, qsizetype(f.name_length));
    const bool binary = f.charsetnr == kBinaryCharset;
    // Declared lengths count bytes of the column's character set: a utf8mb4 VARCHAR(20) is 80.
    const auto characters = [&f] {
        const MARIADB_CHARSET_INFO* charset = mariadb_get_charset_by_nr(f.charsetnr);
        const unsigned perCharacter = charset && charset->char_maxlen > 0 ? charset->char_maxlen : 1;
        return std::int32_t(std::min<unsigned long>(f.length / perCharacter, std::numeric_limits<std::int32_t>::max()));
    };
    switch (f.type) {
    case MYSQL_TYPE_TINY: c.info.type = kTinyInt; break;
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_YEAR: c.info.type = kSmallInt; break;
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG: c.info.type = kInteger; break;
    case MYSQL_TYPE_LONGLONG: c.info.type = kBigInt; break;
    case MYSQL_TYPE_FLOAT: c.info.type = kReal; break;
    case MYSQL_TYPE_DOUBLE: c.info.type = kDouble; break;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: {
        c.info.type = kDecimal;
        const long digits = long(f.length) - (f.decimals > 0 ? 1 : 0) - ((f.flags & UNSIGNED_FLAG) ? 0 : 1);
        c.info.size = std::int32_t(std::max(digits, 1L));
        break;
    }
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: c.info.type = kDate; break;
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_TIME2: c.info.type = kTime; break;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_DATETIME2:
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_TIMESTAMP2: c.info.type = kTimestamp; break;
    case MYSQL_TYPE_BIT:
        if (f.length <= 1) {
            c.info.type = kBit;
            c.read = Read::Flag;
        } else {
            c.info.type = kBigInt;
            c.read = Read::Bits;
        }
        break;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
        c.info.type = binary ? kBinary : kChar;
        if (binary) c.read = Read::Binary;
        else c.info.size = characters();
        break;
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
        c.info.type = binary ? kVarBinary : kVarChar;
        if (binary) c.read = Read::Binary;
        else c.info.size = characters();
        break;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
        if (binary || f.type == MYSQL_TYPE_GEOMETRY) {
            c.info.type = kLongVarBinary;
            c.read = Read::Binary;
        } else {
            c.info.type = kVarChar;
            c.sizedByValues = true;
        }
        break;
    default:  // JSON (MySQL), NULL and whatever else comes as text
        c.info.type = kVarChar;
        c.sizedByValues = true;
        break;
    }
    return c;
}

}  // namespace

struct MysqlResultset::Private {
    explicit Private(RowStore& rows) : store(rows) {}

    std::vector<ReadColumn> columns;
    RowStore& store;
    valuetext::NumberBuffer number{};

    void append(ReadColumn& c, const char* value, unsigned long length) {
        store.beginValue();
        if (value) {
            std::string& arena = store.text();
            const std::size_t start = arena.size();
            switch (c.read) {
            case Read::Text:
                valuetext::appendCleanUtf8(arena, std::string_view(value, length));
                if (c.sizedByValues)
                    c.widest = std::max(c.widest, cellsOfUtf8(std::string_view(arena).substr(start)));
                break;
            case Read::Binary: arena.append(valuetext::binarySizeText(length)); break;
            case Read::Flag: arena.append(length > 0 && value[0] != 0 ? valuetext::kTrue : valuetext::kFalse); break;
            case Read::Bits: {
                std::uint64_t n = 0;
                for (unsigned long i = 0; i < length; ++i) n = (n << 8) | static_cast<unsigned char>(value[i]);
                arena.append(std::to_string(n));
                break;
            }
            }
        }
        store.endValue(value != nullptr);
    }

    void read(const MysqlConnection& server, const QString& sql) {
        QString why;
        const Connection m = connectTo(server, unsigned(std::max(server.connectTimeoutSeconds, 1)), &why);
        if (!m) throw Error(ErrorCode::CannotConnect, {server.shown, why});
        const auto fail = [&](ErrorCode code) { throw Error(code, {driverText(m.get(), server)}); };

        const QByteArray text = sql.toUtf8();
        checkOneQuery(m.get(), text, server);
        static constexpr std::string_view kReadOnly = "START TRANSACTION READ ONLY";
        if (mysql_real_query(m.get(), kReadOnly.data(), kReadOnly.size()) != 0) fail(ErrorCode::ReadOnlyTransactionFailed);

        const unsigned long thread = mysql_thread_id(m.get());
        const CancelOnStop cancel([server, thread] { killQuery(server, thread); });
        if (mysql_real_query(m.get(), text.constData(), static_cast<unsigned long>(text.size())) != 0) fail(ErrorCode::QueryFailed);
        MYSQL_RES* result = mysql_use_result(m.get());
        if (!result) {
            if (mysql_errno(m.get()) != 0) fail(ErrorCode::QueryFailed);
            throw Error(ErrorCode::NoRowsReturned, {});
        }
        // Freeing an unbuffered result fetches what is left of it: a result given up early is
        // first ended on the server and cut off here.
        bool abandon = true;
        const auto release = [&] {
            if (abandon) {
                killQuery(server, thread, true);
                mariadb_cancel(m.get());
            }
            mysql_free_result(result);
        };
        try {
            const unsigned n = mysql_num_fields(result);
            const MYSQL_FIELD* fields = mysql_fetch_fields(result);
            for (unsigned i = 0; i < n; ++i) columns.push_back(columnFor(fields[i]));
            store.setColumns(n);
            while (!store.full()) {
                MYSQL_ROW values = mysql_fetch_row(result);
                if (!values) break;
                const unsigned long* lengths = mysql_fetch_lengths(result);
                for (unsigned i = 0; i < n; ++i) append(columns[i], values[i], lengths[i]);
                store.endRow();
            }
            if (!store.full()) {
                if (mysql_errno(m.get()) != 0) fail(ErrorCode::ReadingRowsFailed);
                abandon = false;
            }
        } catch (...) {
            release();
            throw;
        }
        release();
        if (!abandon) {
            static constexpr std::string_view kRollback = "ROLLBACK";
            mysql_real_query(m.get(), kRollback.data(), kRollback.size());
        }
        for (ReadColumn& c : columns)
            if (c.sizedByValues)
                // At least two cells, so that a column of short values still shows; at most the
                // widest column a table takes, so that a long text is cut rather than refused.
                c.info.size = std::int32_t(std::clamp<std::int64_t>(c.widest, 2, kMaxColumnCells));
    }
};

MysqlResultset::MysqlResultset(const MysqlConnection& server, const QString& sql, QObject* parent)
    : RowStoreResultSet(parent), d(std::make_unique<Private>(store())) {
    d->read(server, sql);
    for (const ReadColumn& c : d->columns) columnList().push_back(c.info);
}

MysqlResultset::~MysqlResultset() = default;

}  // namespace velmora::platform
