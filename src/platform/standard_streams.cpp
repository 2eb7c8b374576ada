#include <Velmora/platform/standard_streams.h>

#include <Velmora/platform/interrupt.h>

#include <algorithm>
#include <cerrno>
#include <tuple>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// How often a wait for a descriptor looks at the stop request.
constexpr int kPollMs = 50;
// A write of at most PIPE_BUF bytes to a pipe that poll() found writable does not block; a
// regular file never blocks, so it takes larger writes.
constexpr std::size_t kPipeChunk = PIPE_BUF;
constexpr std::size_t kFileChunk = std::size_t(1) << 20;

ClosedStandardDescriptors found;

bool isClosed(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// Waits until `fd` is ready for `events` or a stop is requested; false (errno EINTR) on a stop
// that did not end the program.
bool waitFor(int fd, short events) {
    for (;;) {
        if (interruptRequested()) {
            stopIfInterrupted();
            errno = EINTR;
            return false;
        }
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, kPollMs);
        if (ready > 0) return true;  // ready, or an error the next call reports
        if (ready < 0 && errno != EINTR) return true;
    }
}

}  // namespace

ClosedStandardDescriptors reserveStandardDescriptors() noexcept {
    ClosedStandardDescriptors closed;
    closed.input = isClosed(STDIN_FILENO);
    closed.output = isClosed(STDOUT_FILENO);
    closed.error = isClosed(STDERR_FILENO);
    // open() takes the lowest free descriptor: opened in order, each lands on its own number.
    for (const auto& [fd, wasClosed, mode] : {std::tuple{STDIN_FILENO, closed.input, O_WRONLY},
                                              std::tuple{STDOUT_FILENO, closed.output, O_RDONLY},
                                              std::tuple{STDERR_FILENO, closed.error, O_RDONLY}}) {
        if (!wasClosed) continue;
        const int opened = ::open("/dev/null", mode);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    found = closed;
    return closed;
}

ClosedStandardDescriptors closedStandardDescriptors() noexcept { return found; }

int writeAllGivingWayToStop(int fd, const char* data, std::size_t size) {
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const std::size_t chunk = regular ? kFileChunk : kPipeChunk;
    while (size > 0) {
        if (!regular && !waitFor(fd, POLLOUT)) return errno;
        if (regular && interruptRequested()) {
            stopIfInterrupted();
            return EINTR;
        }
        const ssize_t written = ::write(fd, data, std::min(size, chunk));
        if (written < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return errno;
        }
        if (written == 0) return EIO;
        data += written;
        size -= std::size_t(written);
    }
    return 0;
}

int readAllGivingWayToStop(int fd, QByteArray& out, qint64 limit) {
    char buffer[1 << 16];
    while (out.size() <= limit) {
        if (!waitFor(fd, POLLIN)) return errno;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return errno;
        }
        if (got == 0) return 0;
        out.append(buffer, qsizetype(got));
    }
    return 0;
}

}  // namespace velmora::platform
