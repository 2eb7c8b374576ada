#include "db_url.h"

#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/platform/mysql_resultset.h>
#include <Velmora/platform/mysql_url.h>
#include <Velmora/platform/odbc_connection_string.h>
#include <Velmora/platform/pg_resultset.h>
#include <Velmora/platform/rdo_resultset.h>

#include <QThread>

namespace velmora::print_cli {

namespace {

const QString kForms = QStringLiteral(
    "postgresql://user@host:port/dbname (or any libpq URI), mysql://user@host:port/dbname, sqlite:PATH or "
    "odbc:CONNECTION");

// What follows a scheme's prefix, checked and taken apart into `url`; false with `why` set.
using Parser = bool (*)(const QString& text, qsizetype prefixLength, DatabaseUrl& url, QString* why);
using Opener = std::unique_ptr<platform::ResultSet> (*)(const DatabaseUrl& url, const OpenRequest& request);
// The files opening the URL reads, known before anything opens them.
using FilesRead = QStringList (*)(const DatabaseUrl& url);

QStringList noFiles(const DatabaseUrl&) { return {}; }

// ---- PostgreSQL: libpq takes the whole URI.

bool parseLibpq(const QString& text, qsizetype, DatabaseUrl& url, QString* why) {
    const QString problem = platform::postgresConnectionProblem(text);
    if (!problem.isEmpty()) {
        *why = problem;
        return false;
    }
    url.database = text;
    url.passwordInUrl = !platform::postgresPasswordsIn(text).isEmpty();
    return true;
}

std::unique_ptr<platform::ResultSet> openLibpq(const DatabaseUrl& url, const OpenRequest& request) {
    return std::make_unique<platform::PgResultset>(url.database, request.sql, request.password);
}

// ---- SQLite and ODBC: the rest of the text is the file or the connection string.

bool parseRest(const QString& text, qsizetype prefixLength, DatabaseUrl& url, QString* why) {
    url.database = text.mid(prefixLength);
    if (!url.database.isEmpty()) return true;
    *why = url.driver == QLatin1String("QSQLITE") ? QStringLiteral("no file follows \"sqlite:\"")
                                                  : QStringLiteral("no connection string follows \"odbc:\"");
    return false;
}

QStringList theSqliteFile(const DatabaseUrl& url) { return {url.database}; }

// A SQLite ODBC driver's Database= names a file; a server's data source names none.
QStringList filesTheConnectionNames(const DatabaseUrl& url) { return platform::databaseFilesIn(url.database); }

std::unique_ptr<platform::ResultSet> openSqlite(const DatabaseUrl& url, const OpenRequest& request) {
    platform::DaoRecordset::OpenOptions options;
    options.busyTimeoutMs = request.busyTimeoutMs;
    options.integrityCheck = true;
    return std::make_unique<platform::DaoRecordset>(url.database, request.sql, options);
}

// A password from a file joins the connection string as PWD, braced so that any ';' or '}' in it
// stays the password's.
std::unique_ptr<platform::ResultSet> openOdbc(const DatabaseUrl& url, const OpenRequest& request) {
    QString connection = url.database;
    if (request.password) {
        QString braced = *request.password;
        braced.replace(QLatin1String("}"), QLatin1String("}}"));
        if (!connection.isEmpty() && !connection.endsWith(QLatin1Char(';'))) connection += QLatin1Char(';');
        connection += QStringLiteral("PWD={%1};").arg(braced);
    }
    return std::make_unique<platform::RdoResultset>(connection, request.sql);
}

// ---- MySQL / MariaDB: the client library itself (platform/mysql_url.h for the URL forms).

bool parseMysql(const QString& text, qsizetype, DatabaseUrl& url, QString* why) {
    const auto server = platform::parseMysqlUrl(text, why);
    if (!server) return false;
    url.passwordInUrl = server->passwordInUrl;
    return true;
}

std::unique_ptr<platform::ResultSet> openMysql(const DatabaseUrl& url, const OpenRequest& request) {
    auto server = platform::parseMysqlUrl(url.text, nullptr).value();
    if (request.password) server.password = *request.password;
    else if (!server.passwordInUrl && !qEnvironmentVariableIsEmpty("MYSQL_PWD"))
        server.password = qEnvironmentVariable("MYSQL_PWD");
    // The client library waits for the server inside its calls, where no stop is seen: the
    // connection and the query run on a thread of their own, and a stop ends the program while
    // they wait.
    std::unique_ptr<platform::ResultSet> set;
    QThread* owner = QThread::currentThread();
    platform::runGivingWayToStop([&] {
        auto rows = std::make_unique<platform::MysqlResultset>(server, request.sql);
        rows->moveToThread(owner);
        set = std::move(rows);
    });
    return set;
}

// ---- The schemes, tried in order.

struct Scheme {
    const char* prefix;
    const char* driver;
    Parser parse;
    FilesRead files;
    Opener open;
};
constexpr Scheme kSchemes[] = {
    {"postgresql://", "libpq", parseLibpq, noFiles, openLibpq},
    {"postgres://", "libpq", parseLibpq, noFiles, openLibpq},
    {"mysql://", "MYSQL", parseMysql, noFiles, openMysql},
    {"mariadb://", "MYSQL", parseMysql, noFiles, openMysql},
    {"sqlite:", "QSQLITE", parseRest, theSqliteFile, openSqlite},
    {"odbc:", "QODBC", parseRest, filesTheConnectionNames, openOdbc},
};

const Scheme* schemeOf(const QString& text) {
    for (const Scheme& scheme : kSchemes)
        if (text.startsWith(QLatin1String(scheme.prefix), Qt::CaseInsensitive)) return &scheme;
    return nullptr;
}

}  // namespace

std::optional<DatabaseUrl> parseDatabaseUrl(const QString& text, QString* error) {
    const auto refuse = [&](const QString& why) {
        if (error) *error = QStringLiteral("--db %1: %2").arg(maskedUrl(text), why);
        return std::nullopt;
    };
    const Scheme* scheme = schemeOf(text);
    if (!scheme) return refuse(QStringLiteral("not a database URL (%1)").arg(kForms));
    DatabaseUrl url;
    url.driver = QLatin1String(scheme->driver);
    url.text = text;
    QString why;
    if (!scheme->parse(text, qsizetype(qstrlen(scheme->prefix)), url, &why)) return refuse(why);
    return url;
}

QString maskedUrl(const QString& text) {
    if (text.startsWith(QLatin1String("odbc:"), Qt::CaseInsensitive)) return platform::maskPassword(text);
    if (platform::isMysqlUrl(text)) return platform::maskedMysqlUrl(text);
    return platform::maskPostgresConnection(text);
}

QString databaseUrlOf(const QString& sqliteFile, const QString& odbcConnection, const QString& databaseUrl) {
    if (!sqliteFile.isEmpty()) return QStringLiteral("sqlite:") + sqliteFile;
    if (!odbcConnection.isEmpty()) return QStringLiteral("odbc:") + odbcConnection;
    return databaseUrl;
}

QStringList databaseFilesOf(const DatabaseUrl& url) {
    const Scheme* scheme = schemeOf(url.text);
    return scheme ? scheme->files(url) : QStringList();
}

std::unique_ptr<platform::ResultSet> openDatabaseUrl(const DatabaseUrl& url, const OpenRequest& request) {
    const Scheme* scheme = schemeOf(url.text);
    if (!scheme) throw platform::Error(platform::ErrorCode::NotADatabaseUrl, {maskedUrl(url.text), kForms});
    return scheme->open(url, request);
}

}  // namespace velmora::print_cli
