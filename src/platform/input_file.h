#pragma once
// Whether an input path (a database, a query or a password file) names something that can be
// opened as a file without blocking: a FIFO, a device or a socket would block the open or read
// forever, and a folder is no file to read.
#include <Velmora/velmora_platform_export.h>

#include <Velmora/platform/error.h>

#include <QString>

#include <optional>

namespace velmora::platform {

// What the path is to the program that reads it: the kind names it in the problem's words.
enum class InputKind { Database, QueryFile, PasswordFile };

// None when `path` is a regular file, does not exist (the open will say so), or is a link to a
// regular file; otherwise the coded problem, for the caller to throw or to word: "the database …
// is a folder, not a database file" (ErrorCode::DatabaseIsFolder), "the query file … is not a
// regular file (it is a FIFO)" (ErrorCode::QueryFileNotRegular). Only stat(): the file is never
// opened, so a FIFO does not block the look.
VELMORA_PLATFORM_EXPORT std::optional<Error> inputFileProblem(const QString& path, InputKind kind);

}  // namespace velmora::platform
