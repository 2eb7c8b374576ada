#pragma once
// A MySQL / MariaDB server named the way mysql users name one, as a URL:
//
//   mysql://user[:password]@host[:port]/[dbname][?parameters]      (mariadb:// the same)
//
//   a port given             TCP to host:port (even for localhost, unlike libmysql's default)
//   localhost, no port       the client library's default socket
//   other host, no port      TCP to port 3306
//   ?socket=/path            that Unix socket (also unix_socket=, or a host that is a
//                            percent-encoded absolute path: mysql://clerk@%2Frun%2Fmysqld%2Fs/shop)
//   ?connect_timeout=N       seconds to wait for the server at login (default 15)
//
// The user information ends at the last "@", so a password may hold "# / ? ; }" unencoded;
// percent-encoding (%40 for "@") works everywhere. A password is better not written in the URL
// at all (MYSQL_PWD, --password-file): it shows in the process list.
#include <Velmora/velmora_platform_export.h>

#include <QString>

#include <optional>

namespace velmora::platform {

struct MysqlConnection {
    enum class Protocol { Default, Tcp, Socket };

    QString host;      // empty: localhost
    int port = 0;      // 0: the default
    QString socket;    // with Protocol::Socket
    Protocol protocol = Protocol::Default;
    QString user;      // empty: the login name, as libmysql takes it
    QString password;  // as written in the URL (percent-decoded)
    bool passwordInUrl = false;
    QString database;  // empty: no default database
    int connectTimeoutSeconds = 15;
    QString shown;     // the URL for messages, its password masked
};

// True for a mysql:// or mariadb:// URL (any case).
VELMORA_PLATFORM_EXPORT bool isMysqlUrl(const QString& url);

// The URL taken apart; nullopt with `error` (naming no password) when it is not one of the forms
// above.
VELMORA_PLATFORM_EXPORT std::optional<MysqlConnection> parseMysqlUrl(const QString& url, QString* error);

// The URL for messages: a password in it, however written, replaced by "***".
VELMORA_PLATFORM_EXPORT QString maskedMysqlUrl(const QString& url);

// `text` with every occurrence of `password` replaced by "***" (driver messages).
VELMORA_PLATFORM_EXPORT QString withoutPassword(QString text, const QString& password);

}  // namespace velmora::platform
