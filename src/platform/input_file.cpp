/*
 * Turns one stat() of a path into either no problem or a coded Error. The mode bits decide whether
 * there is a problem, and the InputKind picks the code that words it. Nothing is kept between
 * calls.
 */
#include <Velmora/platform/input_file.h>

#include <QFile>

#include <sys/stat.h>

namespace velmora::platform {

namespace {

// Reached once regular files and folders are ruled out, so Other covers only what is left after
// these four.
FileKind kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    if (S_ISCHR(mode)) return FileKind::CharacterDevice;
    if (S_ISBLK(mode)) return FileKind::BlockDevice;
    return FileKind::Other;
}

ErrorCode folderCode(InputKind input) {
    switch (input) {
        case InputKind::Database: return ErrorCode::DatabaseIsFolder;
        case InputKind::QueryFile: return ErrorCode::QueryFileIsFolder;
        case InputKind::PasswordFile: return ErrorCode::PasswordFileIsFolder;
    }
    return ErrorCode::DatabaseIsFolder;
}

ErrorCode notRegularCode(InputKind input) {
    switch (input) {
        case InputKind::Database: return ErrorCode::DatabaseNotRegular;
        case InputKind::QueryFile: return ErrorCode::QueryFileNotRegular;
        case InputKind::PasswordFile: return ErrorCode::PasswordFileNotRegular;
    }
    return ErrorCode::DatabaseNotRegular;
}

}  // namespace

// Every failure of stat(), a folder that may not be searched as much as a missing file, counts as
// no problem here.
std::optional<Error> inputFileProblem(const QString& path, InputKind input) {
    struct stat st {};
    // stat() follows links and never opens the file, so it cannot block on a FIFO.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return Error(folderCode(input), {path});
    const FileKind kind = kindOf(st.st_mode);
    // A FIFO given as a query file yields QueryFileNotRegular with the path, then its kind in
    // English and in Chinese, the order the code's values have.
    return Error(notRegularCode(input),
                 {path, fileKindWords(kind, Language::English), fileKindWords(kind, Language::Chinese)});
}

}  // namespace velmora::platform
