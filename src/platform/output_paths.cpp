#include <Velmora/platform/output_paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace velmora::platform {

namespace {

struct Identity {
    QString path;  // absolute, links and ".." resolved as far as the file system allows
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// The path a name leads to: links followed (also a dangling one), the folder made canonical.
QString resolvedPath(const QString& path) {
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    for (int hops = 0; hops < 40 && info.isSymLink(); ++hops) {
        QString next = info.symLinkTarget();
        if (next.isEmpty()) break;
        info = QFileInfo(QDir::cleanPath(next));
    }
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + "/" + info.fileName();
}

Identity identify(const QString& path) {
    Identity id;
    id.path = resolvedPath(path);
    struct stat st {};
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

QString outputConflict(const QStringList& databases, const std::vector<NamedPath>& outputs) {
    std::vector<std::pair<NamedPath, Identity>> inputs;
    for (const QString& database : databases) {
        if (database.isEmpty()) continue;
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
        seen.push_back({out, id});
    }
    return {};
}

}  // namespace velmora::platform
