/*
 * Runs a loopback TCP listener whose worker thread stores the bytes of each connection as one job.
 * The constructor binds and starts the worker, and the destructor stops it. The test thread reads
 * the job list under the same mutex the worker appends under, and a condition variable wakes
 * waiting callers.
 */
#include "support/socket_printer.h"

#include "support/cups_server.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace velmora::testing {

struct SocketPrinter::Private {
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread worker;
    mutable std::mutex mutex;
    mutable std::condition_variable ended;
    std::vector<QByteArray> jobs;

    // Accepts one connection after another and reads each to its end.
    void serve() {
        while (!stopping) {
            pollfd waiting{listener, POLLIN, 0};
            // The 100 ms limit lets the loop look at the stopping flag again when nobody connects.
            if (poll(&waiting, 1, 100) <= 0) continue;
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) continue;
            QByteArray received;
            char buffer[1 << 16];
            for (;;) {
                const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
                // Zero means the sender closed its side, which marks the end of the job. An error
                // ends it too, keeping the bytes received so far.
                if (n <= 0) break;
                received.append(buffer, qsizetype(n));
            }
            close(connection);
            {
                const std::lock_guard<std::mutex> lock(mutex);
                // A connection that sent nothing still counts as a job, with an empty array.
                jobs.push_back(received);
            }
            ended.notify_all();
        }
    }
};

SocketPrinter::SocketPrinter() : d(std::make_unique<Private>()) {
    d->listener = socket(AF_INET, SOCK_STREAM, 0);
    if (d->listener < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below. On failure the
    // port stays 0 and no worker starts.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (bind(d->listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(d->listener, 4) != 0 ||
        getsockname(d->listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(d->listener);
        d->listener = -1;
        return;
    }
    d->port = ntohs(address.sin_port);
    d->worker = std::thread([this] { d->serve(); });
}

SocketPrinter::~SocketPrinter() {
    d->stopping = true;
    // The worker polls the listener, so it must have ended before the descriptor is closed.
    if (d->worker.joinable()) d->worker.join();
    if (d->listener >= 0) close(d->listener);
}

QString SocketPrinter::deviceUri() const {
    return d->port ? QStringLiteral("socket://127.0.0.1:%1").arg(d->port) : QString();
}

std::vector<QByteArray> SocketPrinter::jobs() const {
    const std::lock_guard<std::mutex> lock(d->mutex);
    return d->jobs;
}

bool SocketPrinter::waitForJobs(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(d->mutex);
    // The condition is tested before waiting, so jobs that already ended count. The list never
    // shrinks, so count is a total since construction: pass 2 to wait for a second job.
    return d->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return d->jobs.size() >= count; });
}

void addRawQueue(const QString& queue, const QString& deviceUri) {
    QString out;
    if (runCupsTool("lpadmin", {"-p", queue, "-E", "-v", deviceUri, "-m", "raw"}, &out) != 0)
        throw std::runtime_error(("lpadmin -p " + queue + " -m raw failed: " + out).toStdString());
}

}  // namespace velmora::testing
