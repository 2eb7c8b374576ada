#pragma once
// Whether an output path would overwrite the input or another output of the same run.
//
// Paths are compared as the file system sees them: symbolic links and ".." are resolved, and two
// existing names of one file (hard links) are the same file by device and inode. A database
// counts with its companion files (-journal, -wal, -shm), which SQLite reads too.
#include <Velmora/velmora_platform_export.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora::platform {

struct NamedPath {
    QString what;  // how the user named it: "--pdf", "--preview-png", "the database"
    QString path;
};

// The first conflict as a message naming both paths, or an empty text when every output is a
// file of its own. `databases` are the files the run reads (none for a server's database; empty
// names are passed over).
VELMORA_PLATFORM_EXPORT QString outputConflict(const QStringList& databases, const std::vector<NamedPath>& outputs);

// True when the two paths name the same file (or would, once created).
VELMORA_PLATFORM_EXPORT bool sameFile(const QString& a, const QString& b);

// An output path that leads, by itself or through symbolic links, to an open descriptor:
// /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, /proc/<pid>/fd/N. The kernel resolves such
// a name to whatever the descriptor has open (the file a shell's `>>` opened, a pipe, a terminal);
// renaming a finished file over that would replace a file the user never named, so such a path is
// written through its descriptor or refused, never replaced.
struct DescriptorPath {
    bool isDescriptor = false;
    int descriptor = -1;        // N
    bool ofThisProcess = false;  // self, thread-self or this process's id
};
VELMORA_PLATFORM_EXPORT DescriptorPath descriptorBehind(const QString& path);

}  // namespace velmora::platform
