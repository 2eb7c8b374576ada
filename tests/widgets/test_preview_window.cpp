#include <Velmora/core/print_state.h>
#include "support/test_context.h"
#include <Velmora/platform/error.h>
#include <Velmora/platform/resultset.h>
#include <Velmora/widgets/up_down.h>
#include <Velmora/widgets/canvas.h>
#include <Velmora/widgets/font_settings_dialog.h>
#include <Velmora/widgets/preview_window.h>
#include <Velmora/platform/dao_recordset.h>
#include "support/fresh_print_state.h"
#include "support/recording_printer.h"
#include "support/sqlite_fixture.h"
#include "support/scripted_ui.h"
#include "support/window_parts.h"

using velmora::testing::part;

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmora;
using session::mb::Exclamation;
using session::mb::Information;

namespace {

// A result set of `rows` rows of one text column, of either kind.
class RowsResultSet : public platform::ResultSet {
public:
    RowsResultSet(Kind kind, int rows, bool failingMoves = false)
        : kind_(kind), rows_(rows), failingMoves_(failingMoves) {}
    Kind kind() const override { return kind_; }
    void MoveLast() override { pos_ = rows_ - 1; }
    // Loading rewinds the set, so a set built with failingMoves raises its error in the middle of
    // the table build; the other moves do not throw.
    void MoveFirst() override {
        if (failingMoves_) throw platform::Error("the data library refused the move");
        pos_ = 0;
    }
    void MoveNext() override { ++pos_; }
    // The position starts at 0 and counts from there, so the set is at its end once MoveNext has
    // stepped past row rows_ - 1.
    bool Eof() const override { return pos_ >= rows_; }
    std::int64_t rowCount() override { return rows_; }
    int columnCount() const override { return 1; }
    const platform::ColumnInfo& columnInfo(int) const override { return info_; }
    // The text follows from the position, counted from 1: position 0 gives "v1", position 59 gives
    // "v60". The column index is ignored because there is one column, and a read past the end
    // throws instead of inventing a row.
    platform::CellValue value(int) override {
        if (Eof()) throwNoCurrentRow();
        text_ = "v" + std::to_string(pos_ + 1);
        return {false, text_};
    }

private:
    Kind kind_;
    int rows_;
    bool failingMoves_;
    int pos_ = 0;
    std::string text_;
    // The last number is the column's size; it shows up as the ten-character cell between the
    // rules in the expected lines, for example "v1" followed by eight spaces.
    platform::ColumnInfo info_{"名称", 12, 10};
};

// Fixture that gives each test a known print state and at most one window. The window reaches the
// result set through a raw pointer in the print state, so the set has to outlive the loading, and
// the fixture keeps it in set_ for the whole test.
class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = velmora::testing::printState();
        s.strBbName = "宋体";
        // The three font sizes fix the layout arithmetic, since the recording printer derives its
        // text heights from them; changing one shifts the expected rows per page, page counts and
        // line numbers in the tests below.
        s.intBbSize = 10;
        s.strBtName = "宋体";
        s.intBtSize = 16;
        s.bolBtBold = core::kTrue;
        s.strBrName = "宋体";
        s.intBrSize = 9;
        s.lonPaperW = 12000;
        s.lonPaperH = 16000;
        s.lonFore = 0;
        s.lonBack = 0xFFFFFF;
        s.strTitle = "销售表";
        // Suppresses the about box on closing. It is modal, so without this a test that closes the
        // window would wait in it; the one test that wants the box turns the flag off.
        s.bolAbout = core::kTrue;
        s.intStyle = 1;
    }
    // Runs before the fixture's members are destroyed, so the window goes while its result set,
    // the printer and the scripted messages still exist. A test that already closed the window and
    // flushed its deletion leaves window_ null, and the block is skipped.
    void TearDown() override {
        if (window_) {
            window_->document().setBolReady(false);
            delete window_.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Checked last, so that messages raised while the window is being destroyed have already
        // been counted.
        ui->verifyAllShown();
    }

    // Loads and shows the window over a result set of that many rows ("DAO", "RDO" or no kind).
    widgets::PreviewWindow* open(const QString& kind, int rows, bool failingMoves = false) {
        set_ = std::make_unique<RowsResultSet>(
            kind == "RDO" ? platform::ResultSet::Kind::Rdo : platform::ResultSet::Kind::Dao, rows, failingMoves);
        auto& s = velmora::testing::printState();
        // The window chooses by this string and not by the object's own kind: an empty string
        // still stores a Dao set in the state, yet loading stops with the message about the
        // missing kind.
        s.strSetKind = kind;
        (kind == "RDO" ? s.objRdoSet : s.objDaoSet) = set_.get();
        widgets::PreviewWindow::open(window_, velmora::testing::processContext());
        // Focus events and key presses reach the boxes only in an active window, and several tests
        // depend on handlers that run when a box loses focus.
        QApplication::setActiveWindow(window_);
        return window_;
    }

    // Makes a box lose focus the way a user would, because setting its text from code does not
    // apply the value. The focus goes to Text2, or to Text1 when the box is Text2 itself; events
    // are processed after both moves so that the handler has run on return.
    void focusOutOf(QLineEdit* box) {
        box->setFocus();
        QApplication::processEvents();
        part<QLineEdit>(window_, "Text2") == box ? part<QLineEdit>(window_, "Text1")->setFocus() : part<QLineEdit>(window_, "Text2")->setFocus();
        QApplication::processEvents();
    }

    velmora::testing::FreshPrintState freshState_;
    velmora::testing::ScopedRecordingPrinter printer;
    velmora::testing::ScopedScriptedUi ui;
    // The owner of the set that the print state points to; a second open() call would replace it
    // and destroy the earlier one.
    std::unique_ptr<RowsResultSet> set_;
    // Set by PreviewWindow::open and cleared by Qt when the window is destroyed, which is how the
    // tests see that a closed window is really gone.
    QPointer<widgets::PreviewWindow> window_;
};

