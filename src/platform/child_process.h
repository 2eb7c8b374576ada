#pragma once
// Runs a helper program (lp, cancel, lpstat) and waits for it without ever waiting past a stop
// request: the wait looks at interruptRequested() every few milliseconds, and a stop ends the child
// (its whole process group: SIGTERM, then SIGKILL) instead of waiting for it to finish. The
// program runs in the C locale (LC_ALL=C, LANG=C), so that its output reads the same under every
// user locale.
#include <Velmora/velmora_platform_export.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::platform {

struct ChildRun {
    enum class End {
        Finished,       // the program ended by itself (see exitCode / crashed)
        TimedOut,       // it ran past the time limit and was ended
        Stopped,        // a stop was requested while it ran, and it was ended
        FailedToStart,  // the program could not be started
    };
    End end = End::FailedToStart;
    int exitCode = -1;
    bool crashed = false;  // ended by a signal of its own
    QByteArray out;
    QByteArray err;

    bool succeeded() const { return end == End::Finished && !crashed && exitCode == 0; }
};

enum class StopPolicy { EndOnStop, IgnoreStop };

// Runs `program` with `args` for at most `timeoutMs`. With EndOnStop a stop request ends the wait:
// the child still gets `stopGraceMs` to finish by itself (a hand-over half done is worse than one
// done and then cancelled), then it is ended (End::Stopped). IgnoreStop is for the clean-up a stop
// itself runs.
// Kills (SIGKILL) the process group of every child runChild() is waiting for. Async-signal-safe:
// for a stop that ends the program without coming back to the wait (a backstop, a second signal),
// so that no helper goes on with a hand-over after the program has gone.
VELMORA_PLATFORM_EXPORT void killRunningChildren() noexcept;

VELMORA_PLATFORM_EXPORT ChildRun runChild(const QString& program, const QStringList& args, int timeoutMs,
                                          StopPolicy policy = StopPolicy::EndOnStop, int stopGraceMs = 0);

}  // namespace velmora::platform
