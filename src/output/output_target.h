#pragma once
// The checks every device makes before it takes an output, and the paper of a page layout in
// twips: one rule for the PDF printer and the text-mode printer alike.
#include <Velmora/platform/error.h>
#include <Velmora/velmora_output_export.h>

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QFile;

namespace velmora::output {

// The CUPS queue a device is pointed at: `queue`, or the system's default for an empty name.
// Throws platform::Error when there is no default or no queue of that name.
VELMORA_OUTPUT_EXPORT QString checkedQueue(const QString& queue);

enum class OutputFileKind { Pdf, Text };

// Refuses (platform::Error with the kind's code) a file that cannot be written: its folder
// missing, a folder or other non-regular file in its place, or no permission to replace or
// create it.
VELMORA_OUTPUT_EXPORT void checkWritableFile(const QString& path, OutputFileKind kind);

// Flushes `file` and refuses a write that failed: platform::Error with `code` and `args` followed
// by the reason, the system's (a full disk says "No space left on device") where the file kept none.
VELMORA_OUTPUT_EXPORT void checkFlushed(QFile& file, platform::ErrorCode code, QStringList args = {});

// The paper of `layout` in twips, from the size's own definition (A4 in millimetres, Letter in
// inches, a custom size in points) so that no rounding to whole points creeps in and a named size
// gives the same twips however it was chosen.
VELMORA_OUTPUT_EXPORT QSizeF paperTwips(const QPageLayout& layout);

}  // namespace velmora::output