// RecordingPrinter heights are size * 25: title 400, date 225, body 250. Paper 16000 high:
// usable 14925, lonRows1 = floor(12725 / 250 / 2) = 25, lonRowsN = floor(14040 / 500) = 28.
TEST_F(PreviewWindowTest, LoadsADaoRecordsetAndLaysItOut) {
    auto* w = open("DAO", 60);
    EXPECT_EQ(w->objectName(), "打印");
    EXPECT_EQ(w->windowTitle(), "Ormilo");
    EXPECT_EQ(window_.data(), w);
    EXPECT_TRUE(w->document().bolReady());
    EXPECT_TRUE(w->document().bolLoaded());
    EXPECT_EQ(w->document().table().intLine, 66);
    EXPECT_EQ(w->document().table().strLines[0], " 销售表 ");  // rewritten by the first drawing
    EXPECT_EQ(part<QLineEdit>(w, "Text2")->text(), "销售表");
    EXPECT_EQ(part<QLineEdit>(w, "Text3")->text(), "1");
    EXPECT_TRUE(part<QRadioButton>(w, "Option1", 1)->isChecked());
    EXPECT_EQ(w->document().layout().lonRows1, 25);
    EXPECT_EQ(w->document().layout().lonRowsN, 28);
    const auto& s = velmora::testing::printState();
    EXPECT_EQ(s.intPages, 3);  // 1 + ceil(35 / 28)
    EXPECT_EQ(s.intFromPage, 1);
    EXPECT_EQ(s.intToPage, 3);
    EXPECT_EQ(s.intCopies, 1);
    EXPECT_EQ(s.bolFanfold, core::kFalse);
    EXPECT_EQ(part<QLabel>(w, "Label4", 1)->text(), "页/共 3页");
    EXPECT_EQ(part<widgets::UpDown>(w, "UpDown2")->maximum(), 3);
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->maximum(), 30);
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->pageStep(), 5);
    EXPECT_EQ(w->lonTopLine(), 0);
    // Page 1 ends after the six heading lines and lonRows1 rows: 6 + 25 = 31.
    EXPECT_EQ(w->lonEndLine(), 31);
    EXPECT_FALSE(ui->waitCursor);
    const auto t = printer->transcriptText();
    EXPECT_NE(t.find("width 12000\nheight 16000\n"), std::string::npos);
}

