// The smallest host: a window with the control, a SQLite result set, FormShow.
// Usage: velmora-host DATABASE "SELECT ..."
#include "control/velmora.h"
#include "platform/dao_recordset.h"
#include "platform/error.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: velmora-host DATABASE QUERY\n");
        return 2;
    }
    QMainWindow window;
    auto* control = new velmora::Velmora(&window);
    try {
        auto* set = new velmora::platform::DaoRecordset(QString::fromLocal8Bit(argv[1]),
                                                        QString::fromLocal8Bit(argv[2]), &window);
        control->setStrBgBT(QStringLiteral("商品销售表"));
        control->setIntBYS(2);
        control->setAboutEnable(true);
        control->setDyReslutset(set);
    } catch (const velmora::platform::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    window.show();
    control->FormShow();
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen")) return 0;
    return app.exec();
}
