#include <Velmora/platform/atomic_file.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/output_paths.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// Paths kept as plain bytes so that a signal handler can unlink them.
constexpr int kSlots = 32;
struct Slot {
    std::atomic<bool> used{false};
    char path[PATH_MAX] = {};
};
std::array<Slot, kSlots>& pendingSlots() {
    static std::array<Slot, kSlots> s;
    return s;
}

int registerPath(const QByteArray& path) {
    // The terminating zero byte needs room too, so PATH_MAX - 1 bytes is the longest path taken. A
    // result of -1 means unregistered: the file is still usable, but removePendingTemporaryFiles()
    // will not find it.
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = pendingSlots()[std::size_t(i)];
        if (s.used.load()) continue;
        std::memcpy(s.path, path.constData(), std::size_t(path.size()) + 1);
        // Set only after the copy, so that a signal handler never sees a used slot with a
        // half-written path.
        s.used.store(true);
        return i;
    }
    return -1;
}

void unregisterPath(int slot) {
    if (slot >= 0) pendingSlots()[std::size_t(slot)].used.store(false);
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The temporary file's name beside the target: ".NAME.XXXXXX", with NAME cut (at a character's
// boundary) where the whole would pass the longest name a folder holds, so that any name that is
// legal for the target has a temporary file.
QByteArray temporaryPattern(const QFileInfo& target) {
    constexpr int kNameMax = NAME_MAX;  // bytes, on Linux's file systems
    const QByteArray suffix = ".XXXXXX";
    QByteArray name = QFile::encodeName(target.fileName());
    const int room = kNameMax - 1 - int(suffix.size());
    if (name.size() > room) {
        int cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        name.truncate(cut);
    }
    return QFile::encodeName(target.absolutePath()) + "/." + name + suffix;
}

}  // namespace

PendingTemporaryFile::PendingTemporaryFile(const QString& path) : slot_(registerPath(QFile::encodeName(path))) {}
PendingTemporaryFile::~PendingTemporaryFile() { unregisterPath(slot_); }

int removePendingTemporaryFiles() noexcept {
    int removed = 0;
    for (Slot& s : pendingSlots())
        if (s.used.load() && ::unlink(s.path) == 0) ++removed;
    return removed;
}

struct AtomicFile::Private {
    QString named;   // the path as given
    QString target;
    QString temporary;
    ErrorCode code = ErrorCode::Failure;
    QStringList args;  // empty while nothing failed
    std::unique_ptr<QFile> file;
    int fd = -1;
    int slot = -1;

    void fail(ErrorCode what, int error) { failed(what, {target, systemReason(error)}); }
    void failed(ErrorCode what, const QStringList& values) {
        code = what;
        args = values;
    }

    // Works from any state, since each step checks or tolerates what is already gone. The error
    // text is kept for errorString(). Unlinking comes before unregistering, so a signal in between
    // still finds the path.
    void removeTemporary() {
        if (file) {
            file->close();
            file.reset();
        }
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        if (!temporary.isEmpty()) ::unlink(QFile::encodeName(temporary).constData());
        unregisterPath(slot);
        slot = -1;
        temporary.clear();
    }
};

AtomicFile::AtomicFile(const QString& target) : d(std::make_unique<Private>()) {
    const QFileInfo info(target);
    d->named = target;
    d->target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open() {
    discard();
    // The file behind a descriptor's name (a shell's `>> log`, behind /dev/stdout) is not the
    // user's to replace: such a name is written through its descriptor by the caller, or not at all.
    if (const DescriptorPath behind = descriptorBehind(d->named); behind.isDescriptor) {
        d->failed(ErrorCode::FileNamesDescriptor, {d->named, QString::number(behind.descriptor)});
        return false;
    }
    struct stat existing {};
    const bool exists = ::stat(QFile::encodeName(d->target).constData(), &existing) == 0;
    // A device or pipe cannot be replaced by renaming a file over it (and must never be).
    if (exists && !S_ISREG(existing.st_mode)) {
        d->failed(ErrorCode::FileNotRegular, {d->target});
        return false;
    }
    const QFileInfo info(d->target);
    QByteArray pattern = temporaryPattern(info);
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        d->fail(ErrorCode::CannotCreateTemporary, errno);
        return false;
    }
    d->fd = fd;
    d->temporary = QFile::decodeName(pattern);
    d->slot = registerPath(pattern);
    if (exists) {
        ::fchmod(fd, existing.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    d->file = std::make_unique<QFile>();
    if (!d->file->open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        d->failed(ErrorCode::CannotWriteFile, {d->target, d->file->errorString()});
        d->removeTemporary();
        return false;
    }
    return true;
}

QFile* AtomicFile::device() const { return d->file.get(); }

bool AtomicFile::commit() {
    if (!d->file) {
        if (d->args.isEmpty()) d->failed(ErrorCode::FileNotOpened, {d->target});
        return false;
    }
    errno = 0;
    if (!d->file->flush() || d->file->error() != QFileDevice::NoError) {
        const int error = errno;
        const QString reason = d->file->errorString();
        d->failed(ErrorCode::WritingFileFailed, {d->target, error ? systemReason(error) : reason});
        d->removeTemporary();
        return false;
    }
    d->file->close();
    d->file.reset();
    if (::fsync(d->fd) != 0) {
        d->fail(ErrorCode::SyncingFileFailed, errno);
        d->removeTemporary();
        return false;
    }
    if (::close(d->fd) != 0) {
        d->fd = -1;
        d->fail(ErrorCode::WritingFile, errno);
        d->removeTemporary();
        return false;
    }
    d->fd = -1;
    if (::rename(QFile::encodeName(d->temporary).constData(), QFile::encodeName(d->target).constData()) != 0) {
        d->fail(ErrorCode::CannotPutFileInPlace, errno);
        d->removeTemporary();
        return false;
    }
    d->temporary.clear();
    unregisterPath(d->slot);
    d->slot = -1;
    // The rename is durable only once the folder is on disk too.
    const int folder = ::open(QFile::encodeName(QFileInfo(d->target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void AtomicFile::discard() { d->removeTemporary(); }

QString AtomicFile::target() const { return d->target; }
QString AtomicFile::temporaryPath() const { return d->temporary; }
QString AtomicFile::errorString() const { return d->args.isEmpty() ? QString() : errorText(d->code, d->args, Language::English); }
Error AtomicFile::failure() const { return Error(d->code, d->args); }

}  // namespace velmora::platform
