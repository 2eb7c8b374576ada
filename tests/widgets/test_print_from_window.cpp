// The preview window's 打 印 button reaches the print command: the dialog, then the job with the
// window's table, indent, rows per page and checked style.
#include <Velmora/core/print_state.h>
#include "support/test_context.h"
#include <Velmora/platform/error.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/widgets/preview_window.h>
#include <Velmora/core/print_settings_rules.h>
#include "support/fresh_print_state.h"
#include "support/formshow_state.h"
#include "support/recording_printer.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"
#include "support/window_parts.h"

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
    FreshPrintState freshState;
    auto& s = velmora::testing::printState();
    setFormShowState(s, 2, QStringLiteral("销售表"));
    SqliteFixture db("CREATE TABLE t(名称 VARCHAR(4)); INSERT INTO t VALUES('v1'), ('v2'), ('v3');");
    platform::DaoRecordset set(db.path(), "SELECT * FROM t");
    s.strSetKind = QStringLiteral("DAO");
    s.objDaoSet = &set;

    int dialogs = 0;
    QPointer<widgets::PreviewWindow> opened;
    widgets::PreviewWindow* window = widgets::PreviewWindow::open(opened, velmora::testing::processContext());
    ASSERT_NE(window, nullptr);
    window->setSettingsDialog([&](QWidget* parent) {
        ++dialogs;
        EXPECT_NE(parent, nullptr);
        core::applySettings(velmora::testing::printState(), core::checkSettings({"1", "1", "1", 0, 0}, velmora::testing::printState().intPages));
    });
    ASSERT_EQ(window->selectedStyle(), 2);
    printer->transcript.clear();
    part<QPushButton>(window, "cmd打印")->click();

    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(printer->sentDocuments.size(), 1u);
    // The title block (the title, an empty line, lines 1 and 2, the top rule and the header), the
    // rule line before every row, the bottom rule and the footer.
    const auto& l = window->document().table().strLines;
    ASSERT_EQ(window->document().table().intLine, 9);
    EXPECT_EQ(l[6], "┃  v1┃");  // DAO text columns are right-aligned
    std::string expected = "--- page\n" + l[0] + "\n\n" + l[1] + "\n" + l[2] + "\n" + l[3] + "\n" + l[4] + "\n";
    for (int i = 6; i < 9; ++i) expected += l[5] + "\n" + l[std::size_t(i)] + "\n";
    expected += l[9] + "\n" + window->document().layout().strIndent.toStdString() + "共1页  第1页\n";
    EXPECT_EQ(printer->sentText(), expected);

    window->document().setBolReady(false);
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace velmora::testing
