#pragma once
// The preview window's failure message: "打印内容错误，请检查！" and, on the next line, why.
#include <Velmora/velmora_core_export.h>

#include <QString>

#include <exception>

namespace velmora::core {

// "打印内容错误，请检查！" alone.
VELMORA_CORE_EXPORT QString loadFailedText();

// loadFailedText(), then a line break and the reason as a user reads it (platform::userWords:
// the library's own failures in Chinese with their figures, a driver's or the file system's words
// as they came, on one line).
VELMORA_CORE_EXPORT QString loadFailedMessage(const std::exception& failure);
// The same with a reason already in words; none gives loadFailedText() alone.
VELMORA_CORE_EXPORT QString loadFailedMessage(const QString& reason);

}  // namespace velmora::core
