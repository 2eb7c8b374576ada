#pragma once
// What velmora-print reads before it prints: the query's text (from --sql, stdin or a file), the
// --password-file, and the result set of the source it was given.
#include "db_url.h"
#include "options.h"

#include <QString>

#include <memory>
#include <optional>

namespace velmora::platform {
class ResultSet;
}  // namespace velmora::platform

namespace velmora::print_cli {

// The query's text from --sql, stdin (--sql -) or --sql-file: UTF-8, one statement; nullopt
// with the reason said.
std::optional<QString> queryText(const Options& o);
// --password-file: its first line, without the line end; nullopt with the reason said.
std::optional<QString> passwordFromFile(const QString& path);
// The result set of the run's source, as a URL (databaseUrlOf()) taken apart in `url`. Throws
// platform::Error.
std::unique_ptr<platform::ResultSet> openResultSet(const Options& o, const QString& sql, const std::optional<DatabaseUrl>& url,
                                                   const std::optional<QString>& password);

}  // namespace velmora::print_cli
