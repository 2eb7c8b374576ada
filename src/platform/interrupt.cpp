/*
 * Carries a stop request from a signal handler to ordinary threads. The handler only stores a
 * number; stopIfInterrupted() later reads it, cancels the registered server work and then runs the
 * stop action. The cancel list has a mutex, but the stop action has none, so install it before
 * other threads look at it.
 */
#include <Velmora/platform/interrupt.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::platform {

namespace {
// 0 means no request. Relaxed order is enough because no other data is handed over with the
// number.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is set from a signal handler");

struct ServerCancel {
    unsigned long id;
    std::function<void()> cancel;
    bool done;
};
// Guards the list and nextCancelId, and stays held while cancel functions run, so these must not
// create or destroy a CancelOnStop.
std::mutex cancelsMutex;
std::vector<ServerCancel>& serverCancels() {
    static std::vector<ServerCancel> cancels;
    return cancels;
}
unsigned long nextCancelId = 0;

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
    // Without an action, the server work is left running too.
    if (signal == 0 || !stopAction()) return;
    cancelServerWork();
    stopAction()(signal);
}

CancelOnStop::CancelOnStop(std::function<void()> cancel) {
    const std::lock_guard<std::mutex> lock(cancelsMutex);
    id_ = ++nextCancelId;
    serverCancels().push_back({id_, std::move(cancel), false});
}

CancelOnStop::~CancelOnStop() {
    // Taking the lock waits for a cancelServerWork() that is calling this one.
    const std::lock_guard<std::mutex> lock(cancelsMutex);
    auto& cancels = serverCancels();
    std::erase_if(cancels, [this](const ServerCancel& c) { return c.id == id_; });
}

void cancelServerWork() noexcept {
    const std::lock_guard<std::mutex> lock(cancelsMutex);
    for (auto& c : serverCancels()) {
        if (c.done) continue;
        // Set before the call, so a cancel that throws is not tried again.
        c.done = true;
        try {
            c.cancel();
        } catch (...) {
        }
    }
}

void runGivingWayToStop(const std::function<void()>& work) {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr failure;
    std::thread worker([&] {
        std::exception_ptr failed;
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        failure = failed;
        finished = true;
        done.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!finished) {
            // The signal handler cannot notify a condition variable, so the flag is polled every
            // 20 ms; finished work wakes the wait at once.
            done.wait_for(lock, std::chrono::milliseconds(20));
            if (!finished && interruptRequested()) {
                // Unlocked so the worker can store its result while the cancels and the action
                // run.
                lock.unlock();
                stopIfInterrupted();  // ends the program when it has a stop action
                lock.lock();
            }
        }
    }
    // The worker refers to this function's locals and must end before they go.
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace velmora::platform