TEST_F(PreviewWindowTest, LoadsARealSqliteRecordset) {
    std::string sql = "CREATE TABLE 货品(名称 VARCHAR(10));";
    for (int i = 1; i <= 30; ++i) sql += "INSERT INTO 货品 VALUES('v" + std::to_string(i) + "');";
    velmora::testing::SqliteFixture db(sql);
    platform::DaoRecordset rs(db.path(), QStringLiteral("SELECT 名称 FROM 货品"));
    auto& s = velmora::testing::printState();
    s.strSetKind = "DAO";
    s.objDaoSet = &rs;
    widgets::PreviewWindow::open(window_, velmora::testing::processContext());
    EXPECT_TRUE(window_->document().bolReady());
    EXPECT_EQ(window_->document().table().intLine, 36);
    EXPECT_EQ(window_->document().table().strLines[35], "┃       v30┃");  // DAO Text: right-aligned
    EXPECT_EQ(velmora::testing::printState().intPages, 2);  // 1 + ceil(5 / 28)
    EXPECT_TRUE(rs.Eof());
}

TEST_F(PreviewWindowTest, LoadsAnRdoResultSet) {
    velmora::testing::printState().intStyle = 2;
    auto* w = open("RDO", 60);
    EXPECT_TRUE(w->document().bolReady());
    EXPECT_TRUE(part<QRadioButton>(w, "Option1", 2)->isChecked());
    EXPECT_EQ(velmora::testing::printState().intPages, 3);  // ceil(60 / 25)
    EXPECT_EQ(w->document().table().strLines[6], "┃v1        ┃");  // RDO VARCHAR: left-aligned
}

// Paper of 20992 by 16024 turns bolFanfold on, while the fixture's usual 12000 by 16000 leaves it
// off, as the first test checks. The sizes must be in the state before the window loads.
TEST_F(PreviewWindowTest, ContinuousPaperIsRecognisedFromThePrintersSize) {
    velmora::testing::printState().lonPaperW = 20992;
    velmora::testing::printState().lonPaperH = 16024;
    auto* w = open("DAO", 3);
    EXPECT_EQ(velmora::testing::printState().bolFanfold, core::kTrue);
    EXPECT_TRUE(w->document().bolReady());
}

// The state shared by all loads that fail: the controls for printing, settings and layout are off,
// the document is not ready, and the return button still works so the window can be left.
void expectDisabled(widgets::PreviewWindow* w) {
    for (QWidget* c : std::initializer_list<QWidget*>{part<QPushButton>(w, "cmd打印"), part<QPushButton>(w, "cmd设置"), part<QPushButton>(w, "cmd字体"), part<QPushButton>(w, "cmd预览"), part<QPushButton>(w, "cmd纸张"),
                                                     part<QGroupBox>(w, "Frame1"), part<QGroupBox>(w, "Frame3"), part<QGroupBox>(w, "Frame4"), part<QGroupBox>(w, "Frame6")})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(part<QPushButton>(w, "cmd返回")->isEnabled());
    EXPECT_FALSE(w->document().bolReady());
}

