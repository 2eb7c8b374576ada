// 打印设置 driven through its real widgets with QTest key and mouse events: what it loads with,
// what its fields accept, and what 确 定 refuses or writes into the print state.
#include <Velmora/widgets/print_settings_dialog.h>
#include "support/test_context.h"

#include <Velmora/core/print_state.h>
#include <Velmora/session/ui.h>
#include "support/fresh_print_state.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace velmora::testing {
namespace {

// Runs the events already queued, so that focus changes and the reactions to them are finished
// before a test looks at the widgets.
void settle() { QCoreApplication::processEvents(); }

void click(QWidget* w) {
    // Near the left edge: on a radio button that is its indicator.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    settle();
}

// Clicks into the field (which selects its text once the focus has settled) and types over it.
void typeInto(QLineEdit* field, const QString& text) {
    click(field);
    field->selectAll();
    if (text.isEmpty()) {
        // keyClicks() with an empty text would send no key and leave the old value standing;
        // Backspace on the selection really empties the field.
        QTest::keyClick(field, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(field, text);
    }
    settle();
}

// Tab is how the tests leave a field by keyboard, which sets off whatever the dialog does when
// that field loses the focus.
void tab(QWidget* from) {
    QTest::keyClick(from, Qt::Key_Tab);
    settle();
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { ui_->setLenient(true); }

    // Opens the dialog for a layout of `pages` pages as cmd设置_Click leaves the state.
    std::unique_ptr<widgets::PrintSettingsDialog> open(int pages, bool fanfold) {
        // These are the values a refused or cancelled dialog must leave behind. The page count is
        // also the last page, so the starting range is the whole layout.
        core::打印专用& s = velmora::testing::printState();
        s.intPages = std::int16_t(pages);
        s.bolFanfold = core::toFlag(fanfold);
        s.intCopies = 1;
        s.intFromPage = 1;
        s.intToPage = std::int16_t(pages);
        s.intPrnMode = 0;
        // Starts unconfirmed, so a kTrue found after 确 定 can only have been written by the dialog.
        s.intSetupOK = core::kFalse;
        auto dialog = std::make_unique<widgets::PrintSettingsDialog>(velmora::testing::printState(), session::ui());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // Without an active window there is no focus widget, and the focus checks and key events
        // would mean nothing. EXPECT is used because a fatal ASSERT cannot stand in a function
        // that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        settle();
        return dialog;
    }

    // The dialog from open() belongs to the test body, so it is destroyed before the print state
    // and the scripted UI that it was built on.
    FreshPrintState freshState_;
    ScopedScriptedUi ui_;
};

// An empty `message` marks an accepted case, and then the four numbers are compared with the print
// state. Otherwise `focus` is compared and the numbers are not read, which is why refused cases
// carry zeros.
struct DialogCase {
    const char* name;
    int pages;
    bool fanfold;
    std::function<void(widgets::PrintSettingsDialog&)> drive;  // ends before 确 定
    QString message;    // expected refusal, empty when accepted
    const char* focus;  // objectName of the focused field after a refusal
    int from, to, prnMode, copies;  // written when accepted
};

class DialogCaseTest : public DialogTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogCaseTest, Confirm) {
    const DialogCase& c = GetParam();
    auto dialog = open(c.pages, c.fanfold);
    if (c.drive) c.drive(*dialog);
    // Keys swallowed while driving the dialog beep as well, as the "a" of "2a" does, so the
    // refusal's own beep is measured as a difference.
    const int beepsBefore = ui_->beeps;
    click(dialog->cmd确定);

    if (c.message.isEmpty()) {
        ASSERT_TRUE(ui_->shown.empty()) << ui_->shown.front().text.toStdString();
        EXPECT_FALSE(dialog->isVisible());
        const core::打印专用& s = velmora::testing::printState();
        EXPECT_EQ(s.intSetupOK, core::kTrue);
        EXPECT_EQ(s.intFromPage, c.from);
        EXPECT_EQ(s.intToPage, c.to);
        EXPECT_EQ(s.intPrnMode, c.prnMode);
        EXPECT_EQ(s.intCopies, c.copies);
    } else {
        ASSERT_EQ(ui_->shown.size(), 1u);
        EXPECT_EQ(ui_->shown[0].text.toStdString(), c.message.toStdString());
        EXPECT_EQ(ui_->shown[0].buttonsAndIcon, session::mb::OkOnly + session::mb::Exclamation);
        EXPECT_EQ(ui_->beeps, beepsBefore + 1);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Object names write the index with an underscore: the member Text2[1] is found here as
        // "Text2_1".
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus);
        const core::打印专用& s = velmora::testing::printState();
        EXPECT_EQ(s.intSetupOK, core::kFalse);
        // A refusal writes nothing, not even the fields that were valid: with 2 to 1 typed, the
        // state still says page 1 to the last.
        EXPECT_EQ(s.intFromPage, 1);  // as cmd设置_Click left it
        EXPECT_EQ(s.intToPage, c.pages);
    }
}

