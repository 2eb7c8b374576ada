/*
 * Turns a control error number into display text: two known numbers take the platform's Chinese
 * wording, and another, such as 400, gives "控件错误 400".
 */
#include <Velmora/core/control_error.h>

#include <Velmora/platform/error.h>

namespace velmora::core {

QString controlErrorText(int number) {
    switch (number) {
    case controlerror::SetOnlyAtRunTime: return platform::errorText(platform::ErrorCode::SetOnlyAtRunTime, {}, platform::Language::Chinese);
    case controlerror::ReadOnlyInDesign: return platform::errorText(platform::ErrorCode::ReadOnlyInDesign, {}, platform::Language::Chinese);
    default: return QStringLiteral("控件错误 %1").arg(number);
    }
}

}  // namespace velmora::core
