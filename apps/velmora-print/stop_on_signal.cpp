#include "stop_on_signal.h"

#include "exit_status.h"

#include <Velmora/core/print_state.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/text_mode_printer.h>
#include <Velmora/platform/atomic_file.h>
#include <Velmora/platform/interrupt.h>

#include <QString>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace velmora::print_cli {

namespace {

// How long the program may take from a signal to its next safe point before the backstop ends it.
constexpr int kBackstopMs = 950;

volatile std::sig_atomic_t jobStarted = 0;
// The record of the job, read by the main thread only.
const velmora::core::打印专用* jobState = nullptr;
// The stop line's figures, kept where the backstop thread can read them without touching the
// print state: the pages of the job and how many of them a queue has taken.
std::atomic<int> jobPages{0};
std::atomic<int> pagesTaken{0};

// The signal handler wakes the backstop through this pipe (write() is async-signal-safe).
int wakePipe[2] = {-1, -1};

const char* signalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

void onSignal(int signal) {
    if (velmora::platform::interruptRequested()) {
        // Asked twice: no safe point came in time. Only async-signal-safe calls from here on.
        velmora::platform::removePendingTemporaryFiles();
        static const char line[] = "velmora-print: stopped at once by a second signal; nothing more was printed\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, sizeof line - 1);
        ::_exit(exitStatusForSignal(signal));
    }
    velmora::platform::requestInterrupt(signal);
    const char wake = 1;
    [[maybe_unused]] const auto woken = ::write(wakePipe[1], &wake, 1);
}

QString whatWasNotPrinted() {
    if (!jobStarted) return QStringLiteral("nothing was printed");
    const int total = jobPages.load();
    const int missing = std::max(0, total - pagesTaken.load());
    return QStringLiteral("%1 of %2 page(s) were not printed").arg(missing).arg(total);
}

std::atomic<bool> ending{false};

[[noreturn]] void endRun(int signal, const char* how) {
    // The backstop and the program's own safe point may come at once: one of them ends the run.
    if (ending.exchange(true))
        for (;;) ::pause();
    platform::cancelServerWork();
    platform::removePendingTemporaryFiles();
    std::fflush(stdout);
    std::fprintf(stderr, "\nvelmora-print: stopped by %s%s; %s\n", signalName(signal), how,
                 whatWasNotPrinted().toUtf8().constData());
    std::fflush(stderr);
    ::_exit(exitStatusForSignal(signal));
}

void stopNow(int signal) {
    noteJobProgress();
    endRun(signal, "");
}

// Sleeps until a signal arrives, then gives the program a moment to reach a safe point of its
// own (where a CUPS job being handed over is cancelled). A wait nobody foresaw — a driver, a
// file system, a library — must not keep the program from ending: past the moment the backstop
// ends the run itself.
void backstop() {
    char wake = 0;
    while (::read(wakePipe[0], &wake, 1) < 0 && errno == EINTR) {
    }
    struct pollfd none {};
    none.fd = -1;
    ::poll(&none, 0, kBackstopMs);
    endRun(platform::interruptSignal(), " (no safe point came in time)");
}

}  // namespace

void installSignalStop() {
    if (::pipe2(wakePipe, O_CLOEXEC) == 0) std::thread(backstop).detach();
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    // A closed terminal makes writes to it fail with SIGPIPE or EIO; the run ends by its SIGHUP.
    std::signal(SIGPIPE, SIG_IGN);
    platform::setStopAction(stopNow);
}

void noteJobStarted(const core::打印专用& state) {
    jobState = &state;
    jobStarted = 1;
    noteJobProgress();
}

void noteJobProgress() {
    if (!jobStarted || !jobState) return;
    const auto& s = *jobState;
    const int range = std::max(0, s.intToPage - s.intFromPage + 1);
    jobPages.store(range * std::max<int>(1, s.intCopies));
    if (auto* qt = dynamic_cast<output::QtPrinter*>(&output::printer()))
        pagesTaken.store(qt->pagesQueued());
    else if (auto* text = dynamic_cast<output::TextModePrinter*>(&output::printer()))
        pagesTaken.store(text->pagesQueued());
}

void stopIfSignalled() { platform::stopIfInterrupted(); }

}  // namespace velmora::print_cli
