// velmora-demo: a small database front-end that embeds the Velmora control.
#include "demo_window.h"

#include <Velmora/platform/translations.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("velmora-demo");
    velmora::platform::installQtChineseTranslator();
    // The sample database: next to the programs' build tree, or where an install puts it
    // (<prefix>/share/velmora/examples); an argument overrides it.
    const QString bin = QCoreApplication::applicationDirPath();
    QString sample = bin + "/../examples/sample.db";
    if (!QFileInfo::exists(sample)) sample = bin + "/../share/velmora/examples/sample.db";
    if (argc > 1) sample = QString::fromLocal8Bit(argv[1]);
    DemoWindow window(QFileInfo(sample).absoluteFilePath());
    window.resize(720, 520);
    window.show();
    return app.exec();
}
