/*
 * Passes progress reports to one process-wide sink and drops those that come too soon after the
 * last one passed on.
 */
#include <Velmora/platform/progress.h>

#include <QElapsedTimer>

namespace velmora::platform {

namespace {
struct State {
    ProgressSink sink;
    QElapsedTimer sinceLast;
};
State& state() {
    static State s;
    return s;
}
constexpr qint64 kIntervalMs = 100;
}  // namespace

ProgressSink setProgressSink(ProgressSink sink) {
    auto previous = std::move(state().sink);
    state().sink = std::move(sink);
    // An invalid timer lets the first report to the new sink through at once.
    state().sinceLast.invalidate();
    return previous;
}

bool hasProgressSink() { return bool(state().sink); }

void reportProgress(const char* task, std::int64_t done, std::int64_t total) {
    State& s = state();
    if (!s.sink) return;
    // With an unknown total of 0 no report counts as final, so the rate limit applies throughout.
    const bool final = total > 0 && done >= total;
    if (!final && s.sinceLast.isValid() && s.sinceLast.elapsed() < kIntervalMs) return;
    s.sinceLast.start();
    s.sink(task, done, total);
}

}  // namespace velmora::platform
