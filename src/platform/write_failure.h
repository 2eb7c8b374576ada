#pragma once
// Why a write to a file failed, in the system's words. A QFile that wrote part of a buffer and
// then failed may keep no reason ("Unknown error"), and errno is gone by the time the caller looks;
// the file system still says what is wrong: a full disk is "No space left on device".
#include <Velmora/velmora_platform_export.h>

#include <QString>

class QFileDevice;

namespace velmora::platform {

// `error` is an errno taken right after the failed call (0 when none was). The reason: that
// error's text; else ENOSPC's when the file's file system has no room left; else the file's own
// error text when it has an error; else an empty text (nothing is known).
VELMORA_PLATFORM_EXPORT QString writeFailureReason(const QFileDevice& file, int error);

}  // namespace velmora::platform
