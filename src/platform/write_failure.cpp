/*
 * Explains a failed write from the most direct evidence available: the errno, then the free space,
 * then Qt's own record.
 */
#include <Velmora/platform/write_failure.h>

#include <QFileDevice>

#include <cerrno>
#include <cstring>

#include <sys/statvfs.h>

namespace velmora::platform {

QString writeFailureReason(const QFileDevice& file, int error) {
    if (error != 0) return QString::fromLocal8Bit(std::strerror(error));
    struct statvfs room {};
    // f_bavail counts blocks open to unprivileged users; a negative handle skips the check.
    if (file.handle() >= 0 && ::fstatvfs(file.handle(), &room) == 0 && room.f_bavail == 0)
        return QString::fromLocal8Bit(std::strerror(ENOSPC));
    if (file.error() != QFileDevice::NoError) return file.errorString();
    return {};
}

}  // namespace velmora::platform
