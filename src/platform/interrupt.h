#pragma once
// A stop request from outside the program (SIGINT, SIGTERM) that long work honours at safe points.
//
// The signal handler only records the signal (requestInterrupt is async-signal-safe); readers
// (SQLite's progress handler) and the progress reports between rows look at it and stop there.
// A program that wants to stop at such a point installs a stop action; a host without one sees
// interrupts only through interruptRequested().
#include <Velmora/velmora_platform_export.h>

#include <functional>

namespace velmora::platform {

// Records `signal` as the stop request. Safe inside a signal handler.
VELMORA_PLATFORM_EXPORT void requestInterrupt(int signal) noexcept;
// The signal that asked to stop, 0 when none did.
VELMORA_PLATFORM_EXPORT int interruptSignal() noexcept;
inline bool interruptRequested() noexcept { return interruptSignal() != 0; }
// Forgets a request (for tests that reuse the process).
VELMORA_PLATFORM_EXPORT void clearInterrupt() noexcept;

// The action run by stopIfInterrupted(); it normally ends the process. Returns the previous one.
using StopAction = std::function<void(int signal)>;
VELMORA_PLATFORM_EXPORT StopAction setStopAction(StopAction action);
// Runs the stop action when a stop was requested and an action is installed.
VELMORA_PLATFORM_EXPORT void stopIfInterrupted();
VELMORA_PLATFORM_EXPORT bool hasStopAction();

// Runs `work` on a thread of its own and waits for it, looking at the stop request meanwhile: for
// a call that waits inside a library (a driver's login, a server that does not answer) where no
// stop can be seen. A stop runs the stop action, which ends a program that has one while the work
// still waits; without one the wait goes on. What `work` throws is thrown here.
VELMORA_PLATFORM_EXPORT void runGivingWayToStop(const std::function<void()>& work);

// Work that runs in a server (a query) and must end there too when the program stops, or the
// server goes on with a query nobody waits for. While a CancelOnStop lives, cancelServerWork()
// calls its function (PQcancel, KILL QUERY, SQLCancel: something that returns within a second).
// stopIfInterrupted() calls cancelServerWork() before the stop action; a program's own stop
// paths (a backstop, a second signal's slow path) call it too.
class VELMORA_PLATFORM_EXPORT CancelOnStop {
public:
    explicit CancelOnStop(std::function<void()> cancel);
    ~CancelOnStop();  // waits for a cancel of this one that is under way
    CancelOnStop(const CancelOnStop&) = delete;
    CancelOnStop& operator=(const CancelOnStop&) = delete;

private:
    unsigned long id_;
};
// Calls each living cancel function once (a second call does nothing for the same one). Any
// thread; not from a signal handler. What a cancel function throws is dropped.
VELMORA_PLATFORM_EXPORT void cancelServerWork() noexcept;

}  // namespace velmora::platform
