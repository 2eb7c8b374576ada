// The smallest host: a window with the control, a SQLite query, FormShow; or, given a PDF file,
// the same table printed there without any window (printDirect).
// Usage: velmora-host DATABASE "SELECT ..." [PDF]
#include <Velmora/Velmora>

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmora-host DATABASE QUERY [PDF]\n");
        return 2;
    }
    std::printf("Velmora %s\n", VELMORA_VERSION_STRING);
    QMainWindow window;
    auto* control = new velmora::widgets::Velmora(&window);  // fonts default to the window's font
    control->setStrBgBT(QStringLiteral("商品销售表"));
    control->setIntBYS(2);
    control->setAboutEnable(true);
    if (!control->openSqlite(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "%s\n", qPrintable(control->lastError()));
        return 1;
    }
    if (argc > 3) {
        const auto sent = control->printDirect(velmora::session::DirectPrint::toPdf(QString::fromLocal8Bit(argv[3])));
        if (!sent.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(control->lastError()));
            return 1;
        }
        std::printf("printed %d page(s) in %d document(s)\n", sent.pages, sent.documents);
        return 0;
    }
    window.show();
    control->FormShow();
    if (!control->isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(control->lastError()));
        return 1;
    }
    QObject::connect(control, &velmora::widgets::Velmora::closed, &app, &QApplication::quit);
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")) return 0;
    return app.exec();
}
