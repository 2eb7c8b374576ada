#pragma once
// Numbered errors the control reports to its host: 382 and 383 for run-time-only properties set
// in design mode. The control records them (Velmora::lastErrorNumber() and lastError()); none is
// thrown out of a public call.
#include <Velmora/velmora_core_export.h>

#include <QString>

#include <stdexcept>

namespace velmora::core {

namespace controlerror {
inline constexpr int SetOnlyAtRunTime = 382;    // AboutEnable written in design mode
inline constexpr int ReadOnlyInDesign = 383;    // a result set property written in design mode
}  // namespace controlerror

class VELMORA_CORE_EXPORT ControlError : public std::runtime_error {
public:
    // The error with its standard text; `property` names the member that refused the write.
    ControlError(int number, const QString& property = {});

    int number() const { return number_; }
    const QString& property() const { return property_; }
    // The standard text for a number; numbers this control does not raise get a generic text.
    static QString standardText(int number);

private:
    int number_;
    QString property_;
};

}  // namespace velmora::core
