#include <Velmora/platform/input_file.h>

#include <QFile>

#include <sys/stat.h>

namespace velmora::platform {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a file";
}

}  // namespace

QString inputFileProblem(const QString& path, const QString& what) {
    struct stat st {};
    // stat() follows links and never opens the file, so it cannot block on a FIFO.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return QStringLiteral("%1 %2 is a folder, not a database file").arg(what, path);
    return QStringLiteral("%1 %2 is not a regular file (it is %3)").arg(what, path, QLatin1String(kindOf(st.st_mode)));
}

}  // namespace velmora::platform
