#include "db_url.h"

#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/platform/odbc_connection_string.h>
#include <Velmora/platform/pg_resultset.h>
#include <Velmora/platform/qsql_resultset.h>
#include <Velmora/platform/rdo_resultset.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QUuid>

namespace velmora::print_cli {

namespace {

constexpr int kLoginTimeoutSeconds = 15;

const QString kForms = QStringLiteral(
    "postgresql://user@host:port/dbname (or any libpq URI), mysql://user@host:port/dbname, sqlite:PATH or "
    "odbc:CONNECTION");

// What follows a scheme's prefix, checked and taken apart into `url`; false with `why` set.
using Parser = bool (*)(const QString& text, qsizetype prefixLength, DatabaseUrl& url, QString* why);
using Opener = std::unique_ptr<platform::ResultSet> (*)(const DatabaseUrl& url, const OpenRequest& request);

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

// ---- Qt SQL drivers: user@host:port/dbname.

bool parseServerUrl(const QString& text, qsizetype, DatabaseUrl& url, QString* why) {
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid()) {
        // QUrl's words quote the URL, password and all.
        *why = QString::fromStdString(
            platform::scrubPasswordList(parsed.errorString().toStdString(), platform::postgresPasswordsIn(text)));
        return false;
    }
    url.host = parsed.host();
    url.port = parsed.port(-1);
    url.user = parsed.userName(QUrl::FullyDecoded);
    url.password = parsed.password(QUrl::FullyDecoded);
    url.passwordInUrl = !parsed.password().isEmpty();
    url.database = parsed.path(QUrl::FullyDecoded).mid(1);
    if (url.host.isEmpty()) *why = QStringLiteral("no host is given (%1)").arg(kForms);
    else if (url.database.isEmpty() || url.database.contains(QLatin1Char('/')))
        *why = QStringLiteral("the database name is missing or not one name (%1)").arg(kForms);
    else if (parsed.hasQuery() || parsed.hasFragment()) *why = QStringLiteral("options after \"?\" or \"#\" are not taken");
    return why->isEmpty();
}

// The Debian package of each driver, for a driver that is not installed.
QString driverPackage(const QString& driver) {
    if (driver == QLatin1String("QMYSQL")) return QStringLiteral("libqt6sql6-mysql");
    return QStringLiteral("libqt6sql6-") + driver.mid(1).toLower();
}

// Read-only where the driver can be told so, and a login that gives up.
QString connectOptions(const QString& driver) {
    if (driver == QLatin1String("QMYSQL")) return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(kLoginTimeoutSeconds);
    return {};
}

QString driverWords(const QSqlError& error, const QStringList& secrets) {
    const QString text = error.text().trimmed();
    if (text.isEmpty()) return QStringLiteral("the driver gave no reason");
    return QString::fromStdString(platform::scrubPasswordList(text.toStdString(), secrets));
}

// Connects, runs the query in a transaction that is rolled back, and reads every row, all on the
// calling thread (a Qt SQL connection belongs to the thread that made it). The result set is
// handed to `owner` thread.
std::unique_ptr<platform::ResultSet> readRows(const DatabaseUrl& url, const QString& sql, const QString& password,
                                              QThread* owner) {
    const QString shown = maskedUrl(url.text);
    const QStringList secrets{password, url.password};
    const QString name = QStringLiteral("velmora-print-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<platform::ResultSet> set;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(url.driver, name);
        const auto cleanUp = [&] {
            if (db.isOpen()) {
                db.rollback();
                db.close();
            }
        };
        try {
            if (!db.isValid())
                throw platform::Error(QStringLiteral("%1: the Qt SQL driver %2 is not installed (Debian package %3)")
                                          .arg(shown, url.driver, driverPackage(url.driver)));
            if (!url.host.isEmpty()) db.setHostName(url.host);
            if (url.port > 0) db.setPort(url.port);
            if (!url.user.isEmpty()) db.setUserName(url.user);
            if (!password.isEmpty()) db.setPassword(password);
            db.setDatabaseName(url.database);
            db.setConnectOptions(connectOptions(url.driver));
            if (!db.open())
                throw platform::Error(QStringLiteral("cannot connect to %1: %2").arg(shown, driverWords(db.lastError(), secrets)));
            if (url.driver == QLatin1String("QMYSQL")) QSqlQuery(db).exec(QStringLiteral("SET SESSION TRANSACTION READ ONLY"));
            db.transaction();
            auto rows = std::make_unique<platform::QSqlResultset>(db, sql);
            rows->moveToThread(owner);
            set = std::move(rows);
            cleanUp();
        } catch (...) {
            cleanUp();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return set;
}

std::unique_ptr<platform::ResultSet> openQtSql(const DatabaseUrl& url, const OpenRequest& request) {
    QString password = url.password;
    if (request.password) password = *request.password;
    else if (url.driver == QLatin1String("QMYSQL") && !qEnvironmentVariableIsEmpty("MYSQL_PWD") && !url.passwordInUrl)
        password = qEnvironmentVariable("MYSQL_PWD");
    // The driver waits for the server inside its calls, where no stop is seen: the connection and
    // the query run on a thread of their own, and a stop ends the program while they wait.
    std::unique_ptr<platform::ResultSet> set;
    QThread* owner = QThread::currentThread();
    platform::runGivingWayToStop([&] { set = readRows(url, request.sql, password, owner); });
    return set;
}

// ---- The schemes, tried in order.

struct Scheme {
    const char* prefix;
    const char* driver;
    Parser parse;
    Opener open;
};
constexpr Scheme kSchemes[] = {
    {"postgresql://", "libpq", parseLibpq, openLibpq},
    {"postgres://", "libpq", parseLibpq, openLibpq},
    {"mysql://", "QMYSQL", parseServerUrl, openQtSql},
    {"mariadb://", "QMYSQL", parseServerUrl, openQtSql},
    {"sqlite:", "QSQLITE", parseRest, openSqlite},
    {"odbc:", "QODBC", parseRest, openOdbc},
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
    return platform::maskPostgresConnection(text);
}

std::unique_ptr<platform::ResultSet> openDatabaseUrl(const DatabaseUrl& url, const OpenRequest& request) {
    const Scheme* scheme = schemeOf(url.text);
    if (!scheme) throw platform::Error(QStringLiteral("--db %1: not a database URL (%2)").arg(maskedUrl(url.text), kForms));
    return scheme->open(url, request);
}

}  // namespace velmora::print_cli
