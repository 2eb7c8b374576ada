#include <Velmora/platform/interrupt.h>

#include <atomic>

namespace velmora::platform {

namespace {
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is set from a signal handler");

StopAction& stopAction() {
    static StopAction action;
    return action;
}
}  // namespace

void requestInterrupt(int signal) noexcept { requested.store(signal, std::memory_order_relaxed); }
int interruptSignal() noexcept { return requested.load(std::memory_order_relaxed); }
void clearInterrupt() noexcept { requested.store(0, std::memory_order_relaxed); }

StopAction setStopAction(StopAction action) {
    StopAction previous = std::move(stopAction());
    stopAction() = std::move(action);
    return previous;
}

bool hasStopAction() { return bool(stopAction()); }

void stopIfInterrupted() {
    const int signal = interruptSignal();
    if (signal != 0 && stopAction()) stopAction()(signal);
}

}  // namespace velmora::platform
