#pragma once
// Qt's own texts (standard buttons, the printer, file and font dialogs) in Simplified Chinese.
#include <Velmora/velmora_platform_export.h>

class QTranslator;

namespace velmora::platform {

// Installs Qt's qtbase_zh_CN translator from Qt's translations folder, once per application,
// unless the application already translates Qt's texts (a host that installed its own qtbase
// translator, for any language, keeps it). Returns whether Qt's standard texts are translated
// afterwards: false without a QCoreApplication or when the translation file is not installed
// (package qt6-translations-l10n).
VELMORA_PLATFORM_EXPORT bool installQtChineseTranslator();

}  // namespace velmora::platform