// The kind is checked before any building, so the table stays unbuilt. The second half pokes the
// controls that remain reachable from code, to show that their handlers cope with a document that
// is not ready.
TEST_F(PreviewWindowTest, WithoutAKindTheWindowSaysSoAndOnlyReturnWorks) {
    ui->expect("没有指定打印的结果集类型！程序不能正确运行，请修正。", Information);
    auto* w = open("", 5);
    expectDisabled(w);
    EXPECT_FALSE(w->document().table().built());
    EXPECT_FALSE(ui->waitCursor);
    // the page box, the up-down and the scroll bars still raise drawing, which has nothing to draw
    part<QLineEdit>(w, "Text3")->setText("7");
    part<widgets::UpDown>(w, "UpDown2")->stepUp();
    part<QScrollBar>(w, "VScroll1")->setValue(3);
    part<QScrollBar>(w, "HScroll1")->setValue(3);
    w->resize(w->width() + 40, w->height());
    QApplication::processEvents();
    QTest::mouseClick(part<QPushButton>(w, "cmd返回"), Qt::LeftButton);
    // The window is deleted later, not inside the click, so the pending deletion has to be
    // delivered by hand before window_ can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

// The set refuses to rewind, and the error's own text follows the general line in the message. The
// wait cursor must be off again although the build ended by an exception.
TEST_F(PreviewWindowTest, AFailingBuildEndsTheLoadWithTheMessage) {
    ui->expect("打印内容错误，请检查！\nthe data library refused the move", Exclamation);
    auto* w = open("DAO", 5, true);
    expectDisabled(w);
    EXPECT_FALSE(ui->waitCursor);
}

// Here the rows are good and the printer fails when asked for a height; the user gets the same
// first line and the same disabled window as for a failing result set.
TEST_F(PreviewWindowTest, AFailingPrinterEndsTheLoadWithTheMessage) {
    printer->failOn = "height";
    ui->expect("打印内容错误，请检查！\nrecording printer: height failed", Exclamation);
    expectDisabled(open("DAO", 5));
}

TEST_F(PreviewWindowTest, TooManyRowsForOneTableEndTheLoadWithTheMessage) {
    ui->expect("打印内容错误，请检查！\n结果集至少有32,762行，超过了表格最多32,761行的限度。", Exclamation);
    expectDisabled(open("DAO", 32762));
}

// Unlike a failed build, this leaves the document ready, so the user can choose other paper. No
// row fits on page 1, intPages becomes 0, and the label keeps its earlier count of 1 instead of
// showing 0.
TEST_F(PreviewWindowTest, PaperTooSmallForOneRowSaysSoAndKeepsThePageCount) {
    velmora::testing::printState().lonPaperH = 3000;
    ui->expect("纸张设置太小，无法打印，请重设！", Exclamation).expect("纸张设置太小，无法打印，请重设！", Exclamation);
    ui->setLenient(true);  // the resize on showing lays out once more
    auto* w = open("DAO", 60);
    EXPECT_TRUE(w->document().bolReady());
    EXPECT_EQ(velmora::testing::printState().intPages, 0);
    EXPECT_EQ(part<QLabel>(w, "Label4", 1)->text(), "页/共 1页");
    EXPECT_LT(w->document().layout().lonRows1, 1);
}

// Simple mode swaps the option frames for Frame8 and takes 1315 twips from the window's height,
// against 1950 in normal mode, so the canvas gains 635 twips in a window of equal height. Events
// are processed first because the sizes settle once the window is shown.
TEST_F(PreviewWindowTest, SimpleModeShowsOnlyCanvasBoxesAndButtons) {
    velmora::testing::printState().bolSimple = core::kTrue;
    auto* w = open("DAO", 10);
    QApplication::processEvents();
    EXPECT_FALSE(part<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_FALSE(part<QGroupBox>(w, "Frame3")->isVisible());
    EXPECT_FALSE(part<QGroupBox>(w, "Frame4")->isVisible());
    EXPECT_TRUE(part<QGroupBox>(w, "Frame8")->isVisible());
    EXPECT_TRUE(part<QGroupBox>(w, "Frame6")->isVisible());
    EXPECT_TRUE(part<QGroupBox>(w, "Frame7")->isVisible());
    EXPECT_TRUE(part<QPushButton>(w, "cmd打印")->isEnabled());
    EXPECT_TRUE(part<QPushButton>(w, "cmd返回")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(w, "cmd字体")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(w, "cmd纸张")->isEnabled());
    EXPECT_EQ(w->canvasHeight(), w->outerHeightTwips() - 1315);
    EXPECT_EQ(part<QLineEdit>(w, "Text1")->y(), w->px(105));
    EXPECT_EQ(part<QGroupBox>(w, "Frame6")->height(), w->px(555));
}

// The counterpart of the simple mode test: the same controls sit lower and Frame8 stays hidden.
TEST_F(PreviewWindowTest, NormalModeCanvasHeight) {
    auto* w = open("DAO", 10);
    QApplication::processEvents();
    EXPECT_TRUE(part<QGroupBox>(w, "Frame1")->isVisible());
    EXPECT_FALSE(part<QGroupBox>(w, "Frame8")->isVisible());
    EXPECT_EQ(w->canvasHeight(), w->outerHeightTwips() - 1950);
    EXPECT_EQ(part<widgets::UpDown>(w, "UpDown1")->y(), w->px(240));
    EXPECT_EQ(part<QLabel>(w, "Label1")->y(), w->px(300));
}

TEST_F(PreviewWindowTest, StyleButtonsLayTheTableOutAgain) {
    auto* w = open("DAO", 60);
    // A radio button accepts clicks on its indicator and text only, so the click goes near the
    // left edge; the middle of a wide button could miss.
    QTest::mouseClick(part<QRadioButton>(w, "Option1", 2), Qt::LeftButton, {}, QPoint(5, part<QRadioButton>(w, "Option1", 2)->height() / 2));
    // Styles 1 and 2 both give 3 pages for 60 rows, so the page count alone would not show that
    // the style changed.
    EXPECT_EQ(w->selectedStyle(), 2);
    EXPECT_EQ(velmora::testing::printState().intPages, 3);
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->maximum(), 30);
    part<QRadioButton>(w, "Option1", 0)->setChecked(true);  // from code: the same handler
    // Style 0 puts the whole table on a single page, so the last line shown and the scroll bar's
    // maximum are both intLine, 66.
    EXPECT_EQ(velmora::testing::printState().intPages, 1);
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->maximum(), 66);
    EXPECT_EQ(w->lonEndLine(), 66);
}

