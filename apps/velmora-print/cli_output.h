#pragma once
// What velmora-print writes: its messages on stderr, the table lines and figures on stdout (every
// write checked), a PDF to stdout once it is complete, and the progress line on stderr.
#include <Velmora/platform/atomic_file.h>

#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace velmora::print_cli {

// "velmora-print: MESSAGE" on stderr, on a line of its own (after the progress line is cleared).
void fail(const QString& message);

// Text to stdout; a failed write is kept and reported by stdoutComplete().
void put(const char* text);
// A write to stdout has failed; the rest of the output is not worth making.
bool stdoutFailed();
// Everything for stdout is out (or failed); false with a message when it failed.
bool stdoutComplete();

// --pdf -: the PDF is made in a file of the run's own and goes to stdout once it is complete.
class PdfToStdout {
public:
    bool open();
    QString path() const { return file_.fileName(); }
    // The complete PDF to stdout; false with the reason said.
    bool deliver();

private:
    QTemporaryFile file_;
    std::unique_ptr<platform::PendingTemporaryFile> removedOnStop_;
};

// The progress line: "读取数据 12288/32761" while the rows are read, "第 12/993 页" while the
// pages are printed, written over in place on stderr when `onStderr`, cleared when the work is done
// or anything else is written there. The reports are also the points where a signal stops the run.
void showProgress(bool onStderr);
// Clears the progress line, when one is shown, before the run says anything more.
void endProgressLine();

}  // namespace velmora::print_cli
