#include <Velmora/platform/translations.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora::platform {

namespace {

constexpr const char* kObjectName = "velmoraQtChineseTranslator";

// Whether a translator already in place translates Qt's standard button texts. There is no way to
// list the installed translators, so the question is asked of the text itself.
bool qtTextsTranslated() {
    return QCoreApplication::translate("QPlatformTheme", "OK") != QLatin1String("OK");
}

}  // namespace

bool installQtChineseTranslator() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    if (app->findChild<QTranslator*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly)) return true;
    if (qtTextsTranslated()) return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QLatin1String(kObjectName));
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return qtTextsTranslated();
}

}  // namespace velmora::platform