// A millimetre counts as 56.7 twips: 10 gives 567, and 12.5 gives 708.75, rounded to 709. The
// paper width is always the original 12000 plus the current margin, so a second change replaces
// the first instead of adding to it: 15 mm gives 12850.
TEST_F(PreviewWindowTest, MarginBoxSetsTheLeftMarginInTwips) {
    auto* w = open("DAO", 10);
    part<QLineEdit>(w, "Text1")->setText("10");
    focusOutOf(part<QLineEdit>(w, "Text1"));
    EXPECT_EQ(velmora::testing::printState().lonLeft, 567);
    EXPECT_EQ(velmora::testing::printState().lonPaperW, 12000 + 567);
    part<QLineEdit>(w, "Text1")->setText("12.5");
    focusOutOf(part<QLineEdit>(w, "Text1"));
    EXPECT_EQ(velmora::testing::printState().lonLeft, 709);
    // no number: the margin stays
    for (const char* text : {"", "abc"}) {
        part<QLineEdit>(w, "Text1")->setText(text);
        focusOutOf(part<QLineEdit>(w, "Text1"));
        EXPECT_EQ(velmora::testing::printState().lonLeft, 709) << text;
    }
    // the up-down steps by 5 from the number in the box: 15 mm = 850.5 twips, half to even
    part<QLineEdit>(w, "Text1")->setText("10");
    part<widgets::UpDown>(w, "UpDown1")->stepUp();
    EXPECT_EQ(part<QLineEdit>(w, "Text1")->text(), "15");
    EXPECT_EQ(velmora::testing::printState().lonLeft, 850);
    EXPECT_EQ(velmora::testing::printState().lonPaperW, 12850);
    // The steps stop at the range's ends, 0 and 200: 198 + 5 would be 203 and becomes 200, and 3 -
    // 5 would be -2 and becomes 0.
    part<QLineEdit>(w, "Text1")->setText("198");
    part<widgets::UpDown>(w, "UpDown1")->stepUp();
    EXPECT_EQ(part<QLineEdit>(w, "Text1")->text(), "200");
    part<QLineEdit>(w, "Text1")->setText("3");
    part<widgets::UpDown>(w, "UpDown1")->stepDown();
    EXPECT_EQ(part<QLineEdit>(w, "Text1")->text(), "0");
    EXPECT_EQ(velmora::testing::printState().lonLeft, 0);
}

