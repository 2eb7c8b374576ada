#pragma once
// Qt's own texts (standard buttons, the printer, file and font dialogs) in Simplified Chinese:
// for the whole application (a host or program that wants Qt's Chinese for itself), or only while
// one of the control's own modal dialogs runs, so that a host's widgets keep the host's language.
#include <Velmora/velmora_platform_export.h>

class QTranslator;

namespace velmora::platform {

// Installs Qt's qtbase_zh_CN translator from Qt's translations folder, once per application,
// unless the application already translates Qt's texts (a host that installed its own qtbase
// translator, for any language, keeps it). Returns whether Qt's standard texts are translated
// afterwards: false without a QCoreApplication or when the translation file is not installed
// (package qt6-translations-l10n).
VELMORA_PLATFORM_EXPORT bool installQtChineseTranslator();

// Qt's Chinese texts while the object lives: a qtbase_zh_CN translator installed for the time of
// one modal dialog the control opens (Qt's font, printer and file dialogs), then removed again.
// Nothing happens when Qt's texts are translated already (the host's own translator or
// installQtChineseTranslator()), without a QCoreApplication, or when the file is missing. Nested
// scopes share one translator.
class VELMORA_PLATFORM_EXPORT ScopedQtChinese {
public:
    ScopedQtChinese();
    ~ScopedQtChinese();
    ScopedQtChinese(const ScopedQtChinese&) = delete;
    ScopedQtChinese& operator=(const ScopedQtChinese&) = delete;

private:
    bool installed_ = false;
};

}  // namespace velmora::platform
