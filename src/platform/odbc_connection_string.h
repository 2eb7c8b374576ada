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

}  // namespace velmora::platform