// The texts are captured by value because the returned function is stored in the table below and
// runs long after the arguments are gone.
auto range(const QString& from, const QString& to) {
    return [from, to](widgets::PrintSettingsDialog& d) {
        click(d.Option1[1]);  // gives the from-page field the focus
        // The from-page goes first because leaving it can raise the to-page. The to-page typed
        // afterwards stands as typed, so 2 and 1 reach 确 定 as 2 and 1.
        typeInto(d.Text2[0], from);
        typeInto(d.Text2[1], to);
    };
}

// The from-page is checked before the to-page: 6 to 6 of 5 pages breaks both limits but focuses
// Text2_0. Its message has a full-width １ and the to-page's a plain 1, so the texts must not be
// merged. The huge to-page exceeds a 64-bit integer and must still be refused as out of range.
// Copies may be 0 to 32767, both ends included.
const DialogCase kDialogCases[] = {
    {"FanfoldOnePage", 1, true, nullptr, {}, "", 1, 1, 0, 1},
    {"SheetsAllPagesPause", 5, false, nullptr, {}, "", 1, 5, 1, 1},
    {"FanfoldAllPagesContinuous", 5, true, nullptr, {}, "", 1, 5, 0, 1},
    {"Range3To3WithPause", 5, true,
     [](widgets::PrintSettingsDialog& d) {
         range(QStringLiteral("3"), QStringLiteral("3"))(d);
         // Pause is chosen, yet the expected mode is 0: a range of 3 to 3 is one page, with no
         // page change to pause at.
         click(d.Option2[1]);
     },
     {}, "", 3, 3, 0, 1},
    {"Range2To4WithPause", 5, true,
     [](widgets::PrintSettingsDialog& d) {
         range(QStringLiteral("2"), QStringLiteral("4"))(d);
         // The same choice with pages 2 to 4 does keep mode 1, since three pages leave changes
         // between them.
         click(d.Option2[1]);
     },
     {}, "", 2, 4, 1, 1},
    {"From2To1", 5, true, range(QStringLiteral("2"), QStringLiteral("1")), QStringLiteral("终止页号必须大于起始页号！请重新输入。"),
     "Text2_1", 0, 0, 0, 0},
    {"From0", 5, true, range(QStringLiteral("0"), QStringLiteral("3")), QStringLiteral("页号必须在１和5之间，请重新输入。"),
     "Text2_0", 0, 0, 0, 0},
    {"FromAbovePages", 5, true, range(QStringLiteral("6"), QStringLiteral("6")),
     QStringLiteral("页号必须在１和5之间，请重新输入。"), "Text2_0", 0, 0, 0, 0},
    {"ToAbovePages", 5, true, range(QStringLiteral("2"), QStringLiteral("60")),
     QStringLiteral("页号必须在1和5之间，请重新输入。"), "Text2_1", 0, 0, 0, 0},
    {"ToHuge", 5, true, range(QStringLiteral("2"), QStringLiteral("99999999999999999999999")),
     QStringLiteral("页号必须在1和5之间，请重新输入。"), "Text2_1", 0, 0, 0, 0},
    // An emptied from-page field: leaving it changes nothing, 确 定 refuses it.
    {"EmptyFrom", 5, true, range(QString(), QStringLiteral("3")), QStringLiteral("请输入起始页号。"), "Text2_0", 0, 0, 0, 0},
    {"EmptyTo", 5, true,
     [](widgets::PrintSettingsDialog& d) {
         range(QStringLiteral("2"), QStringLiteral("3"))(d);
         // Both pages are valid first and the to-page is emptied last, so the missing to-page is
         // the one thing left to refuse.
         typeInto(d.Text2[1], QString());
     },
     QStringLiteral("请输入终止页号。"), "Text2_1", 0, 0, 0, 0},
    {"Copies0", 5, true, [](widgets::PrintSettingsDialog& d) { typeInto(d.Text1, QStringLiteral("0")); }, {}, "", 1, 5, 0, 0},
    {"Copies32767", 5, true, [](widgets::PrintSettingsDialog& d) { typeInto(d.Text1, QStringLiteral("32767")); }, {}, "", 1, 5,
     0, 32767},
    {"Copies40000", 5, true, [](widgets::PrintSettingsDialog& d) { typeInto(d.Text1, QStringLiteral("40000")); },
     QStringLiteral("打印份数必须在0和32767之间，请重新输入。"), "Text1", 0, 0, 0, 0},
    {"EmptyCopies", 5, true, [](widgets::PrintSettingsDialog& d) { typeInto(d.Text1, QString()); },
     QStringLiteral("请输入打印份数。"), "Text1", 0, 0, 0, 0},
    // Letters are swallowed: "2a" leaves "2".
    {"LettersRefused", 5, true, [](widgets::PrintSettingsDialog& d) { typeInto(d.Text1, QStringLiteral("2a")); }, {}, "", 1, 5,
     0, 2},
    // With "全部" the range typed earlier is not used.
    {"AllPagesIgnoresTypedRange", 5, true,
     [](widgets::PrintSettingsDialog& d) {
         range(QStringLiteral("2"), QStringLiteral("3"))(d);
         // Going back to the first option makes the dialog write 1 to 5, although 2 and 3 were
         // typed.
         click(d.Option1[0]);
     },
     {}, "", 1, 5, 0, 1},
};

