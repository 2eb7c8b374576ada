#pragma once
// Progress of long work over a whole result set or table (loading, totals, printing). The work
// reports how far it is; whoever shows progress (the windows keep repainting, velmora-print
// writes a line to a terminal) installs a sink. Reports are cheap to make: the sink is called at
// most every 100 ms.
#include <Velmora/velmora_platform_export.h>

#include <QString>

#include <cstdint>
#include <functional>

namespace velmora::platform {

// `task` names the work in UTF-8 ("读取数据", "汇总", "打印"); `total` is 0 when not known; `done` == `total`
// marks the end of the task.
using ProgressSink = std::function<void(const char* task, std::int64_t done, std::int64_t total)>;

// Installs the process-wide sink; returns the previous one. An empty sink shows nothing.
VELMORA_PLATFORM_EXPORT ProgressSink setProgressSink(ProgressSink sink);
VELMORA_PLATFORM_EXPORT bool hasProgressSink();

// Reports progress; rate-limited except for the final report (done == total).
VELMORA_PLATFORM_EXPORT void reportProgress(const char* task, std::int64_t done, std::int64_t total);

}  // namespace velmora::platform
