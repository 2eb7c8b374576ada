// A host with folders of its own named like Velmora's layers. Its form (host_form.ui, as Qt
// Designer saves a form holding the control) runs through uic; the control prints a Qt SQL query
// handed over by move.
// Usage: clashing-host DATABASE
#include "platform/error.h"
#include "session/print_job.h"
#include "version.h"
#include "widgets/velmora.h"

#include <Velmora/Velmora>

#include "ui_host_form.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <type_traits>

// The host's names and the library's live side by side.
static_assert(!std::is_same_v<platform::Error, velmora::platform::Error>);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: clashing-host DATABASE\n");
        return 2;
    }
    try {
        throw platform::Error(7, "the host's own error");
    } catch (const platform::Error& e) {
        if (e.code() != 7) return 1;
    }
    const session::PrintJob job{"商品销售", 2};

    QWidget window;
    Ui::HostForm ui;
    ui.setupUi(&window);
    velmora::widgets::Velmora* control = ui.velmora;
    control->setAboutEnable(true);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open()) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT * FROM 商品销售"));
    if (!control->openQuery(std::move(query))) {
        std::fprintf(stderr, "%s\n", qPrintable(control->lastError()));
        return 1;
    }
    window.show();
    control->FormShow();
    if (!control->isValid() || !control->previewWindow()) {
        std::fprintf(stderr, "%s\n", qPrintable(control->lastError()));
        return 1;
    }
    std::printf("%s %s: %s, Velmora %s, style %d, title %s\n", widgets::velmoraBanner().c_str(), HOST_VERSION_STRING,
                session::describe(job).c_str(), VELMORA_VERSION_STRING, int(control->intBYS()),
                qPrintable(control->strBgBT()));
    return 0;
}
