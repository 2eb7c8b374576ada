#pragma once
// A file output that appears at its path only when it is complete.
//
//   AtomicFile out(path);
//   if (!out.open()) fail(out.errorString());
//   write(out.device());
//   if (!out.commit()) fail(out.errorString());   // the old file at `path` is still there
//
// The bytes go to a temporary file in the target's folder (so that the final rename stays on one
// file system); commit() flushes it, syncs it to disk, renames it over the target and syncs the
// folder. Until then an existing file at the path is untouched; a failed commit, discard() and
// the destructor remove the temporary file. A symbolic link as target is followed: the file it
// names is replaced, the link stays. A path that leads to an open descriptor (/dev/stdout,
// /proc/self/fd/N, a link to one) is refused by open(): the file behind a descriptor is not one the
// caller named. A replaced file keeps its permission bits; a new one gets 0666 less the umask,
// like any new file. The temporary file is ".NAME.XXXXXX", NAME cut where it would pass 255 bytes.
//
// Temporary files of open AtomicFiles (and others registered with PendingTemporaryFile) can be
// removed from a signal handler or right before _exit with removePendingTemporaryFiles().
#include <Velmora/platform/error.h>
#include <Velmora/velmora_platform_export.h>

#include <QString>

#include <memory>

class QFile;

namespace velmora::platform {

class VELMORA_PLATFORM_EXPORT AtomicFile {
public:
    explicit AtomicFile(const QString& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false (with errorString()) when the folder refuses it.
    bool open();
    // The open temporary file to write to; null before open() and after commit() or discard().
    QFile* device() const;
    // Completes the output; false (with errorString()) when a write, the sync or the rename failed.
    bool commit();
    // Drops what was written; the target stays as it was.
    void discard();

    // The file that commit() replaces (a link's target when the path is a symbolic link).
    QString target() const;
    QString temporaryPath() const;
    // What failed, naming the file and the system's reason: in English, and as a code with those
    // values (for a window's words).
    QString errorString() const;
    Error failure() const;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

// Registers a temporary file for removal by removePendingTemporaryFiles() while it lives.
class VELMORA_PLATFORM_EXPORT PendingTemporaryFile {
public:
    explicit PendingTemporaryFile(const QString& path);
    ~PendingTemporaryFile();
    PendingTemporaryFile(const PendingTemporaryFile&) = delete;
    PendingTemporaryFile& operator=(const PendingTemporaryFile&) = delete;

private:
    int slot_ = -1;
};

// Unlinks every registered temporary file. Async-signal-safe; returns how many were removed.
VELMORA_PLATFORM_EXPORT int removePendingTemporaryFiles() noexcept;

}  // namespace velmora::platform
