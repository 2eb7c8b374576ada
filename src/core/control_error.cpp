#include <Velmora/core/control_error.h>

namespace velmora::core {

QString ControlError::standardText(int number) {
    switch (number) {
    case controlerror::SetOnlyAtRunTime: return QStringLiteral("只能在运行时设置该属性");
    case controlerror::ReadOnlyInDesign: return QStringLiteral("该属性在设计时为只读");
    default: return QStringLiteral("控件错误 %1").arg(number);
    }
}

ControlError::ControlError(int number, const QString& property)
    : std::runtime_error(standardText(number).toStdString()), number_(number), property_(property) {}

}  // namespace velmora::core
