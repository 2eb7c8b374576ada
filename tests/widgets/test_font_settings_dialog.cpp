// The font settings dialog 字体设置 with real widgets, the scripted font chooser and, for closing,
// a real preview window 打印.
#include <Velmora/widgets/font_settings_dialog.h>
#include "support/test_context.h"

#include <Velmora/core/print_state.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/resultset.h>
#include <Velmora/widgets/canvas.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/widgets/preview_window.h>
#include "support/recording_printer.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"
#include "support/window_parts.h"

using velmora::testing::part;

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

using namespace velmora;
using session::FontChoice;

namespace {

// Gives each current font field and its twin ending in 0 the same value. The dialog's changes go
// to the current fields, while the twins keep what the defaults button brings back, so a test that
// starts from here can tell a changed font from a restored one.
void launchFonts(core::打印专用& s) {
    s.strBtName = s.strBtName0 = "宋体";
    s.intBtSize = s.intBtSize0 = 16;
    s.bolBtBold = s.bolBtBold0 = core::kTrue;
    s.bolBtUnder = s.bolBtUnder0 = core::kFalse;
    s.strBrName = s.strBrName0 = "宋体";
    s.intBrSize = s.intBrSize0 = 9;
    s.bolBrBold = s.bolBrBold0 = core::kFalse;
    s.strBbName = s.strBbName0 = "宋体";
    s.intBbSize = s.intBbSize0 = 10;
}

// The value labels' texts, title then date then table: name, size, style.
std::vector<std::string> valueTexts(widgets::FontSettingsDialog& d) {
    std::vector<std::string> out;
    // Each entry of kValueLabels holds three indexes into Label3, not texts. The order name, size,
    // style within each entry is what the nine-string lists in the tests rely on.
    for (const auto& v : widgets::FontSettingsDialog::kValueLabels)
        for (int i : {v.name, v.size, v.style}) out.push_back(d.Label3[i]->text().toStdString());
    return out;
}

// Renders the picture widget off screen and returns its pixels, so two samples can be compared
// with == and a difference in any pixel counts.
QImage sampleImage(widgets::FontSettingsDialog& d) { return d.Picture1->grab().toImage(); }

// Pixels that differ from the top-left one (the picture's background).
int inkPixels(const QImage& img) {
    // The corner pixel stands for the background, so the count holds only as long as no text or
    // rule is drawn at (0, 0).
    const QRgb back = img.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != back;
    return n;
}

// The print state is shared by the whole test process, so the fixture resets it both before and
// after each test. The dialog is held in a QPointer because closing deletes it: a test may end
// with the dialog open or already gone.
class FontDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::testing::printState() = core::打印专用{};
        launchFonts(velmora::testing::printState());
    }
    void TearDown() override {
        // A test that closed its dialog leaves a null pointer here, so nothing is deleted twice.
        // The dialog goes before the print state it was opened on is reset.
        if (auto* d = dialog_.data()) delete d;
        // Objects released with deleteLater() wait for this event. No event loop runs between
        // tests to deliver it, so it is sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        velmora::testing::printState() = core::打印专用{};
        ui->verifyAllShown();
    }
    widgets::FontSettingsDialog* open() {
        auto* d = widgets::FontSettingsDialog::open(dialog_, velmora::testing::printState(), session::ui());
        // Lets the pending show and paint events through, so the tests meet a dialog that is
        // already on screen.
        QApplication::processEvents();
        return d;
    }
    velmora::testing::ScopedScriptedUi ui;
    QPointer<widgets::FontSettingsDialog> dialog_;
};

