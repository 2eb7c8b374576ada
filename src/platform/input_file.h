#pragma once
// Whether an input path (a database, a query or a password file) names something that can be
// opened as a file without blocking: a FIFO, a device or a socket would block the open or read
// forever, and a folder is no file to read.
#include <Velmora/velmora_platform_export.h>

#include <QString>

namespace velmora::platform {

// Empty when `path` is a regular file, does not exist (the open will say so), or is a link to a
// regular file; otherwise why it cannot be read: "the database … is a folder, not a database
// file", "the query file … is not a regular file (it is a FIFO)". `what` names the path in the
// message as "the <kind>" ("the database", "the query file").
VELMORA_PLATFORM_EXPORT QString inputFileProblem(const QString& path, const QString& what);

}  // namespace velmora::platform
