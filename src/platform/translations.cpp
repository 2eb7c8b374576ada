#include <Velmora/platform/translations.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace velmora::platform {

namespace {

constexpr const char* kObjectName = "velmoraQtChineseTranslator";

// Whether a translator already in place translates Qt's standard button texts. There is no way to
// list the installed translators, so the question is asked of the text itself.
bool qtTextsTranslated() {
    return QCoreApplication::translate("QPlatformTheme", "OK") != QLatin1String("OK");
}

QTranslator* loadChinese(QObject* parent) {
    auto* translator = new QTranslator(parent);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return translator;
    delete translator;
    return nullptr;
}

// The translator of the scopes that are open, and how many are.
QPointer<QTranslator> scopedTranslator;
int openScopes = 0;

}  // namespace

ScopedQtChinese::ScopedQtChinese() {
    if (openScopes > 0) {
        ++openScopes;
        installed_ = true;
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || qtTextsTranslated()) return;
    QTranslator* translator = loadChinese(app);
    if (!translator) return;
    if (!QCoreApplication::installTranslator(translator)) {
        delete translator;
        return;
    }
    scopedTranslator = translator;
    openScopes = 1;
    installed_ = true;
}

ScopedQtChinese::~ScopedQtChinese() {
    if (!installed_ || --openScopes > 0) return;
    if (scopedTranslator) {
        QCoreApplication::removeTranslator(scopedTranslator);
        delete scopedTranslator.data();
    }
}

bool installQtChineseTranslator() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    if (app->findChild<QTranslator*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly)) return true;
    if (qtTextsTranslated()) return true;
    QTranslator* translator = loadChinese(app);
    if (!translator) return false;
    translator->setObjectName(QLatin1String(kObjectName));
    if (!QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return qtTextsTranslated();
}

}  // namespace velmora::platform
