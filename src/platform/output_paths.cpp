#include <Velmora/platform/output_paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QRegularExpression>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// device and inode mean something only when exists is true; path decides the comparison when
// either file is missing.
struct Identity {
    QString path;  // absolute, links and ".." resolved as far as the file system allows
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// The path a name leads to: links followed (also a dangling one), the folder made canonical.
QString resolvedPath(const QString& path) {
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // The limit of 40 hops ends the walk on links that point at each other in a circle.
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops) {
        QString next = info.symLinkTarget();
        if (next.isEmpty()) break;
        info = QFileInfo(QDir::cleanPath(next));
    }
    if (info.exists()) return info.canonicalFilePath();
    // A file not yet created has no canonical path, so its folder is resolved instead: with
    // /tmp/out linking to /data, /tmp/out/a.pdf becomes /data/a.pdf.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + "/" + info.fileName();
}

Identity identify(const QString& path) {
    Identity id;
    id.path = resolvedPath(path);
    struct stat st {};
    // stat follows links, so a link gets the device and inode of its target.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

bool same(const Identity& a, const Identity& b) {
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return a.path == b.path;
}

}  // namespace

DescriptorPath descriptorBehind(const QString& path) {
    // The links are followed one at a time, as the kernel would, up to the descriptor entry: that
    // entry itself must not be followed (readlink shows what it has open, not a path to reach).
    static const QRegularExpression descriptorFolder(QStringLiteral("^/proc/([0-9]+|self|thread-self)(/task/[0-9]+)?/fd$"));
    QStringList pending = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath()).split(QLatin1Char('/'));
    QString resolved;  // "" is the root
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part.isEmpty() || part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            resolved = resolved.left(std::max<qsizetype>(0, resolved.lastIndexOf(QLatin1Char('/'))));
            continue;
        }
        const QRegularExpressionMatch folder = descriptorFolder.match(resolved);
        bool number = false;
        const int n = part.toInt(&number);
        if (folder.hasMatch() && number && n >= 0) {
            DescriptorPath found;
            found.isDescriptor = true;
            found.descriptor = n;
            const QString owner = folder.captured(1);
            found.ofThisProcess = owner == QLatin1String("self") || owner == QLatin1String("thread-self") ||
                                  owner.toLongLong() == ::getpid();
            return found;
        }
        const QString next = resolved + QLatin1Char('/') + part;
        const QByteArray encoded = QFile::encodeName(next);
        struct stat st {};
        if (::lstat(encoded.constData(), &st) != 0 || !S_ISLNK(st.st_mode) || ++links > 40) {
            resolved = next;
            continue;
        }
        char target[PATH_MAX];
        const ssize_t size = ::readlink(encoded.constData(), target, sizeof target - 1);
        if (size <= 0) {
            resolved = next;
            continue;
        }
        const QString link = QFile::decodeName(QByteArray(target, size));
        if (link.startsWith(QLatin1Char('/'))) resolved.clear();
        pending = link.split(QLatin1Char('/')) + pending;
    }
    return {};
}

bool sameFile(const QString& a, const QString& b) { return same(identify(a), identify(b)); }

QString outputConflict(const QStringList& databases, const std::vector<NamedPath>& outputs) {
    std::vector<std::pair<NamedPath, Identity>> inputs;
    for (const QString& database : databases) {
        if (database.isEmpty()) continue;
        // A database gives seven entries: itself, and three companions under each of two base
        // names.
        inputs.push_back({{QStringLiteral("the database"), database}, identify(database)});
        // SQLite names the companions after the path as opened, and after the resolved file.
        for (const QString& base : {database, resolvedPath(database)})
            for (const char* suffix : {"-journal", "-wal", "-shm"})
                inputs.push_back({{QStringLiteral("the database's %1 file").arg(QLatin1String(suffix)), base + suffix},
                                  identify(base + suffix)});
    }
    std::vector<std::pair<NamedPath, Identity>> seen;
    for (const NamedPath& out : outputs) {
        if (out.path.isEmpty()) continue;
        const Identity id = identify(out.path);
        for (const auto& [in, inId] : inputs)
            if (same(id, inId))
                return QStringLiteral("%1 %2 is %3 (%4); the output would destroy it, choose another file")
                    .arg(out.what, out.path, in.what, in.path);
        for (const auto& [other, otherId] : seen)
            if (same(id, otherId))
                return QStringLiteral("%1 %2 and %3 %4 are the same file; give each output a file of its own")
                    .arg(out.what, out.path, other.what, other.path);
        // Added after the checks, so an output is not compared with itself.
        seen.push_back({out, id});
    }
    return {};
}

}  // namespace velmora::platform
