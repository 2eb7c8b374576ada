// The totals panel and the sequence-number box driven through the real window, over real
// SQLite recordsets and ODBC result sets.
#include <Velmora/core/print_state.h>
#include "support/test_context.h"
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/rdo_resultset.h>
#include <Velmora/widgets/preview_window.h>
#include "support/fresh_print_state.h"
#include "support/recording_printer.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"
#include "support/window_parts.h"

using velmora::testing::part;

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace velmora;

namespace {

const char* kShop =
    "CREATE TABLE t(商品 VARCHAR(6), 商品编号 INTEGER, 数量 INTEGER, 金额 DOUBLE);"
    "INSERT INTO t VALUES('铅笔', 1, 2, 1.5), ('橡皮', 2, 3, 2.25), ('尺子', 3, NULL, 4.17891);";

// `rdo` selects the branch in SetUp, and `totalsLine` is compared whole, so padding counts as much
// as the figures.
struct KindCase {
    const char* name;
    bool rdo;
    const char* totalsLine;  // a DOUBLE column is 8 cells wide in RDO, 10 in DAO
};

class TotalsPanel : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override {
        auto& s = velmora::testing::printState();
        // Starting from a default record clears both result set pointers, so only the one set
        // below is filled.
        s = core::打印专用{};
        s.strBbName = s.strBtName = s.strBrName = "宋体";
        s.intBbSize = s.intBrSize = 10;
        s.intBtSize = 16;
        s.lonPaperW = 12000;
        s.lonPaperH = 16000;
        s.bolAbout = core::kTrue;
        s.intStyle = 1;
        if (GetParam().rdo) {
            set_ = std::make_unique<platform::RdoResultset>(db_.odbcConnectionString(), "SELECT * FROM t");
            s.strSetKind = "RDO";
            // The record is given a plain pointer and set_ keeps ownership, which lets a test
            // release the result set under an open window.
            s.objRdoSet = set_.get();
        } else {
            set_ = std::make_unique<platform::DaoRecordset>(db_.path(), "SELECT * FROM t");
            s.strSetKind = "DAO";
            s.objDaoSet = set_.get();
        }
        widgets::PreviewWindow::open(window_, velmora::testing::processContext());
        // The list can take keyboard focus only in an active window.
        QApplication::setActiveWindow(window_);
    }
    void TearDown() override {
        delete window_.data();
        // Deletions queued with deleteLater are carried out now, while the printer, the scripted
        // UI and the result set still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui->verifyAllShown();
    }
    std::string line(int i) const { return window_->document().table().strLines.at(i); }

