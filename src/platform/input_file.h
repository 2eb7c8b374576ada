#pragma once
// Whether a database path names something that can be opened as a file without blocking: a FIFO,
// a device or a socket would block the open or read forever, and a folder is no database.
#include <Velmora/velmora_platform_export.h>

#include <QString>

namespace velmora::platform {

// Empty when `path` is a regular file, does not exist (the open will say so), or is a link to a
// regular file; otherwise why it cannot be a database: "… is a folder", "… is not a regular file
// (it is a FIFO)". `what` names the path in the message ("the database").
VELMORA_PLATFORM_EXPORT QString inputFileProblem(const QString& path, const QString& what);

}  // namespace velmora::platform