TEST_F(FontDialogTest, LoadsVisibleWithTheLabelsFromThePrintState) {
    // Set before opening, since the labels are filled from the state. With bold already on from
    // launchFonts, the title's style text must join both words: 粗体,下划线.
    velmora::testing::printState().bolBtUnder = core::kTrue;
    auto* d = open();
    EXPECT_EQ(dialog_.data(), d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->objectName().toStdString(), "字体设置");
    EXPECT_EQ(d->windowTitle().toStdString(), std::string(28, ' ') + "表 格 字 体 设 置");
    EXPECT_EQ(valueTexts(*d), (std::vector<std::string>{"宋体", "16", "粗体,下划线", "宋体", "9", "正常字体", "宋体",
                                                        "10", "正常字体"}));
    EXPECT_EQ(d->Frame1->title().toStdString(), "标题");
    EXPECT_EQ(d->Frame2->title().toStdString(), "日期");
    EXPECT_EQ(d->Frame3->title().toStdString(), "表格");
    EXPECT_EQ(d->Frame4->title().toStdString(), "字体例示表样");
    EXPECT_EQ(d->Frame1->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xC0));
    EXPECT_EQ(d->Frame2->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(d->Frame3->palette().color(QPalette::WindowText), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(d->Frame4->palette().color(QPalette::WindowText), QColor(0xC0, 0x00, 0x00));
    // Labels 1, 10 and 16 stand for one group each, and every group has its own pale background.
    EXPECT_EQ(d->Label3[1]->palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xFF));
    EXPECT_EQ(d->Label3[10]->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xF0));
    EXPECT_EQ(d->Label3[16]->palette().color(QPalette::Window), QColor(0xF0, 0xFF, 0xF0));
    for (int i = 0; i < 18; ++i) ASSERT_NE(d->Label3[i], nullptr) << i;
    for (auto* b : d->Command3) EXPECT_EQ(b->text().toStdString(), "改 变");
    EXPECT_EQ(d->Command1->text().toStdString(), "缺 省 值");
    EXPECT_EQ(d->Command2->text().toStdString(), "确   定");
    EXPECT_TRUE(d->Command1->font().bold());
    // The sample is drawn once the dialog is shown.
    EXPECT_GT(inkPixels(sampleImage(*d)), 100);
}

// One press of a 改 变 button: what the chooser must be opened with, what it answers, and what must
// follow. All nine labels are listed, so a choice that spills over into another group fails the
// case too.
struct ChangeCase {
    const char* name;
    int index;
    int flags;
    FontChoice preset;  // what the chooser is opened with
    FontChoice chosen;
    std::vector<std::string> labels;  // all nine value labels afterwards
    std::function<void(const core::打印专用&)> check;
};
// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const ChangeCase& c) { return os << c.name; }

class ChangeButton : public FontDialogTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeButton, PresetsTheChooserAndTakesBackItsPart) {
    const ChangeCase& c = GetParam();
    auto* d = open();
    const QImage before = sampleImage(*d);
    // The answer has to be queued before the click, because the chooser is asked while the click
    // is being handled.
    ui->queueFont(c.chosen);
    QTest::mouseClick(d->Command3[c.index], Qt::LeftButton);
    // Stops the test here unless the chooser was asked exactly once; the lines below read element
    // 0 of both records.
    ASSERT_EQ(ui->fontFlags.size(), 1u);
    EXPECT_EQ(ui->fontFlags[0], c.flags);
    const FontChoice& p = ui->fontPresets[0];
    EXPECT_EQ(p.name.toStdString(), c.preset.name.toStdString());
    EXPECT_EQ(p.size, c.preset.size);
    EXPECT_EQ(p.bold, c.preset.bold);
    EXPECT_EQ(p.underline, c.preset.underline);
    EXPECT_EQ(valueTexts(*d), c.labels);
    c.check(velmora::testing::printState());
    EXPECT_NE(sampleImage(*d), before);  // drawn again in the new font
}