// The `name` of a case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(PrintSettings, DialogCaseTest, ::testing::ValuesIn(kDialogCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, FanfoldOnePageDisablesRangeAndPause) {
    auto d = open(1, true);
    EXPECT_EQ(d->Option1[0]->text().toStdString(), "全部1页");
    EXPECT_TRUE(d->Option1[0]->isChecked());
    EXPECT_FALSE(d->Option1[1]->isEnabled());
    EXPECT_FALSE(d->Option2[1]->isEnabled());
    // With fanfold paper just the pause button is disabled and the frame stays usable; with
    // sheets, in the next test, the whole frame is disabled.
    EXPECT_TRUE(d->Frame2->isEnabled());
    EXPECT_TRUE(d->Option2[0]->isChecked());
    EXPECT_FALSE(d->Text2[0]->isEnabled());
    EXPECT_FALSE(d->Text2[1]->isEnabled());
    EXPECT_EQ(d->Text1->text().toStdString(), "1");
}

TEST_F(DialogTest, SheetsDisableTheModeFrameWithPauseSelected) {
    auto d = open(1, false);
    // One page does not disable the range by itself: the same page count on fanfold paper does, on
    // sheets it does not.
    EXPECT_TRUE(d->Option1[1]->isEnabled());
    EXPECT_FALSE(d->Frame2->isEnabled());
    EXPECT_TRUE(d->Option2[1]->isChecked());
    EXPECT_EQ(d->intPauseMode, 1);
}

TEST_F(DialogTest, LeavingFromPageRaisesASmallerToPage) {
    auto d = open(12, true);
    click(d->Option1[1]);
    // The to-page is typed first because the adjustment happens on leaving the from-page. Leaving
    // 9 keeps a to-page of 10, while a to-page of 5 is raised to 9.
    typeInto(d->Text2[1], QStringLiteral("10"));
    typeInto(d->Text2[0], QStringLiteral("9"));
    tab(d->Text2[0]);
    EXPECT_EQ(d->Text2[1]->text().toStdString(), "10");
    typeInto(d->Text2[1], QStringLiteral("5"));
    typeInto(d->Text2[0], QStringLiteral("9"));
    tab(d->Text2[0]);
    EXPECT_EQ(d->Text2[1]->text().toStdString(), "9");
    // Leaving the to-page field changes nothing.
    typeInto(d->Text2[1], QStringLiteral("3"));
    tab(d->Text2[1]);
    // 3 stays although the from-page is 9. Such a range is left for 确 定 to refuse, as in the case
    // From2To1.
    EXPECT_EQ(d->Text2[1]->text().toStdString(), "3");
}

TEST_F(DialogTest, EnterMovesTheFocusInsteadOfPressingAButton) {
    auto d = open(5, true);
    click(d->Option1[1]);
    ASSERT_EQ(QApplication::focusWidget(), d->Text2[0]);
    QTest::keyClick(d->Text2[0], Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), d->Text2[1]);
    QTest::keyClick(d->Text2[1], Qt::Key_Enter);
    settle();
    // From the last range field Enter goes on to the first mode button, so it follows the dialog's
    // order across frames and not just between text fields.
    EXPECT_EQ(QApplication::focusWidget(), d->Option2[0]);
    click(d->Text1);
    QTest::keyClick(d->Text1, Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), d->cmd取消);
    // Still open after three Enter keys, the last of which put the focus on 取 消: Enter moved there
    // without pressing it.
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(ui_->beeps, 0);
    EXPECT_TRUE(ui_->shown.empty());
}

