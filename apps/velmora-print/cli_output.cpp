/*
 * Handles the program's output on stdout and stderr, sharing two pieces of state: the first stdout
 * error and whether a progress line is showing. put() and PdfToStdout::deliver() record a failed
 * write, and stdoutComplete() flushes, reports it and gives the final verdict. fail() clears the
 * progress line before it writes, so a message never lands on the end of one.
 */
#include "cli_output.h"

#include "stop_on_signal.h"

#include <Velmora/platform/progress.h>
#include <Velmora/session/print_job.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace velmora::print_cli {

namespace {
// Set once a write to stdout failed; the run then ends with kOutputError.
int stdoutError = 0;

// The progress line is on screen and has to be cleared before anything else goes to stderr.
bool progressShown = false;

}  // namespace

void fail(const QString& message) {
    endProgressLine();
    std::fprintf(stderr, "velmora-print: %s\n", message.toUtf8().constData());
}

void put(const char* text) {
    if (stdoutError) return;
    // EIO stands in when errno is 0, because a stdoutError of 0 means no failure.
    if (std::fputs(text, stdout) == EOF) stdoutError = errno ? errno : EIO;
}

bool stdoutFailed() { return stdoutError != 0; }

bool stdoutComplete() {
    // Output is buffered, so a full disk may show up only at this flush although every fputs()
    // succeeded.
    if (!stdoutError && (std::fflush(stdout) == EOF || std::ferror(stdout))) stdoutError = errno ? errno : EIO;
    if (!stdoutError) return true;
    fail(QStringLiteral("cannot write to standard output: %1").arg(QString::fromLocal8Bit(std::strerror(stdoutError))));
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
    errno = 0;
    // Copies in chunks of 65536 bytes, so a 200000-byte PDF takes three full chunks and one of
    // 3392. An empty chunk before the end is a read error, and leaving the loop there keeps it
    // from spinning forever.
    while (!pdf.atEnd()) {
        const QByteArray chunk = pdf.read(1 << 16);
        if (chunk.isEmpty() || std::fwrite(chunk.constData(), 1, std::size_t(chunk.size()), stdout) != std::size_t(chunk.size())) {
            stdoutError = errno ? errno : EIO;
            break;
        }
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
