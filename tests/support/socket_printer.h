#pragma once
// A network printer for tests: a listener on 127.0.0.1 that takes what CUPS's socket backend
// (AppSocket, port 9100 on real printers) sends, one connection a job, and keeps every byte.
// A raw queue on it shows what a dot-matrix printer on the network receives:
//
//   SocketPrinter printer;
//   addRawQueue("dot_matrix", printer.deviceUri());   // lpadmin -p dot_matrix -E -v URI -m raw
//   ... lp -d dot_matrix -o raw FILE ...
//   ASSERT_TRUE(printer.waitForJobs(1));
//   const QByteArray received = printer.jobs().front();
//
// CUPS 2.4 deprecates raw queues but still runs them; with a `file:` device it starts no
// process for a raw job at all, so the device file never gets the bytes: the socket backend is
// the raw path that delivers.
#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace velmora::testing {

class SocketPrinter {
public:
    // Listens on an unused port; a listener that cannot start leaves deviceUri() empty.
    SocketPrinter();
    ~SocketPrinter();
    SocketPrinter(const SocketPrinter&) = delete;
    SocketPrinter& operator=(const SocketPrinter&) = delete;

    // "socket://127.0.0.1:PORT".
    QString deviceUri() const;
    // The bytes of every connection that has ended, in order.
    std::vector<QByteArray> jobs() const;
    // Waits until `count` connections have ended; false on timeout.
    bool waitForJobs(std::size_t count, int timeoutMs = 60000) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Adds an enabled raw queue on the private scheduler (lpadmin -m raw). Throws std::runtime_error
// with lpadmin's message on failure.
void addRawQueue(const QString& queue, const QString& deviceUri);

}  // namespace velmora::testing
