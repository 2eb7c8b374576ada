// velmora-print: the control's whole pipeline without a window, for batch use and tests. It sets
// the control's properties from the options, copies them into the print state as FormShow does
// and drives the preview session (load, margin, totals, sequence numbers, layout, print) as a
// user would drive the preview window. It builds no window and links no Qt Widgets.
#include "batch_run.h"
#include "cli_output.h"
#include "exit_status.h"
#include "font_check.h"
#include "options.h"
#include "stop_on_signal.h"

#include <Velmora/platform/standard_streams.h>
#include <Velmora/platform/terminal_text.h>
#include <Velmora/platform/translations.h>

#include <QGuiApplication>

#include <QDir>
#include <QFile>
#include <QFont>

#include <cstdio>
#include <exception>
#include <memory>

#include <unistd.h>

namespace {
// The offscreen platform cannot raise windows; saying so on every run is noise, not a message.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.contains("does not support raise")) return;
    // A library's warning may quote the data: one line, its controls escaped, like every message.
    std::fprintf(stderr, "%s\n",
                 velmora::platform::oneLineMessage(qFormatLogMessage(type, context, text)).toLocal8Bit().constData());
}
}  // namespace

namespace {

// What the standard descriptors cannot do for these options: a query from a closed stdin, a PDF or
// a printer's byte stream onto a terminal (as gzip refuses to write compressed data there).
QString standardDescriptorRefusal(const velmora::print_cli::Options& o) {
    using velmora::print_cli::SqlSource;
    if (o.sqlSource == SqlSource::StandardInput && velmora::platform::closedStandardDescriptors().input)
        return QStringLiteral("--sql -: standard input is closed, so there is no query to read; give the query on "
                              "stdin, or with --sql QUERY or --sql-file FILE");
    if (o.pdfToStdout() && isatty(STDOUT_FILENO))
        return QStringLiteral("--pdf -: the PDF is not written to a terminal; send stdout to a file or a program "
                              "(--pdf - > out.pdf), or give --pdf FILE");
    if (o.textToStdout() && isatty(STDOUT_FILENO))
        return QStringLiteral("--text-file -: the printer's byte stream is not written to a terminal; send stdout to "
                              "a file or a program (--text-file - > out.prn), or give --text-file FILE");
    return {};
}

int run(int argc, char** argv) {
    using namespace velmora::print_cli;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + "/velmora-runtime-" + QString::number(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    qInstallMessageHandler(quietHandler);
    // Our options are read before Qt sees them: QApplication would take --style for itself.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = parseCommandLine(args);
    if (line.request == Request::Refused) {
        fail(line.refusal);
        return kBadInput;
    }
    if (const QString refusal = standardDescriptorRefusal(line.options); !refusal.isEmpty()) {
        fail(refusal);
        return kBadInput;
    }
    const auto say = [](const QString& text) {
        put(text.toUtf8().constData());
        return stdoutComplete() ? kPrinted : kOutputError;
    };
    if (line.request == Request::Help) return say(helpText());
    if (line.request == Request::Version) return say(versionText());

    installSignalStop();
    static int qtArgc = 1;
    // No widgets: the print and the preview picture draw on the printer and on images.
    const auto app = std::make_unique<QGuiApplication>(qtArgc, argv);
    // The ambient font of the control, and so its three default fonts.
    QGuiApplication::setFont(QFont(QStringLiteral("宋体"), 10));
    QGuiApplication::setApplicationName("velmora-print");
    velmora::platform::installQtChineseTranslator();
    if (const QString font = uninstalledFont(line.options); !font.isEmpty()) {
        fail(font);
        return kBadInput;
    }
    const int status = runBatch(line.options);
    // A run that failed may have failed because of the signal (an interrupted query); a run that
    // completed has every output in place, and says so by its status.
    if (status != kPrinted) stopIfSignalled();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything opens a file: a closed stdout must not become the database's descriptor.
    velmora::platform::reserveStandardDescriptors();
    // No failure ends the program with an exception: whatever escapes is an output error, said.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        velmora::print_cli::fail(QString::fromUtf8(e.what()));
    } catch (...) {
        velmora::print_cli::fail(QStringLiteral("an unexpected failure stopped the run"));
    }
    velmora::print_cli::stopIfSignalled();
    return velmora::print_cli::kOutputError;
}