    // Ticks 汇总, selects the named items with the arrow keys and the space bar, confirms.
    void chooseTotals(const QStringList& names) {
        // Clicks near the corner to land on the check mark; the middle of a wide check box can lie
        // outside its clickable area.
        QTest::mouseClick(part<QCheckBox>(window_, "Check2"), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_TRUE(part<QGroupBox>(window_, "Frame5")->isVisible());
        EXPECT_FALSE(part<QGroupBox>(window_, "Frame1")->isEnabled());
        part<QListWidget>(window_, "List1")->setFocus();
        for (int row = 0; row < part<QListWidget>(window_, "List1")->count(); ++row) {
            // NoUpdate moves the current row without selecting it, so the space key alone decides
            // and earlier picks stay selected.
            part<QListWidget>(window_, "List1")->setCurrentRow(row, QItemSelectionModel::NoUpdate);
            if (names.contains(part<QListWidget>(window_, "List1")->item(row)->text())) QTest::keyClick(part<QListWidget>(window_, "List1"), Qt::Key_Space);
        }
        QTest::mouseClick(part<QPushButton>(window_, "cmd确认"), Qt::LeftButton);
    }

    velmora::testing::FreshPrintState freshState_;
    velmora::testing::ScopedRecordingPrinter printer;
    velmora::testing::ScopedScriptedUi ui;
    // Declared before set_ and so destroyed after it: the result set is closed before its database
    // goes away.
    velmora::testing::SqliteFixture db_{kShop};
    std::unique_ptr<platform::ResultSet> set_;
    QPointer<widgets::PreviewWindow> window_;
};

TEST_P(TotalsPanel, OffersNumericColumnsWithoutNumberNames) {
    QTest::mouseClick(part<QCheckBox>(window_, "Check2"), Qt::LeftButton, {}, QPoint(4, 4));
    QStringList offered;
    for (int i = 0; i < part<QListWidget>(window_, "List1")->count(); ++i) offered << part<QListWidget>(window_, "List1")->item(i)->text();
    // 商品 is left out as well, being a text column.
    EXPECT_EQ(offered, (QStringList{"数量", "金额"}));  // 商品编号 holds 编号
    QTest::mouseClick(part<QPushButton>(window_, "cmd确认"), Qt::LeftButton);  // nothing chosen: the box is unticked
    EXPECT_FALSE(part<QCheckBox>(window_, "Check2")->isChecked());
    EXPECT_TRUE(part<QGroupBox>(window_, "Frame1")->isEnabled());
    EXPECT_EQ(window_->document().table().intLine, 9);
}

TEST_P(TotalsPanel, ConfirmAddsTheTotalsLineAndUntickingRemovesIt) {
    const std::string bottom = line(9);
    chooseTotals({"数量", "金额"});
    EXPECT_TRUE(window_->document().bolSumShown());
    EXPECT_EQ(window_->document().table().intLine, 10);
    EXPECT_EQ(line(10), bottom);
    EXPECT_EQ(line(9), GetParam().totalsLine);

    part<QCheckBox>(window_, "Check1")->toggle();  // the sequence column comes in by rewriting, totals line included
    // size() counts UTF-8 bytes on both sides: this prefix is 3 + 6 + 3 = 12 bytes long.
    EXPECT_EQ(line(9).substr(0, std::string("┃合计│").size()), "┃合计│");
    EXPECT_EQ(line(6).substr(0, std::string("┃   1│").size()), "┃   1│");
    part<QCheckBox>(window_, "Check1")->toggle();
    // Taking the sequence column out again must restore the totals line exactly, not just its
    // figures.
    EXPECT_EQ(line(9), GetParam().totalsLine);

    QTest::mouseClick(part<QCheckBox>(window_, "Check2"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(window_->document().bolSumShown());
    EXPECT_EQ(window_->document().table().intLine, 9);
    EXPECT_EQ(line(9), bottom);
}

TEST_P(TotalsPanel, AResultSetGoneBeforeTheWalkLeavesTheTableAndUnticksTheBox) {
    QTest::mouseClick(part<QCheckBox>(window_, "Check2"), Qt::LeftButton, {}, QPoint(4, 4));
    part<QListWidget>(window_, "List1")->item(0)->setSelected(true);
    const auto before = window_->document().table().strLines;
    set_.reset();  // the host released its result set while the panel was open
    // Announced before the click, because the click itself brings up the box.
    ui->expect("打印内容错误，请检查！\n要打印的结果集已不存在。", session::mb::OkOnly + session::mb::Exclamation);
    QTest::mouseClick(part<QPushButton>(window_, "cmd确认"), Qt::LeftButton);
    EXPECT_EQ(window_->document().table().strLines, before);
    EXPECT_FALSE(part<QCheckBox>(window_, "Check2")->isChecked());
    EXPECT_FALSE(window_->document().bolSumShown());
}

// 数量 gives 2 + 3 = 5 with the NULL skipped; 金额 gives 1.5 + 2.25 + 4.17891 = 7.92891, shown with
// four decimals. The 商品编号 cell stays blank since that column is not offered.
INSTANTIATE_TEST_SUITE_P(Kinds, TotalsPanel, ::testing::Values(KindCase{"DAO", false, "┃  合计│          │         5│    7.9289┃"},
                                           KindCase{"RDO", true, "┃  合计│          │         5│  7.9289┃"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
