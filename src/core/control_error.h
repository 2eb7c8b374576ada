#pragma once
// Numbered errors the control reports to its host: 382 and 383 for run-time-only properties set
// in design mode. The control records them (Velmora::lastErrorNumber() and lastError()); none is
// thrown out of a public call.
#include <Velmora/velmora_core_export.h>

#include <QString>

namespace velmora::core {

namespace controlerror {
inline constexpr int SetOnlyAtRunTime = 382;    // AboutEnable written in design mode
inline constexpr int ReadOnlyInDesign = 383;    // a result set property written in design mode
}  // namespace controlerror

// The standard text of a numbered error; numbers this control does not raise get a generic text.
VELMORA_CORE_EXPORT QString controlErrorText(int number);

}  // namespace velmora::core