// Each case offers more than its group may take. The date line is given an underline and the table
// both bold and underline, yet their style labels must read 粗体 and 正常字体. Only the title takes all
// four parts.
INSTANTIATE_TEST_SUITE_P(
    Fonts, ChangeButton,
    ::testing::Values(
        ChangeCase{"TitleTakesNameSizeBoldUnderline", 0, 258, {"宋体", 16, true, false}, {"黑体", 10.5, false, true},
                   {"黑体", "10", "下划线", "宋体", "9", "正常字体", "宋体", "10", "正常字体"},
                   [](const core::打印专用& s) {
                       EXPECT_EQ(s.strBtName.toStdString(), "黑体");
                       // The chooser's size may be fractional while the state keeps a whole
                       // number. A half goes to the even neighbour: 10.5 becomes 10 here, and 11.5
                       // becomes 12 in the date line's case.
                       EXPECT_EQ(s.intBtSize, 10);
                       EXPECT_EQ(s.bolBtBold, core::kFalse);
                       EXPECT_EQ(s.bolBtUnder, core::kTrue);
                       EXPECT_EQ(s.intBtSize0, 16);  // the launch fonts stay
                   }},
        ChangeCase{"DateLineTakesNameSizeBoldButNoUnderline", 1, 2, {"宋体", 9, false, false}, {"黑体", 11.5, true, true},
                   {"宋体", "16", "粗体", "黑体", "12", "粗体", "宋体", "10", "正常字体"},
                   [](const core::打印专用& s) {
                       EXPECT_EQ(s.strBrName.toStdString(), "黑体");
                       EXPECT_EQ(s.intBrSize, 12);
                       EXPECT_EQ(s.bolBrBold, core::kTrue);
                       // The underline chosen for the date line must not end up in the title's
                       // field either.
                       EXPECT_EQ(s.bolBtUnder, core::kFalse);
                   }},
        ChangeCase{"TableTakesNameAndSizeOnly", 2, 1048578, {"宋体", 10, false, false}, {"黑体", 14, true, true},
                   {"宋体", "16", "粗体", "宋体", "9", "正常字体", "黑体", "14", "正常字体"},
                   [](const core::打印专用& s) {
                       EXPECT_EQ(s.strBbName.toStdString(), "黑体");
                       EXPECT_EQ(s.intBbSize, 14);
                       EXPECT_EQ(s.bolBtBold, core::kTrue);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontDialogTest, CancellingTheChooserChangesNothing) {
    auto* d = open();
    const auto labels = valueTexts(*d);
    const QImage before = sampleImage(*d);
    for (int index = 0; index < 3; ++index) {
        // An empty optional is the scripted chooser's Cancel. One is queued for each of the three
        // buttons.
        ui->queueFont(std::nullopt);
        d->Command3_Click(index);
    }
    // Three recorded presets prove that the chooser was really opened each time; without this the
    // test would also pass if the buttons did nothing.
    EXPECT_EQ(ui->fontPresets.size(), 3u);
    EXPECT_EQ(valueTexts(*d), labels);
    EXPECT_EQ(sampleImage(*d), before);
    auto& s = velmora::testing::printState();
    EXPECT_EQ(s.strBtName.toStdString(), "宋体");
    EXPECT_EQ(s.intBtSize, 16);
    EXPECT_EQ(s.bolBtBold, core::kTrue);
    EXPECT_EQ(s.intBrSize, 9);
    EXPECT_EQ(s.intBbSize, 10);
}

TEST_F(FontDialogTest, DefaultsButtonRestoresAllNineAfterChanges) {
    auto* d = open();
    const auto launched = valueTexts(*d);
    const QImage launchedSample = sampleImage(*d);
    ui->queueFont(FontChoice{"黑体", 20, false, true});
    d->Command3_Click(0);
    ui->queueFont(FontChoice{"黑体", 14, true, false});
    d->Command3_Click(1);
    ui->queueFont(FontChoice{"黑体", 12, false, false});
    d->Command3_Click(2);
    // Makes sure there is something to restore, as otherwise the comparison after the click would
    // hold for a button without effect.
    ASSERT_NE(valueTexts(*d), launched);
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    EXPECT_EQ(valueTexts(*d), launched);
    auto& s = velmora::testing::printState();
    EXPECT_EQ(s.strBtName.toStdString(), "宋体");
    EXPECT_EQ(s.intBtSize, 16);
    EXPECT_EQ(s.bolBtBold, core::kTrue);
    EXPECT_EQ(s.bolBtUnder, core::kFalse);
    EXPECT_EQ(s.strBrName.toStdString(), "宋体");
    EXPECT_EQ(s.intBrSize, 9);
    EXPECT_EQ(s.bolBrBold, core::kFalse);
    EXPECT_EQ(s.strBbName.toStdString(), "宋体");
    EXPECT_EQ(s.intBbSize, 10);
    // The picture must come back pixel for pixel, which shows that the button redraws the sample
    // as well as resetting the labels.
    EXPECT_EQ(sampleImage(*d), launchedSample);
}

// The choice has to survive in the print state, since the first dialog is destroyed before the
// second one opens and can hand nothing over.
TEST_F(FontDialogTest, ReopeningShowsTheFontsLastChosen) {
    auto* d = open();
    ui->queueFont(FontChoice{"黑体", 12, false, false});
    d->Command3_Click(2);
    d->close();
    // Closing only schedules the deletion. Sending the event carries it out, so dialog_ is null
    // before open() is called again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog_.isNull());
    auto* again = open();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(again->Label3[16]->text().toStdString(), "黑体");
    EXPECT_EQ(again->Label3[14]->text().toStdString(), "12");
}

// --- Closing hands back to the preview window ---------------------------------------------------

enum class CloseBy { OkButton, CloseBox };
std::ostream& operator<<(std::ostream& os, CloseBy c) { return os << (c == CloseBy::OkButton ? "OkButton" : "CloseBox"); }

// Runs the same check for both ways of closing. The dialog is opened here by a real preview
// window, so dialog_ of the base fixture stays null and window_ is what has to be cleaned up.
class ClosingTest : public FontDialogTest, public ::testing::WithParamInterface<CloseBy> {
protected:
    void SetUp() override {
        // Must come first: it replaces the whole print state and would wipe out the settings made
        // below.
        FontDialogTest::SetUp();
        auto& s = velmora::testing::printState();
        s.lonPaperW = 12000;
        s.lonPaperH = 16000;
        s.lonBack = 0xFFFFFF;
        s.strTitle = "销售表";
        s.bolAbout = core::kTrue;
        s.intStyle = 1;
        s.strSetKind = "DAO";
        // The state keeps a bare pointer to a member of this fixture. The base TearDown clears it
        // by resetting the state, which happens before the members are destroyed.
        s.objDaoSet = &set_;  // 200 rows of one integer column
    }
    void TearDown() override {
        // The window goes before the base TearDown resets the print state and before set_, which
        // it reads its rows from, is destroyed.
        if (auto* w = window_.data()) {
            w->document().setBolReady(false);
            delete w;
        }
        FontDialogTest::TearDown();
    }
    velmora::testing::ScopedRecordingPrinter printer;
    // Declared before set_ on purpose: set_ is built from this database's path and, as members are
    // destroyed in reverse order, is gone before the database is.
    velmora::testing::SqliteFixture db_{
        "CREATE TABLE t(编号 INTEGER);"
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 200) INSERT INTO t SELECT x FROM c;"};
    platform::DaoRecordset set_{db_.path(), "SELECT * FROM t"};
    QPointer<widgets::PreviewWindow> window_;
};

TEST_P(ClosingTest, ReLaysOutAndShowsThePreviewWindow) {
    widgets::PreviewWindow* w = widgets::PreviewWindow::open(window_, velmora::testing::processContext());
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    const auto pagesBefore = velmora::testing::printState().intPages;
    // The table must fill several pages at the launch size, or a larger font could not be told by
    // the page count.
    ASSERT_GT(pagesBefore, 1);

    // 字 体 hides the window and opens the dialog through the window's hook.
    QTest::mouseClick(part<QPushButton>(w, "cmd字体"), Qt::LeftButton);
    QApplication::processEvents();
    // A QPointer, so that the deletion of the dialog can be seen further down as a null pointer.
    QPointer<widgets::FontSettingsDialog> d = w->fontDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(w->isVisible());

    // Twice the body size: the layout must count about twice the pages once the dialog closes.
    ui->queueFont(FontChoice{"宋体", 20, false, false});
    // Index 2 is the table's font, which launchFonts set to 10.
    d->Command3_Click(2);
    EXPECT_EQ(velmora::testing::printState().intPages, pagesBefore);  // nothing laid out while the dialog is open

    if (GetParam() == CloseBy::OkButton) {
        QTest::mouseClick(d->Command2, Qt::LeftButton);
    } else {
        QCloseEvent close;
        // sendEvent delivers the event at once, so the dialog's close handling has run when the
        // call returns.
        QApplication::sendEvent(d, &close);  // what the window manager's close box sends
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(w->fontDialog(), nullptr);
    EXPECT_TRUE(w->isVisible());
    // The bound is one and a half times the old count, in whole numbers, and not the full double,
    // because pages are counted whole. With 4 pages before, 4 * 3 / 2 is 6 and at least 7 are
    // needed.
    EXPECT_GT(velmora::testing::printState().intPages, pagesBefore * 3 / 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, ClosingTest, ::testing::Values(CloseBy::OkButton, CloseBy::CloseBox),
                         [](const auto& info) {
                             return std::string(info.param == CloseBy::OkButton ? "OkButton" : "CloseBox");
                         });

}  // namespace
