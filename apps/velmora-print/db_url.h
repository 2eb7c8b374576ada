#pragma once
// --db URL: a database reached through Qt SQL, read as the control's openQuery reads a host's
// query (the RDO kind).
//
//   postgresql://user@host:port/dbname   (also postgres://) Qt's QPSQL driver
//   mysql://user@host:port/dbname   (also mariadb://) the MariaDB client library
//                                   (platform/mysql_url.h: sockets, ?connect_timeout)
//   sqlite:PATH                                             QSQLITE, read-only
//   odbc:CONNECTION                                         QODBC with an ODBC connection string
//
// The password: a --password-file, else the driver's own places (PostgreSQL: PGPASSWORD and
// ~/.pgpass, read by libpq; MySQL: MYSQL_PWD), else one written in the URL, which works but shows
// in the process list, so it is warned about.
#include <QString>

#include <memory>
#include <optional>

namespace velmora::platform {
class ResultSet;
}  // namespace velmora::platform

namespace velmora::print_cli {

struct DatabaseUrl {
    QString driver;    // "QPSQL", "MYSQL" (native), "QSQLITE", "QODBC"
    QString host;
    int port = -1;     // -1: the driver's default
    QString user;
    QString password;  // as written in the URL (percent-decoded)
    bool passwordInUrl = false;
    QString database;  // the database name, the SQLite file or the ODBC connection string
};

// The URL taken apart; nullopt with `error` set when it is not one of the forms above.
std::optional<DatabaseUrl> parseDatabaseUrl(const QString& url, QString* error);

// The URL for messages: the password, if any, replaced by "***".
QString maskedUrl(const QString& url);

// Connects (read-only where the driver allows it), runs `sql` and reads its rows. Throws
// platform::Error with the driver's words, naming the URL without its password. An sqlite: file
// is looked at by the caller first (platform::inputFileProblem), as every input of the run is.
std::unique_ptr<platform::ResultSet> openDatabaseUrl(const DatabaseUrl& url, const QString& urlText, const QString& sql,
                                                     const std::optional<QString>& passwordFromFile);

}  // namespace velmora::print_cli
