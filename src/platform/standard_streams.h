#pragma once
// The standard descriptors of a command-line program, read and written so that a stop is never
// kept waiting by them.
//
// A closed descriptor 0, 1 or 2 would be taken by the next file the program opens (the database,
// a pipe), so that the table meant for stdout went into the database file. reserveStandardDescriptors()
// puts /dev/null there first, opened the other way round (read-only on 1 and 2, write-only on 0),
// so that writing stdout or reading stdin still fails with EBADF as on the closed descriptor.
//
// Reads and writes wait for the descriptor with poll() in short steps and look at the stop request
// between them: a slow reader at the other end of a pipe, or a writer that never writes, cannot
// hold a stop up. On a stop they run stopIfInterrupted() (which ends a program that has a stop
// action) and otherwise fail with EINTR.
#include <Velmora/velmora_platform_export.h>

#include <QByteArray>

#include <cstddef>

namespace velmora::platform {

struct ClosedStandardDescriptors {
    bool input = false;
    bool output = false;
    bool error = false;
};

// Call first thing in main(), before anything opens a file. Says which were closed.
VELMORA_PLATFORM_EXPORT ClosedStandardDescriptors reserveStandardDescriptors() noexcept;
// What reserveStandardDescriptors() found (all false before it ran).
VELMORA_PLATFORM_EXPORT ClosedStandardDescriptors closedStandardDescriptors() noexcept;

// Writes all `size` bytes to `fd`. 0 when all are written, else the errno of the failure.
VELMORA_PLATFORM_EXPORT int writeAllGivingWayToStop(int fd, const char* data, std::size_t size);
// Reads `fd` to its end, at most `limit` bytes (one more tells the caller it was larger), into `out`.
// 0 when the end was reached or the limit passed, else the errno of the failure.
VELMORA_PLATFORM_EXPORT int readAllGivingWayToStop(int fd, QByteArray& out, qint64 limit);

}  // namespace velmora::platform
