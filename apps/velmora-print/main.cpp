// velmora-print: the control's whole pipeline without a visible window, for batch use and tests.
// It hosts a Velmora control, sets its properties from the options, assigns the result set and
// calls FormShow; the preview window loads offscreen and is then driven like a user would.
#include "batch_run.h"
#include "options.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QFont>

#include <cstdio>

#include <unistd.h>

namespace {
// The offscreen platform cannot raise windows; saying so on every run is noise, not a message.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.contains("does not support raise")) return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
}
}  // namespace

int main(int argc, char** argv) {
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
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The ambient font of the hosted control, and so its three default fonts.
    QApplication::setFont(QFont(QStringLiteral("宋体"), 10));
    QApplication::setApplicationName("velmora-print");

    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(helpText().toUtf8().constData(), stdout);
        return 0;
    }
    Options options;
    try {
        options = parseOptions(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "velmora-print: %s\n", e.message.toUtf8().constData());
        return 2;
    }
    return runBatch(options);
}
