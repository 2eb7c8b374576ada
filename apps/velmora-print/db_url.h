#pragma once
// --db URL: a database named by a URL, read as the control's openQuery reads a host's query (the
// RDO kind; sqlite: as --sqlite, the DAO kind).
//
//   postgresql://...  postgres://...  libpq itself (platform::PgResultset): the URI as libpq and
//                                     psql take it (Unix-socket hosts, ?sslmode=..., PG* variables)
//   mysql://... mariadb://...         the MariaDB client library (platform::MysqlResultset;
//                                     platform/mysql_url.h: sockets, ?connect_timeout)
//   sqlite:PATH                       the SQLite file, as --sqlite PATH
//   odbc:CONNECTION                   an ODBC connection string, as --odbc CONNECTION
//
// The password: a --password-file, else the driver's own places (PostgreSQL: PGPASSWORD and
// ~/.pgpass, read by libpq; MySQL: MYSQL_PWD), else one written in the URL, which works but shows
// in the process list, so it is warned about. No message shows a password.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace velmora::platform {
class ResultSet;
}  // namespace velmora::platform

namespace velmora::print_cli {

struct DatabaseUrl {
    QString driver;    // "libpq", "MYSQL", "QSQLITE", "QODBC"
    QString text;      // the URL as given
    bool passwordInUrl = false;
    QString database;  // the SQLite file, the ODBC connection string, libpq's connection string
};

// The URL taken apart; nullopt with `error` set when it is not one of the forms above.
std::optional<DatabaseUrl> parseDatabaseUrl(const QString& url, QString* error);

// --sqlite FILE and --odbc CONNECTION as the URLs they are (sqlite:FILE, odbc:CONNECTION), else
// the --db URL: every source of the run takes one road.
QString databaseUrlOf(const QString& sqliteFile, const QString& odbcConnection, const QString& databaseUrl);

// The files opening `url` reads (an sqlite: file, the files an odbc: connection names), known
// before it is opened, so each can be looked at first: a FIFO would block the open for good.
QStringList databaseFilesOf(const DatabaseUrl& url);

// The URL for messages: every password in it replaced by "***".
QString maskedUrl(const QString& url);

struct OpenRequest {
    QString sql;
    std::optional<QString> password;  // from --password-file
    int busyTimeoutMs = 5000;         // sqlite:
};

// Connects (read-only), runs the query and reads its rows. Throws platform::Error with the
// driver's words, naming the URL without its password. An sqlite: file is looked at by the caller
// first (platform::inputFileProblem), as every input of the run is.
std::unique_ptr<platform::ResultSet> openDatabaseUrl(const DatabaseUrl& url, const OpenRequest& request);

}  // namespace velmora::print_cli
