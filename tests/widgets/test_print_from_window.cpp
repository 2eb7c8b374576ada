// The preview window's 打 印 button reaches the print command: the dialog, then the job with the
// window's table, indent, rows per page and checked style.
#include "core/print_state.h"
#include "platform/error.h"
#include "platform/dao_recordset.h"
#include "widgets/preview_window.h"
#include "widgets/print_command.h"
#include "core/print_settings_rules.h"
#include "support/formshow_state.h"
#include "support/recording_printer.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

TEST(PrintFromWindow, PrintButtonRunsTheDialogThenTheJob) {
    ScopedRecordingPrinter printer;
    ScopedScriptedUi ui;
    ui->setLenient(true);
    const 打印专用 saved = printState();
    auto& s = printState();
    setFormShowState(s, 2, QStringLiteral("销售表"));
    SqliteFixture db("CREATE TABLE t(名称 VARCHAR(4)); INSERT INTO t VALUES('v1'), ('v2'), ('v3');");
    platform::DaoRecordset set(db.path(), "SELECT * FROM t");
    s.strSetKind = QStringLiteral("DAO");
    s.objDaoSet = &set;

    int dialogs = 0;
    printing::setSettingsDialogRunner([&](QWidget* parent) {
        ++dialogs;
        EXPECT_NE(parent, nullptr);
        printing::applySettings(printState(), printing::checkSettings({"1", "1", "1", 0, 0}, printState().intPages));
    });
    QPointer<PreviewWindow> opened;
    PreviewWindow* window = PreviewWindow::open(opened);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->selectedStyle(), 2);
    printer->transcript.clear();
    window->cmd打印->click();

    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(printer->sentDocuments.size(), 1u);
    // The title block (the title, an empty line, lines 1 and 2, the top rule and the header), the
    // rule line before every row, the bottom rule and the footer.
    const auto& l = window->table.strLines;
    ASSERT_EQ(window->table.intLine, 9);
    EXPECT_EQ(l[6], "┃  v1┃");  // DAO text columns are right-aligned
    std::string expected = "--- page\n" + l[0] + "\n\n" + l[1] + "\n" + l[2] + "\n" + l[3] + "\n" + l[4] + "\n";
    for (int i = 6; i < 9; ++i) expected += l[5] + "\n" + l[std::size_t(i)] + "\n";
    expected += l[9] + "\n" + window->strIndent().toStdString() + "共1页  第1页\n";
    EXPECT_EQ(printer->sentText(), expected);

    printing::setSettingsDialogRunner({});
    window->bolReady = false;
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    printState() = saved;
}

}  // namespace
}  // namespace velmora::testing
