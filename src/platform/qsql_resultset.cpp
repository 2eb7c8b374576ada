#include <Velmora/platform/qsql_resultset.h>

#include <Velmora/platform/character_cells.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/units.h>
#include <Velmora/platform/value_text.h>

#include <mysql.h>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>

#include <algorithm>
#include <limits>
#include <vector>

namespace velmora::platform {
namespace {

// ODBC SQL type codes.
constexpr std::int16_t kBit = -7, kSmallInt = 5, kInteger = 4, kBigInt = -5, kReal = 7, kDouble = 8, kDate = 9,
                       kTime = 10, kTimestamp = 11, kVarBinary = -3, kVarChar = 12,
                       kNumeric = 2;

// Types without a case of their own, text among them, become VARCHAR and are later written through
// QVariant::toString.
std::int16_t odbcTypeFor(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Bool: return kBit;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort: return kSmallInt;
    case QMetaType::Int:
    case QMetaType::UInt: return kInteger;
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return kBigInt;
    case QMetaType::Float: return kReal;
    case QMetaType::Double: return kDouble;
    case QMetaType::QDate: return kDate;
    case QMetaType::QTime: return kTime;
    case QMetaType::QDateTime: return kTimestamp;
    case QMetaType::QByteArray: return kVarBinary;
    default: return kVarChar;
    }
}

// What Qt's MySQL driver does not say about a column: QSqlField::length() is the declared length
// in bytes of the result's character set (a utf8mb4 VARCHAR(20) is 80, TEXT 262140), and text in a
// *_bin collation or JSON comes as QByteArray because the server flags it BINARY. The client
// library's own field description tells: the character set (63 is binary) and its bytes a
// character.
struct MysqlColumn {
    bool text = false;           // a character column, whatever Qt's type for it
    bool sizedByValues = false;  // TEXT, JSON: no useful declared length
    std::int32_t characters = 0; // CHAR/VARCHAR: the declared length in characters
};

bool isMysqlTextType(enum_field_types type) {
    switch (type) {
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_ENUM:
    case MYSQL_TYPE_SET:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_JSON: return true;
    default: return false;
    }
}

// The columns of a query run by Qt's MySQL driver; empty for any other driver.
std::vector<MysqlColumn> mysqlColumns(const QSqlQuery& query) {
    constexpr unsigned kBinaryCharset = 63;
    std::vector<MysqlColumn> out;
    const QSqlResult* result = query.result();
    if (!result) return out;
    const QVariant handle = result->handle();
    MYSQL_RES* res = nullptr;
    bool own = false;
    // The driver hands out the result's description (MYSQL_RES, also for a prepared query once
    // it ran) or the prepared statement, under the structs' own names.
    const char* name = handle.isValid() ? handle.typeName() : "";
    if (qstrcmp(name, "st_mysql_res*") == 0 || qstrcmp(name, "MYSQL_RES*") == 0) {
        res = *static_cast<MYSQL_RES* const*>(handle.constData());
    } else if (qstrcmp(name, "st_mysql_stmt*") == 0 || qstrcmp(name, "MYSQL_STMT*") == 0) {
        if (auto* stmt = *static_cast<MYSQL_STMT* const*>(handle.constData())) {
            res = mysql_stmt_result_metadata(stmt);
            own = true;
        }
    }
    if (!res) return out;
    const unsigned n = mysql_num_fields(res);
    for (unsigned i = 0; i < n; ++i) {
        const MYSQL_FIELD* f = mysql_fetch_field_direct(res, i);
        MysqlColumn c;
        if (f && f->charsetnr != kBinaryCharset && isMysqlTextType(f->type)) {
            c.text = true;
            const bool blob = f->type == MYSQL_TYPE_TINY_BLOB || f->type == MYSQL_TYPE_BLOB ||
                              f->type == MYSQL_TYPE_MEDIUM_BLOB || f->type == MYSQL_TYPE_LONG_BLOB ||
                              f->type == MYSQL_TYPE_JSON;
            c.sizedByValues = blob;
            const MARIADB_CHARSET_INFO* charset = mariadb_get_charset_by_nr(f->charsetnr);
            const unsigned perCharacter = charset && charset->char_maxlen > 0 ? charset->char_maxlen : 1;
            c.characters = std::int32_t(std::min<unsigned long>(f->length / perCharacter, std::numeric_limits<std::int32_t>::max()));
        }
        out.push_back(c);
    }
    if (own) mysql_free_result(res);
    return out;
}

QString driverMessage(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("the Qt SQL driver reported a failure without a message") : text;
}

}  // namespace

struct QSqlResultset::Private {
    Private(RowStore& rows, std::vector<ColumnInfo>& described) : columns(described), store(rows) {}

    std::vector<ColumnInfo>& columns;
    std::vector<int> scales;  // digits after the point of each decimal column
    RowStore& store;
    valuetext::NumberBuffer number{};
    QStringList files;  // the SQLite database file the query ran on

    // beginValue and endValue enclose the value even when it is null; a null writes no text and is
    // told apart from an empty string by the flag.
    void append(const QVariant& value, std::int16_t type, int scale) {
        store.beginValue();
        if (!value.isNull()) appendTextOf(value, type, scale, store.text());
        store.endValue(!value.isNull());
    }

