// The desktop UI seam: real QMessageBox and QFontDialog driven offscreen, the override cursor,
// the focus chain, the clock and the printer's setup dialog.
#include "support/modal_driver.h"
#include <Velmora/platform/error.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/widgets/qt_ui.h>
#include "support/recording_printer.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using widgets::QtUi;
namespace mb = session::mb;
namespace answer = session::answer;

// Runs the UI seam's blocking calls against real dialogs. A callback is handed to
// testing::whenModal before the call; it receives the open dialog, copies what it shows into
// locals captured by reference, then clicks, closes, accepts or rejects it, which lets the call
// return so the checks can follow. Message box codes are checked from a table of cases, font
// choices through one shared helper. The cursor tests watch QApplication's override cursor, which
// is shared by the whole process, so a cursor left behind would be seen by the next test.
struct BoxCase {
    const char* name;
    int code;
    QMessageBox::Icon icon;
    QStringList buttons;  // texts, in order
    int press;            // index of the button pressed; -1: Escape
    int expected;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class MessageBoxMapping : public ::testing::TestWithParam<BoxCase> {};

// Icon, texts and shown text can only be read while the box is open, so the callback copies them
// out and the comparison waits until msgBox has returned.
TEST_P(MessageBoxMapping, IconButtonsAndAnswer) {
    const BoxCase& c = GetParam();
    QtUi ui;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList texts;
    QString shownText;
    testing::whenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        icon = box->icon();
        shownText = box->text();
        const auto buttons = box->buttons();
        // buttons() is not in visual order; sort by the order they were added (answer property order).
        QList<QAbstractButton*> ordered;
        for (QAbstractButton* b : box->findChildren<QPushButton*>()) {
            // Push buttons that buttons() does not list are no answers, so they are dropped and
            // the index in `press` counts answers alone.
            if (buttons.contains(b)) ordered << b;
        }
        for (QAbstractButton* b : ordered) texts << b->text();
        if (c.press < 0) {
            // Escape must give the answer of the box's escape button: Cancel beside OK, No beside
            // Yes, and OK where it is the single button.
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            ordered.at(c.press)->click();
        }
    });
    const int got = ui.msgBox(QStringLiteral("打印内容错误，请检查！"), c.code);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(texts, c.buttons);
    EXPECT_EQ(shownText, QStringLiteral("打印内容错误，请检查！"));
}

// Compared character for character, mnemonic marks included. The position in the list is also the
// `press` index: in kYesNo 0 is Yes and 1 is No.
const QStringList kOk{"确定"};
const QStringList kOkCancel{"确定", "取消"};
const QStringList kYesNo{"是(&Y)", "否(&N)"};

// A code is the sum of an icon part and a button part. An icon alone, such as mb::Information,
// expects the single OK button, and mb::OkOnly alone expects no icon.
INSTANTIATE_TEST_SUITE_P(
    QtUi, MessageBoxMapping,
    ::testing::Values(
        BoxCase{"InformationOk", mb::Information, QMessageBox::Information, kOk, 0, answer::Ok},
        BoxCase{"CriticalOk", mb::Critical, QMessageBox::Critical, kOk, 0, answer::Ok},
        BoxCase{"ExclamationOkEscape", mb::Exclamation, QMessageBox::Warning, kOk, -1, answer::Ok},
        BoxCase{"QuestionOkCancelOk", mb::Question + mb::OkCancel, QMessageBox::Question, kOkCancel, 0, answer::Ok},
        BoxCase{"QuestionOkCancelCancel", mb::Question + mb::OkCancel, QMessageBox::Question, kOkCancel, 1,
                answer::Cancel},
        BoxCase{"OkCancelEscapeIsCancel", mb::Exclamation + mb::OkCancel, QMessageBox::Warning, kOkCancel, -1,
                answer::Cancel},
        BoxCase{"QuestionYes", mb::Question + mb::YesNo, QMessageBox::Question, kYesNo, 0, answer::Yes},
        BoxCase{"QuestionNo", mb::Question + mb::YesNo, QMessageBox::Question, kYesNo, 1, answer::No},
        BoxCase{"YesNoEscapeIsNo", mb::Information + mb::YesNo, QMessageBox::Information, kYesNo, -1, answer::No},
        BoxCase{"NoIcon", mb::OkOnly, QMessageBox::NoIcon, kOk, 0, answer::Ok}),
    [](const auto& info) { return std::string(info.param.name); });

