#pragma once
// The preview window's failure message: "打印内容错误，请检查！" and, on the next line, why.
#include <Velmora/velmora_core_export.h>

#include <QString>

namespace velmora::core {

// "打印内容错误，请检查！" alone.
QString loadFailedText();

// The reason as a user reads it, on one line: the table's own limits (rows, column widths) and
// invalid paper sizes in Chinese with their numbers; any other failure, such as a data driver's
// or the file system's message, as it came. Line breaks become blanks.
VELMORA_CORE_EXPORT QString userReason(const QString& failure);

// loadFailedText(), then a line break and userReason(failure) unless that is empty.
VELMORA_CORE_EXPORT QString loadFailedMessage(const QString& failure);

}  // namespace velmora::core
