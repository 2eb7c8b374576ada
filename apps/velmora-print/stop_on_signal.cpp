#include "stop_on_signal.h"

#include "exit_status.h"

#include <Velmora/core/print_state.h>
#include <Velmora/output/printer.h>
#include <Velmora/platform/atomic_file.h>
#include <Velmora/platform/child_process.h>
#include <Velmora/platform/interrupt.h>

#include <algorithm>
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

// How long the program may take from a signal to its next safe point before the backstop ends it;
// with the clean-up after it, a stop is over within a second.
constexpr int kBackstopMs = 750;
// How long the backstop gives a stop the program's own safe point has begun before ending it hard.
constexpr int kEndingGraceMs = 150;
// A stop line that stderr cannot take at once (a stopped terminal, a full pipe) is left out
// rather than waited for.
constexpr int kStopLineWaitMs = 20;

volatile std::sig_atomic_t jobStarted = 0;
// The record of the job, read by the main thread only.
const velmora::core::打印专用* jobState = nullptr;
// The stop line's figures, kept where the backstop thread can read them without touching the
// print state: the pages of the job and how many of them a queue has taken.
std::atomic<int> jobPages{0};
std::atomic<int> pagesTaken{0};
std::atomic<bool> outputInPlace{false};

// The signal handler wakes the backstop through this pipe. Both ends are above descriptor 2 (a
// closed stdin or stdout must not become the pipe) and the handler's end never blocks.
int wakePipe[2] = {-1, -1};

std::atomic<bool> ending{false};
std::atomic<int> firstSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

// The signal that asked to stop, as the handler recorded it first.
int stopSignal() {
    const int first = firstSignal.load();
    return first != 0 ? first : velmora::platform::interruptSignal();
}

const char* signalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        case SIGQUIT: return "SIGQUIT";
        default: return "a signal";
    }
}

// Writes to stderr without stdio (the main thread may be inside a stdio call) and without
// waiting for a stderr that does not take it. Async-signal-safe.
void writeStopLine(const char* line, std::size_t size) {
    pollfd p{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&p, 1, kStopLineWaitMs) != 1 || !(p.revents & POLLOUT)) return;
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line, size);
}

// The end without any clean-up that could wait: temporaries and helper programs go, the status is
// the first signal's. Async-signal-safe.
[[noreturn]] void endAtOnce(const char* line, std::size_t size) {
    velmora::platform::removePendingTemporaryFiles();
    velmora::platform::killRunningChildren();
    writeStopLine(line, size);
    ::_exit(exitStatusForSignal(stopSignal()));
}

void onSignal(int signal) {
    // Two signals may be handled at once on two threads: the first to get here is the one that
    // asked to stop, and its status is the run's.
    int none = 0;
    if (!firstSignal.compare_exchange_strong(none, signal)) {
        static const char line[] = "\nvelmora-print: stopped at once by a second signal; nothing more was printed\n";
        // Asked twice: the backstop ends the run now (with the server's work cancelled), unless
        // an end is under way already and has not come in time.
        const char now = 2;
        if (ending.load() || ::write(wakePipe[1], &now, 1) != 1) endAtOnce(line, sizeof line - 1);
        return;
    }
    velmora::platform::requestInterrupt(signal);
    const char wake = 1;
    [[maybe_unused]] const auto woken = ::write(wakePipe[1], &wake, 1);
}

// The pages of the job not printed; -1 before the job started.
int pagesNotPrinted() {
    if (!jobStarted) return -1;
    return std::max(0, jobPages.load() - pagesTaken.load());
}

void whatWasNotPrinted(char* out, std::size_t size) {
    const int missing = pagesNotPrinted();
    if (missing < 0) {
        std::snprintf(out, size, "nothing was printed");
        return;
    }
    std::snprintf(out, size, "%d of %d page(s) were not printed", missing, jobPages.load());
}

// The stop's end, from the program's safe point or from the backstop: the server's work is
// cancelled, the temporaries and helpers go, one line says what was not printed. No stdio: the
// main thread may be blocked inside it.
[[noreturn]] void endRun(const char* how) {
    // The backstop and the program's own safe point may come at once: one of them ends the run.
    if (ending.exchange(true))
        for (;;) ::pause();
    const int signal = stopSignal();
    platform::cancelServerWork();
    platform::removePendingTemporaryFiles();
    platform::killRunningChildren();
    if (outputInPlace.load() && pagesNotPrinted() == 0) {
        // The signal came after the job's file was in place with every page: that is the run's end.
        char line[160];
        const int size = std::snprintf(line, sizeof line, "\nvelmora-print: %s came after the output was complete; all %d page(s) were printed\n",
                                       signalName(signal), jobPages.load());
        writeStopLine(line, std::size_t(std::clamp(size, 0, int(sizeof line) - 1)));
        ::_exit(kPrinted);
    }
    char figures[96];
    whatWasNotPrinted(figures, sizeof figures);
    char line[256];
    const int size = std::snprintf(line, sizeof line, "\nvelmora-print: stopped by %s%s; %s\n", signalName(signal), how, figures);
    writeStopLine(line, std::size_t(std::clamp(size, 0, int(sizeof line) - 1)));
    ::_exit(exitStatusForSignal(signal));
}

void stopNow(int) {
    noteJobProgress();
    endRun("");
}

// Sleeps until a signal arrives, then gives the program a moment to reach a safe point of its
// own (where a CUPS job being handed over is cancelled). A wait nobody foresaw — a driver, a
// file system, a library, a write to a reader that does not read — must not keep the program
// from ending: past the moment (or at a second signal) the backstop ends the run itself.
void backstop() {
    char wake = 0;
    while (::read(wakePipe[0], &wake, 1) < 0 && errno == EINTR) {
    }
    pollfd second{wakePipe[0], POLLIN, 0};
    while (::poll(&second, 1, kBackstopMs) < 0 && errno == EINTR) {
    }
    if (!ending.load()) endRun(second.revents & POLLIN ? " (asked again)" : " (no safe point came in time)");
    // The program's own end is under way; it gets a moment more, then the run ends at once.
    pollfd none{-1, 0, 0};
    ::poll(&none, 0, kEndingGraceMs);
    static const char line[] = "\nvelmora-print: stopped at once; nothing more was printed\n";
    endAtOnce(line, sizeof line - 1);
}

// A descriptor above 2: a closed standard descriptor must stay free for what the shell meant.
int aboveStandard(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(fd);
    return moved;
}

}  // namespace

void installSignalStop() {
    if (::pipe2(wakePipe, O_CLOEXEC) == 0) {
        wakePipe[0] = aboveStandard(wakePipe[0]);
        wakePipe[1] = aboveStandard(wakePipe[1]);
        ::fcntl(wakePipe[1], F_SETFL, O_NONBLOCK);
        if (wakePipe[0] >= 0 && wakePipe[1] >= 0) std::thread(backstop).detach();
    }
    constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    struct sigaction action {};
    action.sa_handler = onSignal;
    // One handler at a time: a stop signal that comes while the handler runs waits for it, so
    // that the first signal is the one recorded.
    sigemptyset(&action.sa_mask);
    for (int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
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
    // Pages in a file that is in place stay counted: a queue is no part of that job.
    if (!outputInPlace.load()) pagesTaken.store(output::printer().pagesQueued());
}

void noteOutputInPlace(int pages) {
    pagesTaken.store(pages);
    outputInPlace.store(true);
}

void stopIfSignalled() { platform::stopIfInterrupted(); }

}  // namespace velmora::print_cli