// The first box is given no title and falls back to the application's display name; the second
// shows the title it is given.
TEST(QtUiMessageBox, EmptyTitleIsTheApplicationName) {
    QtUi ui;
    QString title;
    testing::whenModal([&](QWidget* modal) {
        title = modal->windowTitle();
        modal->close();
    });
    ui.msgBox(QStringLiteral("x"), mb::Information);
    EXPECT_EQ(title, QGuiApplication::applicationDisplayName());
    testing::whenModal([&](QWidget* modal) {
        title = modal->windowTitle();
        modal->close();
    });
    EXPECT_EQ(ui.msgBox(QStringLiteral("x"), mb::Information, QStringLiteral("提示")), answer::Ok)
        << "the close box of an OK box answers OK";
    EXPECT_EQ(title, QStringLiteral("提示"));
}

// buildMessageBox only builds the box, so it can be inspected without a modal loop. There is no
// parent to delete it, hence the unique_ptr.
TEST(QtUiMessageBox, TextIsPlainAndDefaultIsTheFirstButton) {
    std::unique_ptr<QMessageBox> box(
        QtUi::buildMessageBox(QStringLiteral("<b>粗</b>"), mb::Question + mb::YesNo, {}, nullptr));
    // With Qt's automatic format the tags in this text would be taken as markup and vanish; plain
    // text shows them as written.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("是(&Y)"));
    // The same code plus 256 moves the default from the first button to the second, here from Yes
    // to No.
    std::unique_ptr<QMessageBox> second(
        QtUi::buildMessageBox(QStringLiteral("x"), mb::Question + mb::YesNo + 256, {}, nullptr));
    EXPECT_EQ(second->defaultButton()->text(), QStringLiteral("否(&N)"));
}

TEST(QtUiCursor, WaitCursorIsBalanced) {
    // An override cursor left over from elsewhere would make the null checks below meaningless, so
    // the test stops here if there is one.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        QtUi ui;
        ui.setWaitCursor(true);
        ui.setWaitCursor(true);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // One release undoes both requests above: the seam does not count them and puts at most
        // one cursor on Qt's stack.
        ui.setWaitCursor(false);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ui.setWaitCursor(false);  // nothing to restore: others' override cursors stay
        // Left on deliberately, so that the destructor at the end of this block has a cursor to
        // give back.
        ui.setWaitCursor(true);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "released with the seam";
}

TEST(QtUiCursor, MessageBoxShowsTheArrowUnderTheWaitCursor) {
    QtUi ui;
    ui.setWaitCursor(true);
    // Starts as the wait cursor so that the arrow check fails if the callback never runs.
    Qt::CursorShape during = Qt::WaitCursor;
    testing::whenModal([&](QWidget* modal) {
        during = QApplication::overrideCursor()->shape();
        modal->close();
    });
    ui.msgBox(QStringLiteral("x"), mb::Information);
    EXPECT_EQ(during, Qt::ArrowCursor);
    // The arrow was only laid over the wait cursor, so the wait cursor is in force again once the
    // box has closed.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.setWaitCursor(false);
}

TEST(QtUiMisc, TodayAndTab) {
    QtUi ui;
    EXPECT_EQ(ui.today(), QDate::currentDate());
    QWidget window;
    // Qt chains focus in the order the children are created, so `second` follows `first` without
    // setTabOrder.
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    // A widget reports hasFocus() only inside the active window, so the focus checks have to wait
    // for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    ui.sendTab(first);
    EXPECT_TRUE(second->hasFocus());
}

// Two outcomes are told apart: a dialog the user closes throws Cancelled, and a printer that has
// no dialog throws Error.
TEST(QtUiPrinterSetup, RunsThePrintersOwnDialog) {
    QtUi ui;
    output::QtPrinter printer;
    QWidget owner;
    QWidget* shownParent = nullptr;
    testing::whenModal([&](QWidget* modal) {
        shownParent = modal->parentWidget();
        modal->close();
    });
    EXPECT_THROW(ui.showPrinterSetup(*output::DeviceSlot::over(printer), &owner), platform::Cancelled);
    EXPECT_EQ(shownParent, &owner);
    testing::RecordingPrinter noDialog;
    EXPECT_THROW(ui.showPrinterSetup(*output::DeviceSlot::over(noDialog), nullptr), platform::Error);
}

// ---- font chooser

struct FontRun {
    // Read before `edit` runs, so it shows what the chooser opened with and not what the test
    // changed.
    QFont preset;
    bool effectsVisible = true;
    bool scalableOnly = false;
};

