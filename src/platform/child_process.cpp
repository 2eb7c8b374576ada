#include <Velmora/platform/child_process.h>

#include <Velmora/platform/interrupt.h>

#include <QDeadlineTimer>
#include <QProcess>

#include <array>
#include <atomic>
#include <csignal>

#include <sys/types.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

constexpr int kPollMs = 20;
// How long a child ended by SIGTERM may take to go before it gets SIGKILL.
constexpr int kGraceMs = 100;

// The children being waited for, where a signal handler can read them.
constexpr int kChildSlots = 8;
std::array<std::atomic<pid_t>, kChildSlots> runningChildren{};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");

struct RegisteredChild {
    int slot = -1;
    explicit RegisteredChild(pid_t pid) {
        for (int i = 0; i < kChildSlots && pid > 0; ++i) {
            pid_t none = 0;
            if (runningChildren[std::size_t(i)].compare_exchange_strong(none, pid)) {
                slot = i;
                return;
            }
        }
    }
    ~RegisteredChild() {
        if (slot >= 0) runningChildren[std::size_t(slot)].store(0);
    }
    RegisteredChild(const RegisteredChild&) = delete;
    RegisteredChild& operator=(const RegisteredChild&) = delete;
};

// The child and whatever it started (a shell script's own children) form one process group, so
// that ending it leaves nothing behind.
void endGroup(QProcess& process) {
    const qint64 pid = process.processId();
    if (pid <= 0) return;
    ::kill(-pid_t(pid), SIGTERM);
    if (process.waitForFinished(kGraceMs)) return;
    ::kill(-pid_t(pid), SIGKILL);
    process.waitForFinished(kGraceMs);
}

}  // namespace

void killRunningChildren() noexcept {
    for (auto& child : runningChildren)
        if (const pid_t pid = child.load(); pid > 0) ::kill(-pid, SIGKILL);
}

ChildRun runChild(const QString& program, const QStringList& args, int timeoutMs, StopPolicy policy,
                  int stopGraceMs) {
    ChildRun run;
    QProcess process;
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    // The helpers' words are read by this program (lp's "request id is ..."): they speak the C
    // locale whatever the user's, so that they read the same under zh_CN.UTF-8 as under C.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    environment.remove(QStringLiteral("LANGUAGE"));
    process.setProcessEnvironment(environment);
    process.start(program, args);
    if (!process.waitForStarted(timeoutMs)) {
        run.err = process.errorString().toLocal8Bit();
        return run;
    }
    const RegisteredChild registered(pid_t(process.processId()));
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (process.waitForFinished(kPollMs)) {
            run.end = ChildRun::End::Finished;
            break;
        }
        if (process.state() == QProcess::NotRunning) {  // ended between two looks
            run.end = ChildRun::End::Finished;
            break;
        }
        if (policy == StopPolicy::EndOnStop && interruptRequested()) {
            if (stopGraceMs > 0 && process.waitForFinished(stopGraceMs)) {
                run.end = ChildRun::End::Finished;
                break;
            }
            endGroup(process);
            run.end = ChildRun::End::Stopped;
            break;
        }
        if (deadline.hasExpired()) {
            endGroup(process);
            run.end = ChildRun::End::TimedOut;
            break;
        }
    }
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace velmora::platform