// Each page starts at the line where the one before it ended. Page 2 runs from 31 to 31 + 28 = 59;
// page 3 would reach 87 but stops at intLine, 66.
TEST_F(PreviewWindowTest, PageBoxAndUpDownChooseThePreviewPage) {
    auto* w = open("DAO", 60);
    part<QLineEdit>(w, "Text3")->setText("2");
    focusOutOf(part<QLineEdit>(w, "Text3"));
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->maximum(), 30);  // lonRowsN + 2
    EXPECT_EQ(w->lonTopLine(), 31);
    EXPECT_EQ(w->lonEndLine(), 59);
    part<widgets::UpDown>(w, "UpDown2")->stepUp();
    EXPECT_EQ(part<QLineEdit>(w, "Text3")->text(), "3");
    EXPECT_EQ(w->lonTopLine(), 59);
    EXPECT_EQ(w->lonEndLine(), 66);
    part<widgets::UpDown>(w, "UpDown2")->stepUp();  // the last page is the limit
    EXPECT_EQ(part<QLineEdit>(w, "Text3")->text(), "3");
    part<QLineEdit>(w, "Text3")->setText("");  // no number means page 1
    focusOutOf(part<QLineEdit>(w, "Text3"));
    EXPECT_EQ(w->lonTopLine(), 0);
    EXPECT_EQ(w->lonEndLine(), 31);
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->maximum(), 30);  // lonRows1 + 5
}

// Enter works by moving the focus on, which runs the same leaving handler as a click elsewhere.
// Both the main Return key and the keypad's Enter must do so.
TEST_F(PreviewWindowTest, EnterInTheTitleBoxMovesOnAndRedrawsWithTheNewTitle) {
    auto* w = open("DAO", 5);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    part<QLineEdit>(w, "Text2")->setFocus();
    part<QLineEdit>(w, "Text2")->setText(" 新标题");
    QTest::keyClick(part<QLineEdit>(w, "Text2"), Qt::Key_Return);
    EXPECT_FALSE(part<QLineEdit>(w, "Text2")->hasFocus());
    // The title is drawn with one space on each side; the space typed in front of it is not
    // doubled.
    EXPECT_EQ(w->document().table().strLines[0], " 新标题 ");
    part<QLineEdit>(w, "Text1")->setFocus();
    part<QLineEdit>(w, "Text1")->setText("10");
    QTest::keyClick(part<QLineEdit>(w, "Text1"), Qt::Key_Enter);
    EXPECT_FALSE(part<QLineEdit>(w, "Text1")->hasFocus());
    EXPECT_EQ(velmora::testing::printState().lonLeft, 567);
}

TEST_F(PreviewWindowTest, PageDownIsCappedAtTheBottomRuleAndHomeGoesBack) {
    velmora::testing::printState().intStyle = 0;
    auto* w = open("DAO", 14);  // intLine 20
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    part<QLineEdit>(w, "Text3")->setFocus();
    QTest::keyClick(part<QLineEdit>(w, "Text3"), Qt::Key_PageDown);
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->value(), 20);
    EXPECT_EQ(w->lonTopLine(), 20);
    QTest::keyClick(part<QLineEdit>(w, "Text3"), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->value(), 18);
    QTest::keyClick(part<QLineEdit>(w, "Text3"), Qt::Key_Home);
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->value(), 0);
    EXPECT_EQ(part<QScrollBar>(w, "HScroll1")->value(), 0);
    EXPECT_EQ(w->lonTopLine(), 0);
    // the scroll bar's own Page Down is swallowed: only the window's move counts. Leaving the page
    // box set the bar's maximum by the page rule, intLine - 1, and the position stays inside it.
    part<QScrollBar>(w, "VScroll1")->setFocus();
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->maximum(), 19);
    QTest::keyClick(part<QScrollBar>(w, "VScroll1"), Qt::Key_PageDown);
    EXPECT_EQ(part<QScrollBar>(w, "VScroll1")->value(), 19);
    EXPECT_EQ(w->lonTopLine(), 19);
}

