#include "cli_output.h"

#include "stop_on_signal.h"

#include <Velmora/platform/progress.h>
#include <Velmora/platform/standard_streams.h>
#include <Velmora/platform/terminal_text.h>
#include <Velmora/session/print_job.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

namespace velmora::print_cli {

namespace {
// Set once a write to stdout failed; the run then ends with kOutputError.
int stdoutError = 0;

// What put() holds for stdout. Written with writeAllGivingWayToStop(), not stdio, so that a reader
// that does not read cannot hold a stop up.
std::string pending;
constexpr std::size_t kPendingMax = 1 << 16;

void writeOut(const char* data, std::size_t size) {
    if (stdoutError) return;
    stdoutError = platform::writeAllGivingWayToStop(STDOUT_FILENO, data, size);
}

void flushPending() {
    writeOut(pending.data(), pending.size());
    pending.clear();
}

// The progress line is on screen and has to be cleared before anything else goes to stderr.
bool progressShown = false;

}  // namespace

void fail(const QString& message) {
    endProgressLine();
    std::fprintf(stderr, "velmora-print: %s\n", platform::oneLineMessage(message).toUtf8().constData());
}

void put(const char* text) {
    if (stdoutError) return;
    pending += text;
    if (pending.size() >= kPendingMax) flushPending();
}

bool stdoutFailed() { return stdoutError != 0; }

bool stdoutComplete() {
    flushPending();
    if (!stdoutError) return true;
    const bool closed = stdoutError == EBADF && platform::closedStandardDescriptors().output;
    fail(QStringLiteral("cannot write to standard output: %1")
             .arg(closed ? QStringLiteral("it is closed") : QString::fromLocal8Bit(std::strerror(stdoutError))));
    return false;
}

bool PdfToStdout::open() {
    file_.setFileTemplate(QDir::temp().filePath(QStringLiteral("velmora-print-XXXXXX.pdf")));
    if (!file_.open()) {
        fail(QStringLiteral("--pdf -: cannot make a file for the PDF: %1").arg(file_.errorString()));
        return false;
    }
    // Only the name is needed from here on: the PDF is written through path(). The file stays
    // until file_ is destroyed.
    file_.close();
    removedOnStop_ = std::make_unique<platform::PendingTemporaryFile>(file_.fileName());
    return true;
}

bool PdfToStdout::deliver() {
    QFile pdf(path());
    if (!pdf.open(QIODevice::ReadOnly) || pdf.size() == 0) return true;  // nothing was written
    while (!pdf.atEnd() && !stdoutError) {
        const QByteArray chunk = pdf.read(1 << 16);
        if (chunk.isEmpty()) {
            stdoutError = EIO;
            break;
        }
        writeOut(chunk.constData(), std::size_t(chunk.size()));
    }
    return stdoutComplete();
}

void endProgressLine() {
    if (!progressShown) return;
    // Returns to the start of the line and erases to its end.
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    progressShown = false;
}

void showProgress(bool onStderr) {
    platform::setProgressSink([onStderr](const char* task, std::int64_t done, std::int64_t total) {
        // Comes before the onStderr test, so a run without a progress line still stops on a
        // signal.
        stopIfSignalled();
        noteJobProgress();
        if (!onStderr) return;
        const std::string_view name(task);
        QString text;
        // A total of 0 means it is not known: page 3 then reads "第 3 页".
        if (name == session::kPagesProgressTask)
            text = total > 0 ? QStringLiteral("第 %1/%2 页").arg(done).arg(total) : QStringLiteral("第 %1 页").arg(done);
        else if (name == "读取数据" || name == "汇总")
            text = total > 0 ? QStringLiteral("%1 %2/%3").arg(QString::fromUtf8(task)).arg(done).arg(total)
                             : QStringLiteral("%1 %2").arg(QString::fromUtf8(task)).arg(done);
        else
            return;  // the row walk of the print: its pages say more
        std::fprintf(stderr, "\r\x1b[K%s", text.toUtf8().constData());
        std::fflush(stderr);
        progressShown = true;
        // Reading and totalling clear their line at the last row. The page line stays until
        // endProgressLine() is called.
        if (total > 0 && done >= total && name != session::kPagesProgressTask) endProgressLine();
    });
}

}  // namespace velmora::print_cli
