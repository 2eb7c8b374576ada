#include "db_url.h"

#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/platform/mysql_resultset.h>
#include <Velmora/platform/qsql_resultset.h>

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
    "postgresql://user@host:port/dbname, mysql://user@host:port/dbname, sqlite:PATH or odbc:CONNECTION");

struct Scheme {
    const char* prefix;
    const char* driver;
    bool server;  // user@host:port/dbname follows
};
constexpr Scheme kSchemes[] = {
    {"postgresql://", "QPSQL", true}, {"postgres://", "QPSQL", true}, {"mysql://", "QMYSQL", true},
    {"mariadb://", "QMYSQL", true},   {"sqlite:", "QSQLITE", false},  {"odbc:", "QODBC", false},
};

// The Debian package of each driver, for a driver that is not installed.
QString driverPackage(const QString& driver) {
    if (driver == QLatin1String("QPSQL")) return QStringLiteral("libqt6sql6-psql");
    if (driver == QLatin1String("QMYSQL")) return QStringLiteral("libqt6sql6-mysql");
    if (driver == QLatin1String("QODBC")) return QStringLiteral("libqt6sql6-odbc");
    return QStringLiteral("libqt6sql6-sqlite");
}

// Read-only where the driver can be told so, and a login that gives up.
QString connectOptions(const QString& driver) {
    if (driver == QLatin1String("QPSQL"))
        return QStringLiteral("connect_timeout=%1;options='-c default_transaction_read_only=on'").arg(kLoginTimeoutSeconds);
    if (driver == QLatin1String("QMYSQL")) return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(kLoginTimeoutSeconds);
    if (driver == QLatin1String("QODBC"))
        return QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY;SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kLoginTimeoutSeconds);
    return QStringLiteral("QSQLITE_OPEN_READONLY");
}

QString driverWords(const QSqlError& error) {
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("the driver gave no reason") : text;
}

// Connects, runs the query in a transaction that is rolled back, and reads every row, all on the
// calling thread (a Qt SQL connection belongs to the thread that made it). The result set is
// handed to `owner` thread.
std::unique_ptr<platform::ResultSet> readRows(const DatabaseUrl& url, const QString& shown, const QString& sql,
                                              const QString& password, QThread* owner) {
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
            if (!db.open()) throw platform::Error(QStringLiteral("cannot connect to %1: %2").arg(shown, driverWords(db.lastError())));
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

}  // namespace

std::optional<DatabaseUrl> parseDatabaseUrl(const QString& text, QString* error) {
    const auto refuse = [&](const QString& why) {
        if (error) *error = QStringLiteral("--db %1: %2").arg(maskedUrl(text), why);
        return std::nullopt;
    };
    if (platform::isMysqlUrl(text)) {  // read natively, not through QMYSQL
        QString why;
        const auto server = platform::parseMysqlUrl(text, &why);
        if (!server) return refuse(why);
        return DatabaseUrl{QStringLiteral("MYSQL"), server->host, server->port, server->user, server->password,
                           server->passwordInUrl, server->database};
    }
    for (const Scheme& scheme : kSchemes) {
        const QString prefix = QLatin1String(scheme.prefix);
        if (!text.startsWith(prefix, Qt::CaseInsensitive)) continue;
        DatabaseUrl url;
        url.driver = QLatin1String(scheme.driver);
        if (!scheme.server) {
            url.database = text.mid(prefix.size());
            if (url.database.isEmpty())
                return refuse(url.driver == QLatin1String("QSQLITE") ? QStringLiteral("no file follows \"sqlite:\"")
                                                                     : QStringLiteral("no connection string follows \"odbc:\""));
            return url;
        }
        const QUrl parsed(text, QUrl::StrictMode);
        if (!parsed.isValid()) return refuse(parsed.errorString());
        url.host = parsed.host();
        url.port = parsed.port(-1);
        url.user = parsed.userName(QUrl::FullyDecoded);
        url.password = parsed.password(QUrl::FullyDecoded);
        url.passwordInUrl = !parsed.password().isEmpty();
        url.database = parsed.path(QUrl::FullyDecoded).mid(1);
        if (url.host.isEmpty()) return refuse(QStringLiteral("no host is given (%1)").arg(kForms));
        if (url.database.isEmpty() || url.database.contains(QLatin1Char('/')))
            return refuse(QStringLiteral("the database name is missing or not one name (%1)").arg(kForms));
        if (parsed.hasQuery() || parsed.hasFragment()) return refuse(QStringLiteral("options after \"?\" or \"#\" are not taken"));
        return url;
    }
    return refuse(QStringLiteral("not a database URL (%1)").arg(kForms));
}

QString maskedUrl(const QString& text) {
    if (platform::isMysqlUrl(text)) return platform::maskedMysqlUrl(text);
    const QUrl parsed(text);
    if (!parsed.isValid() || parsed.password().isEmpty()) return text;
    QUrl masked = parsed;
    masked.setPassword(QStringLiteral("***"));
    return masked.toString();
}

std::unique_ptr<platform::ResultSet> openDatabaseUrl(const DatabaseUrl& url, const QString& urlText, const QString& sql,
                                                     const std::optional<QString>& passwordFromFile) {
    const QString shown = maskedUrl(urlText);
    QString password = url.password;
    if (passwordFromFile) password = *passwordFromFile;
    else if (url.driver == QLatin1String("MYSQL") && !qEnvironmentVariableIsEmpty("MYSQL_PWD") && !url.passwordInUrl)
        password = qEnvironmentVariable("MYSQL_PWD");

    // The driver waits for the server inside its calls, where no stop is seen: the connection and
    // the query run on a thread of their own, and a stop ends the program while they wait.
    std::unique_ptr<platform::ResultSet> set;
    QThread* owner = QThread::currentThread();
    if (url.driver == QLatin1String("MYSQL")) {
        auto server = platform::parseMysqlUrl(urlText, nullptr).value();
        server.password = password;
        platform::runGivingWayToStop([&] {
            auto rows = std::make_unique<platform::MysqlResultset>(server, sql);
            rows->moveToThread(owner);
            set = std::move(rows);
        });
        return set;
    }
    platform::runGivingWayToStop([&] { set = readRows(url, shown, sql, password, owner); });
    return set;
}

}  // namespace velmora::print_cli
