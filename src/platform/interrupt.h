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

}  // namespace velmora::platform
