#include "stop_on_signal.h"

#include <Velmora/core/print_state.h>
#include "exit_status.h"
#include <Velmora/platform/atomic_file.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace velmora::print_cli {

namespace {

volatile std::sig_atomic_t jobStarted = 0;

void onSignal(int signal) {
    if (velmora::platform::interruptRequested()) {
        // Asked twice: no safe point came in time. Only async-signal-safe calls from here on.
        velmora::platform::removePendingTemporaryFiles();
        static const char line[] = "velmora-print: stopped at once by a second signal; nothing more was printed\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, sizeof line - 1);
        ::_exit(exitStatusForSignal(signal));
    }
    velmora::platform::requestInterrupt(signal);
}

const char* signalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

void stopNow(int signal) {
    platform::removePendingTemporaryFiles();
    QString what;
    if (!jobStarted) {
        what = QStringLiteral("nothing was printed");
    } else {
        const auto& s = core::printState();
        const int range = std::max(0, s.intToPage - s.intFromPage + 1);
        const int total = range * std::max<int>(1, s.intCopies);
        int delivered = 0;
        if (auto* qt = dynamic_cast<output::QtPrinter*>(&output::printer())) delivered = qt->pagesQueued();
        const int missing = std::max(0, total - delivered);
        what = QStringLiteral("%1 of %2 page(s) were not printed").arg(missing).arg(total);
    }
    std::fflush(stdout);
    std::fprintf(stderr, "\nvelmora-print: stopped by %s; %s\n", signalName(signal), what.toUtf8().constData());
    std::fflush(stderr);
    ::_exit(exitStatusForSignal(signal));
}

}  // namespace

void installSignalStop() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    platform::setStopAction(stopNow);
}

void noteJobStarted() { jobStarted = 1; }

void stopIfSignalled() { platform::stopIfInterrupted(); }

}  // namespace velmora::print_cli