// While the canvas scrolls sideways its right edge stays at R: the left edge moves out by as much
// as the width grows, and the scroll bar holds the distance moved.
TEST_F(PreviewWindowTest, CtrlRightWidensTheCanvasOverWidePaper) {
    velmora::testing::printState().lonPaperW = 25000;
    auto* w = open("DAO", 5);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    part<QLineEdit>(w, "Text3")->setFocus();
    // Taken from the window's real width, since that can differ between screens; 425 twips are not
    // available to the canvas.
    const std::int32_t R = w->outerWidthTwips() - 425;
    EXPECT_EQ(w->canvasWidth(), R);
    EXPECT_TRUE(part<QScrollBar>(w, "HScroll1")->isVisibleTo(w));
    QTest::keyClick(part<QLineEdit>(w, "Text3"), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(w->canvasLeft(), -5000);
    EXPECT_EQ(w->canvasWidth(), R + 5000);
    EXPECT_EQ(part<QScrollBar>(w, "HScroll1")->value(), 5000);
    QTest::keyClick(part<QLineEdit>(w, "Text3"), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(w->canvasLeft(), -10000);
    EXPECT_EQ(w->canvasWidth(), R + 10000);
    QTest::keyClick(part<QLineEdit>(w, "Text3"), Qt::Key_Right, Qt::ControlModifier);
    // The canvas stops growing at 20000 twips, even though the paper is 25000 wide. With R at
    // 9000, for example, the third step would ask for 15000 but ends at left -11000, width 20000.
    EXPECT_EQ(w->canvasLeft(), R - 20000);
    EXPECT_EQ(w->canvasWidth(), 20000);
    EXPECT_EQ(part<QScrollBar>(w, "HScroll1")->value(), 20000 - R);
    // One Ctrl+Left undoes all three steps to the right.
    QTest::keyClick(part<QLineEdit>(w, "Text3"), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(w->canvasLeft(), 0);
    EXPECT_EQ(w->canvasWidth(), R);
    EXPECT_EQ(part<QScrollBar>(w, "HScroll1")->value(), 0);
}

// Closing hides the window at once and cancels the print job as its last printer call; the object
// itself lives on until the deferred deletion, so w may still be read before that is sent.
TEST_F(PreviewWindowTest, ReturnAbandonsThePrintJobAndReleasesTheWindow) {
    auto* w = open("DAO", 5);
    QTest::mouseClick(part<QPushButton>(w, "cmd返回"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(printer->transcript.back(), "killdoc");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(PreviewWindowTest, ClosingShowsTheAboutBoxUnlessBolAbout) {
    velmora::testing::printState().bolAbout = core::kFalse;
    auto* w = open("DAO", 5);
    bool aboutShown = false, hiddenMeanwhile = false;
    // Queued before close(), because close() does not return while the modal about box is open.
    // The timer fires inside the box's own event loop, records what is on screen and closes the
    // box so the test can go on.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        aboutShown = box && box->inherits("velmora::widgets::AboutBox");
        hiddenMeanwhile = !w->isVisible();
        if (box) box->close();
    });
    w->close();  // the close box runs the same closing events as 返 回
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(hiddenMeanwhile);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

// The click returns while the font dialog is open, so the dialog does not block; the window stays
// hidden until the dialog closes.
TEST_F(PreviewWindowTest, FontButtonHidesTheWindowAndOpensTheFontDialog) {
    auto* w = open("DAO", 5);
    QTest::mouseClick(part<QPushButton>(w, "cmd字体"), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    ASSERT_NE(w->fontDialog(), nullptr);
    EXPECT_TRUE(w->fontDialog()->isVisible());
    w->fontDialog()->close();  // closing lays the window out again and shows it
    EXPECT_TRUE(w->isVisible());
}

TEST_F(PreviewWindowTest, PrintButtonOpensThePrintSettingsDialog) {
    int shown = 0;
    auto* w = open("DAO", 5);
    // Replaces the real settings dialog with a function, so the test decides how it ends without a
    // modal window waiting for input.
    w->setSettingsDialog([&](QWidget* parent) {
        ++shown;
        EXPECT_EQ(parent, w);
        velmora::testing::printState().intSetupOK = core::kFalse;  // closed without 确 定: nothing is printed
    });
    QSignalSpy printed(w, &widgets::PreviewWindow::printed);
    QTest::mouseClick(part<QPushButton>(w, "cmd打印"), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(printer->documentsSent(), 0);
    ASSERT_EQ(printed.count(), 1) << "the window says how the print ended, whatever the end";
    EXPECT_EQ(printed.at(0).at(0).value<session::PrintResult>().outcome, session::PrintOutcome::NotConfirmed);
}

// While window_ still holds a window, open() returns that one and creates no second.
TEST_F(PreviewWindowTest, ASecondOpenBringsTheSameWindowForward) {
    auto* w = open("DAO", 5);
    EXPECT_EQ(widgets::PreviewWindow::open(window_, velmora::testing::processContext()), w);
}

}  // namespace
