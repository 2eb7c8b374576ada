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
    if (S_ISDIR(st.st_mode)) {
        // "the database" -> "a database file", "the query file" -> "a query file".
        QString noun = what.startsWith(QLatin1String("the ")) ? what.mid(4) : what;
        if (!noun.endsWith(QLatin1String("file"))) noun += QLatin1String(" file");
        return QStringLiteral("%1 %2 is a folder, not a %3").arg(what, path, noun);
    }
    return QStringLiteral("%1 %2 is not a regular file (it is %3)").arg(what, path, QLatin1String(kindOf(st.st_mode)));
}

}  // namespace velmora::platform