    // The text form of a value of a column of `type`. A driver that hands a number over as text
    // (PostgreSQL's numeric in high precision) keeps its text.
    void appendTextOf(const QVariant& value, std::int16_t type, int scale, std::string& arena) {
        const bool isText = value.metaType().id() == QMetaType::QString;
        if (type == kBit) {
            const bool on = isText ? valuetext::isTrueText(value.toString().toStdString()) : value.toBool();
            arena.append(on ? valuetext::kTrue : valuetext::kFalse);
            return;
        }
        if (isText) type = kVarChar;
        switch (type) {
        case kSmallInt:
        case kInteger:
        case kBigInt:
            if (value.metaType().id() == QMetaType::ULongLong || value.metaType().id() == QMetaType::ULong)
                arena.append(std::to_string(value.toULongLong()));
            else
                arena.append(valuetext::formatInteger(value.toLongLong(), number));
            return;
        case kReal:
        case kDouble: arena.append(valuetext::formatDouble(value.toDouble(), number)); return;
        case kNumeric: appendText(arena, QString::number(value.toDouble(), 'f', scale)); return;
        case kDate: appendText(arena, value.toDate().toString(Qt::ISODate)); return;
        case kTime: appendText(arena, value.toTime().toString(QStringLiteral("HH:mm:ss"))); return;
        case kTimestamp: appendText(arena, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); return;
        case kVarBinary: arena.append(valuetext::binarySizeText(std::size_t(value.toByteArray().size()))); return;
        default: appendText(arena, value.toString()); return;
        }
    }

    static void appendText(std::string& arena, const QString& text) {
        valuetext::appendUtf16(arena, reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    }

    // Qt's SQLite driver hands out its connection: the file it has open as "main".
    void noteSqliteFile(const QSqlQuery& query) {
        const QSqlDriver* driver = query.driver();
        if (!driver) return;
        const QVariant handle = driver->handle();
        // The cast below is valid only for a variant that holds a sqlite3 pointer, so the type
        // name is checked first; other drivers leave files empty.
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
        auto* db = *static_cast<sqlite3* const*>(handle.constData());
        if (!db) return;
        const char* name = sqlite3_db_filename(db, "main");
        // SQLite has no file name for an in-memory or temporary database, and such a query adds no
        // file.
        if (name && *name) files.append(QString::fromUtf8(name));
    }

    void read(QSqlQuery& query) {
        noteSqliteFile(query);
        if (!query.isActive()) {
            if (query.lastError().isValid()) throw Error(ErrorCode::QueryFailed, {driverMessage(query.lastError())});
            if (query.lastQuery().isEmpty()) throw Error(ErrorCode::QueryHasNoSql, {});
            if (!query.exec()) throw Error(ErrorCode::QueryFailed, {driverMessage(query.lastError())});
        }
        if (!query.isSelect()) throw Error(ErrorCode::NoRowsReturned, {});
        const QSqlRecord record = query.record();
        const std::vector<MysqlColumn> mysql = mysqlColumns(query);
        columns.reserve(std::size_t(record.count()));
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField field = record.field(i);
            std::int16_t type = odbcTypeFor(field.metaType());
            // A double with declared digits after the point is a decimal column (numeric(10,2)).
            if (type == kDouble && field.precision() > 0 && field.length() > 0) type = kNumeric;
            const bool sized = type == kVarChar || type == kNumeric;
            std::int32_t size = sized ? std::int32_t(std::max(field.length(), 0)) : 0;
            if (std::size_t(i) < mysql.size() && mysql[std::size_t(i)].text) {
                type = kVarChar;  // its QByteArray values are UTF-8 text
                size = mysql[std::size_t(i)].sizedByValues ? 0 : mysql[std::size_t(i)].characters;
            }
            columns.push_back({field.name(), type, size});
            scales.push_back(type == kNumeric ? field.precision() : 0);
        }
        // Text columns without a declared length take their widest value.
        std::vector<std::int64_t> widest(columns.size(), 0);
        const int n = int(columns.size());
        // Reading stops at the first row past what a table holds, as the other result sets do.
        store.setColumns(columns.size());
        while (!store.full() && query.next()) {
            for (int i = 0; i < n; ++i) {
                const QVariant value = query.value(i);
                append(value, columns[std::size_t(i)].type, scales[std::size_t(i)]);
                if (columns[std::size_t(i)].type == kVarChar && !value.isNull())
                    widest[std::size_t(i)] = std::max(widest[std::size_t(i)], cellsOfText(value.toString()));
            }
            store.endRow();
        }
        if (query.lastError().isValid())
            throw Error(ErrorCode::ReadingRowsFailed, {driverMessage(query.lastError())});
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].type == kVarChar && columns[i].size <= 0)
                columns[i].size = std::int32_t(std::min<std::int64_t>(widest[i], std::numeric_limits<std::int32_t>::max()));
    }
};

QSqlResultset::QSqlResultset(QSqlQuery&& query, QObject* parent) : RowStoreResultSet(parent), d(std::make_unique<Private>(store(), columnList())) {
    d->read(query);
}

QSqlResultset::QSqlResultset(const QSqlDatabase& database, const QString& sql, QObject* parent)
    : RowStoreResultSet(parent), d(std::make_unique<Private>(store(), columnList())) {
    if (!database.isValid()) throw Error(ErrorCode::QtDatabaseInvalid, {});
    if (!database.isOpen()) throw Error(ErrorCode::QtDatabaseNotOpen, {driverMessage(database.lastError())});
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // Decimal values as the server's text, digit for digit.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.exec(sql)) throw Error(ErrorCode::QueryFailed, {driverMessage(query.lastError())});
    d->read(query);
}

QSqlResultset::~QSqlResultset() = default;

QStringList QSqlResultset::sourceFiles() const { return d->files; }

}  // namespace velmora::platform
