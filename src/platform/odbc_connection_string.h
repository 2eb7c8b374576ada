#pragma once
// Connection strings carry passwords (PWD=..., Password=...). Nothing the library shows or
// logs may contain one: error texts, log lines and window titles go through these helpers.
#include <Velmora/velmora_platform_export.h>

#include <QString>
#include <QStringList>

#include <string>

namespace velmora::platform {

// The connection string with the value of every PWD / Password attribute (any case, blanks
// around the key allowed, braced values such as {a;b}} included) replaced by "***".
VELMORA_PLATFORM_EXPORT QString maskPassword(const QString& connectionString);

// The passwords given in a connection string, unbraced ("{a;b}}}" gives "a;b}"), empty ones left out.
VELMORA_PLATFORM_EXPORT QStringList passwordsIn(const QString& connectionString);

// `text` with every occurrence of a password of `connectionString` replaced by "***", for
// driver messages that might echo what they were given.
VELMORA_PLATFORM_EXPORT std::string scrubPasswords(std::string text, const QString& connectionString);

// The database files a connection string names: the values of Database= and DBQ= (any case,
// braced values unbraced), and for DSN=name the same keys of that data source in odbc.ini. File
// drivers (SQLite, Access) read these paths; for a server's database name the path names no file
// and so never stands for an output.
VELMORA_PLATFORM_EXPORT QStringList databaseFilesIn(const QString& connectionString);

// PostgreSQL connection strings as libpq takes them: a URI (postgresql://user:pw@host/db?password=pw)
// or keywords (host=x password='p w'). The string with the password of the user information and
// of every password parameter / keyword replaced by "***". A URI whose user information is not
// percent-encoded (a '#', '/', '?' or '@' in the password) is masked as a person reads it: from
// the first ':' to the last '@'. Any other scheme://user:password@... URL is masked alike.
VELMORA_PLATFORM_EXPORT QString maskPostgresConnection(const QString& connection);
// The passwords a PostgreSQL connection string (or another scheme:// URL) holds, as written and
// percent-decoded, and as libpq reads them.
VELMORA_PLATFORM_EXPORT QStringList postgresPasswordsIn(const QString& connection);
// Why libpq would read a URI otherwise than a person does (a character of the user information
// that must be percent-encoded), empty when it would not. libpq's own words for such a URI could
// quote a piece of the password.
VELMORA_PLATFORM_EXPORT QString postgresUriProblem(const QString& connection);
// Why libpq cannot take the connection string (postgresUriProblem, or libpq's own words without
// the passwords), empty when it can.
VELMORA_PLATFORM_EXPORT QString postgresConnectionProblem(const QString& connection);
// `text` with every password in `passwords` (longest first) replaced by "***".
VELMORA_PLATFORM_EXPORT std::string scrubPasswordList(std::string text, QStringList passwords);

}  // namespace velmora::platform