// Opens the chooser, lets `edit` change the dialog's font, then accepts (or cancels).
session::FontChoice chooseWith(QtUi& ui, const session::FontChoice& preset, int flags,
                                std::function<void(QFontDialog&)> edit, FontRun& seen, bool accept = true) {
    // `edit` is copied and the rest captured by reference; those references hold because the
    // callback runs while chooseFont below is still blocking.
    testing::whenModal([&, edit](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        seen.preset = dialog->currentFont();
        seen.scalableOnly = dialog->testOption(QFontDialog::ScalableFonts);
        seen.effectsVisible = false;
        // One visible check box is enough. isVisibleTo also reports false when only a parent, such
        // as the group around the box, is hidden.
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) seen.effectsVisible |= box->isVisibleTo(dialog);
        if (edit) edit(*dialog);
        if (accept) {
            dialog->accept();
        } else {
            // Rejecting makes chooseFont throw, so chooseWith then returns nothing and the
            // exception reaches the test.
            dialog->reject();
        }
    });
    return ui.chooseFont(preset, flags, nullptr);
}

// A family with a bold face, so that bold survives the dialog's style list.
const QString kFamily = QStringLiteral("DejaVu Sans");

TEST(QtUiFontChooser, TitleChooserTakesNameSizeBoldUnderline) {
    QtUi ui;
    FontRun seen;
    // Name, size and bold all differ from the preset, so a result that merely echoed the preset
    // would fail.
    const auto got = chooseWith(ui, {kFamily, 12, true, true}, 258, [](QFontDialog& d) {
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPointSize(14);
        f.setBold(false);
        f.setUnderline(true);
        d.setCurrentFont(f);
    }, seen);
    EXPECT_EQ(seen.preset.family(), kFamily);
    EXPECT_EQ(seen.preset.pointSize(), 12);
    EXPECT_TRUE(seen.preset.bold());
    EXPECT_TRUE(seen.preset.underline());
    EXPECT_TRUE(seen.scalableOnly) << "printer fonts: scalable families only";
    EXPECT_TRUE(seen.effectsVisible);
    EXPECT_EQ(got.name, QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(got.size, 14);
    EXPECT_FALSE(got.bold);
    EXPECT_TRUE(got.underline);
}

// Underline is asked for twice, in the preset and inside the dialog, and dropped both times, while
// bold passes through. The flags are 256 less than in the test above, where the effects are
// visible.
TEST(QtUiFontChooser, WithoutEffectsNoUnderline) {
    QtUi ui;
    FontRun seen;
    const auto got = chooseWith(ui, {kFamily, 9, true, true}, 2, [](QFontDialog& d) {
        QFont f = d.currentFont();
        f.setUnderline(true);
        d.setCurrentFont(f);
    }, seen);
    EXPECT_FALSE(seen.effectsVisible) << "the effects group is hidden";
    EXPECT_FALSE(seen.preset.underline());
    EXPECT_TRUE(seen.preset.bold());
    EXPECT_FALSE(got.underline);
    EXPECT_TRUE(got.bold);
}

// Qt's Chinese translation names styles differently from the font database; a bold preset must
// still open as bold and come back bold.
TEST(QtUiFontChooser, BoldSurvivesQtsChineseTranslation) {
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "qt6-translations-l10n is not installed";
    // Installed before the chooser is built, as its texts are translated on creation, and removed
    // after it so that later tests see untranslated dialogs.
    QCoreApplication::installTranslator(&chinese);
    QtUi ui;
    FontRun seen;
    // The empty edit leaves the dialog untouched, so a bold result can only come from the preset.
    const auto got = chooseWith(ui, {kFamily, 12, true, false}, 258, {}, seen);
    QCoreApplication::removeTranslator(&chinese);
    EXPECT_TRUE(seen.preset.bold());
    EXPECT_TRUE(got.bold);
    EXPECT_EQ(got.name, kFamily);
}

// Bold is lost on the way in from the preset and again on the way out after the edit, but the
// family is still taken.
TEST(QtUiFontChooser, WithoutStyleSelectionTheStyleIsNormal) {
    QtUi ui;
    FontRun seen;
    const auto got = chooseWith(ui, {kFamily, 10, true, false}, 0x100002, [](QFontDialog& d) {
        QFont f = d.currentFont();
        f.setBold(true);
        f.setItalic(true);
        d.setCurrentFont(f);
    }, seen);
    EXPECT_FALSE(seen.preset.bold());
    EXPECT_FALSE(got.bold);
    EXPECT_FALSE(got.underline);
    EXPECT_EQ(got.name, kFamily);
}

TEST(QtUiFontChooser, CancelThrowsCancelled) {
    QtUi ui;
    FontRun seen;
    EXPECT_THROW(chooseWith(ui, {kFamily, 10, false, false}, 2, nullptr, seen, false), platform::Cancelled);
}

}  // namespace
}  // namespace velmora