TEST_F(DialogTest, OtherKeysAreSwallowedWithABeep) {
    auto d = open(5, true);
    typeInto(d->Text1, QStringLiteral("3x-.7 "));
    EXPECT_EQ(d->Text1->text().toStdString(), "37");
    // The four beeps are for x, the minus sign, the point and the space; 3 and 7 get through and
    // give 37.
    EXPECT_EQ(ui_->beeps, 4);
    QTest::keyClick(d->Text1, Qt::Key_Backspace);
    EXPECT_EQ(d->Text1->text().toStdString(), "3");
    // Backspace is let through silently: 37 becomes 3 and the count stays at 4.
    EXPECT_EQ(ui_->beeps, 4);
}

TEST_F(DialogTest, PastedTextKeepsOnlyItsDigits) {
    auto d = open(5, true);
    click(d->Text1);
    d->Text1->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("1a2份 3"));
    QTest::keyClick(d->Text1, Qt::Key_V, Qt::ControlModifier);
    // The paste replaces the selected text, and of "1a2份 3" the digits 1, 2 and 3 remain.
    EXPECT_EQ(d->Text1->text().toStdString(), "123");
    // insert() bypasses the keyboard and the clipboard, so this shows that the filter also covers
    // text set into the field by code: 123 and "x4" give 1234.
    d->Text1->insert(QStringLiteral("x4"));
    EXPECT_EQ(d->Text1->text().toStdString(), "1234");
}

TEST_F(DialogTest, FocusSelectsTheWholeField) {
    auto d = open(5, true);
    typeInto(d->Text1, QStringLiteral("25"));
    tab(d->Text1);
    click(d->Text1);
    // A mouse press in a line edit normally sets the cursor and drops the selection, so the field
    // has to select its text after the press. click() settles before this check for that reason.
    EXPECT_EQ(d->Text1->selectedText().toStdString(), "25");
}

TEST_F(DialogTest, CancelAndCloseBoxLeaveSetupNotConfirmed) {
    // The three ways are 取 消, the close box and Escape, each tried on a newly opened dialog
    // because the one before is hidden by then.
    for (int way = 0; way < 3; ++way) {
        velmora::testing::printState().intSetupOK = core::kTrue;  // a previous print
        auto d = open(5, true);
        ASSERT_TRUE(d->isVisible());
        typeInto(d->Text1, QStringLiteral("4"));
        if (way == 0) click(d->cmd取消);
        if (way == 1) d->close();  // the close box
        if (way == 2) QTest::keyClick(d.get(), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible()) << way;
        EXPECT_EQ(velmora::testing::printState().intSetupOK, core::kFalse) << way;
        // The 4 typed above stays in the dialog: copies reach the print state through 确 定, not
        // while typing.
        EXPECT_EQ(velmora::testing::printState().intCopies, 1) << way;
    }
}

TEST_F(DialogTest, DesignPlacesCaptionsFontsAndColours) {
    auto d = open(3, true);
    EXPECT_EQ(d->objectName().toStdString(), "打印设置");
    EXPECT_EQ(d->windowTitle().toStdString(), "                打  印  设  置");
    const double dpi = d->logicalDpiX();
    // Positions are given in twips, 1440 to the inch, and rounded to pixels at the screen's
    // resolution. At 96 dpi the width of 4770 becomes 318 and the button's left edge of 3420
    // becomes 228.
    auto px = [&](int twips) { return qRound(twips * dpi / 1440.0); };
    EXPECT_EQ(d->width(), px(4770));
    EXPECT_EQ(d->cmd确定->geometry(), QRect(px(3420), px(1590), px(1215), px(345)));
    EXPECT_EQ(d->Text2[1]->geometry(), QRect(px(960), px(1440), px(450), px(270)));
    // A widget's geometry is relative to its parent, so the rectangle above fixes the field's
    // place only together with this check.
    EXPECT_EQ(d->Text2[1]->parentWidget(), d->Frame1);
    EXPECT_EQ(d->Text1->parentWidget(), d->Frame3);
    EXPECT_EQ(d->Frame1->title().toStdString(), "打印范围");
    EXPECT_EQ(d->Frame2->title().toStdString(), "打印方式");
    EXPECT_EQ(d->Label1->text().toStdString(), "打 印 份 数：");
    EXPECT_EQ(d->cmd取消->text().toStdString(), "取 消");
    EXPECT_TRUE(d->cmd确定->font().bold());
    EXPECT_DOUBLE_EQ(d->Frame1->font().pointSizeF(), 10.5);
    EXPECT_EQ(d->Frame1->font().family().toStdString(), "宋体");
    EXPECT_EQ(d->Frame1->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // In Qt a parent's palette passes down to its children, so the blue meant for the frame
    // captions must be kept from reaching this label.
    EXPECT_NE(d->Label2[0]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
}

}  // namespace
}  // namespace velmora::testing
