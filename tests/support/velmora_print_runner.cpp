/*
 * Starts velmora-print under the conditions a test asks for and turns its end into a PrintRun. The
 * constructor prepares descriptors, limits and environment, starts the child and feeds its stdin;
 * wait() then collects output and exit state, killing a child that overruns. The destructor kills
 * a child that is still running, so none outlives its object.
 */
#include "support/velmora_print_runner.h"

#include <QProcessEnvironment>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace velmora::testing {

// A non-zero exit code still counts as clean; sanitizer reports are recognised by their text on
// stderr.
bool PrintRun::endedCleanly() const {
    return started && !timedOut && !crashed && !err.contains("Sanitizer") && !err.contains("runtime error:");
}

QStringList PrintRun::stdoutLines() const {
    QStringList lines = out.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and "", and the last is dropped. Empty output splits into one
    // empty string, so it gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

std::ostream& operator<<(std::ostream& os, const PrintRun& run) {
    os << "velmora-print " << (run.started ? "" : "did not start, ");
    if (run.timedOut) os << "timed out";
    else if (run.crashed) os << "crashed";
    else os << "exit " << run.exitCode;
    const QString out = run.out.size() > 2000 ? run.out.left(2000) + "..." : run.out;
    const QString err = run.err.size() > 4000 ? run.err.left(4000) + "..." : run.err;
    return os << "\n--- stdout\n" << out.toStdString() << "--- stderr\n" << err.toStdString();
}

QString velmoraPrintPath() { return QStringLiteral(VELMORA_BINARY_DIR "/apps/velmora-print"); }

VelmoraPrintProcess::VelmoraPrintProcess(const QStringList& args, const PrintRunSetup& setup)
    : process_(std::make_unique<QProcess>()) {
    if (!setup.standardOutputFile.isEmpty()) process_->setStandardOutputFile(setup.standardOutputFile);
    // Runs in the child after QProcess has set up its channels, right before the program starts.
    const long long sizeLimit = setup.fileSizeLimitBytes;
    // Copied into locals because QProcess keeps the modifier, which must not refer to the caller's
    // setup.
    const int out = setup.standardOutputDescriptor, err = setup.standardErrorDescriptor;
    const bool closeIn = setup.closeStandardInput, closeOut = setup.closeStandardOutput, closeErr = setup.closeStandardError;
    process_->setChildProcessModifier([sizeLimit, out, err, closeIn, closeOut, closeErr] {
        // Zero is a real limit; only negative values leave the child unlimited. An ignored signal
        // stays ignored across exec, so an oversized write returns an error instead of killing the
        // child.
        if (sizeLimit >= 0) {
            const rlimit l{rlim_t(sizeLimit), rlim_t(sizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &l);
            ::signal(SIGXFSZ, SIG_IGN);
        }
        // Replaces the channels QProcess has just set up. The closes come after, so a close flag
        // wins over a descriptor given for the same stream.
        if (out >= 0) ::dup2(out, STDOUT_FILENO);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        if (closeIn) ::close(STDIN_FILENO);
        if (closeOut) ::close(STDOUT_FILENO);
        if (closeErr) ::close(STDERR_FILENO);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C.UTF-8");
    // Applied last, so a test can override the platform and locale set above.
    for (const QString& entry : setup.environment) {
        const qsizetype eq = entry.indexOf('=');
        // Splits at the first '=': "A=b=c" sets A to "b=c" and "A=" sets it empty. Entries with no
        // '=' or no name are skipped.
        if (eq > 0) env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    process_->setProcessEnvironment(env);
    process_->setProgram(velmoraPrintPath());
    process_->setArguments(args);
    process_->start();
    started_ = process_->waitForStarted(30000);
    // An empty byte array still closes stdin, so the child reads end of file; nullopt leaves the
    // channel open.
    if (started_ && setup.standardInput) {
        process_->write(*setup.standardInput);
        process_->closeWriteChannel();
    }
}

VelmoraPrintProcess::~VelmoraPrintProcess() {
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(10000);
    }
}

bool VelmoraPrintProcess::running() const { return process_->state() == QProcess::Running; }

void VelmoraPrintProcess::signal(int number) {
    // processId() is 0 once the child has ended, and kill(0, ...) would signal the caller's own
    // process group.
    if (process_->state() == QProcess::Running) ::kill(pid_t(process_->processId()), number);
}

PrintRun VelmoraPrintProcess::wait(int timeoutMs) {
    PrintRun run;
    run.started = started_;
    if (started_ && !process_->waitForFinished(timeoutMs)) {
        run.timedOut = true;
        process_->kill();
        process_->waitForFinished(10000);
    }
    // The kill above also reads as a crash exit, so a time-out is ruled out first and the two
    // flags are never both set.
    run.crashed = !run.timedOut && process_->exitStatus() == QProcess::CrashExit;
    run.exitCode = run.timedOut || run.crashed ? -1 : process_->exitCode();
    run.out = QString::fromUtf8(process_->readAllStandardOutput());
    run.err = QString::fromUtf8(process_->readAllStandardError());
    return run;
}

PrintRun runVelmoraPrint(const QStringList& args, int timeoutMs) {
    VelmoraPrintProcess process(args);
    return process.wait(timeoutMs);
}

PrintRun runVelmoraPrint(const QStringList& args, const PrintRunSetup& setup, int timeoutMs) {
    VelmoraPrintProcess process(args, setup);
    return process.wait(timeoutMs);
}

}  // namespace velmora::testing
