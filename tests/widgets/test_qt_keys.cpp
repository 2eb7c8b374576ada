// Qt's keys as the windows' handlers take them: the key numbers of the KeyDown handlers and the
// character codes of the KeyPress handlers, from one table.
#include <Velmora/core/key_codes.h>
#include "support/test_context.h"
#include <Velmora/core/print_state.h>
#include <Velmora/widgets/print_settings_dialog.h>
#include <Velmora/widgets/qt_keys.h>
#include "support/fresh_print_state.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace velmora::widgets {
namespace {

struct KeyCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    int keyNumber;  // virtualKeyOf
    int character;  // characterCodeOf
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const KeyCase kKeys[] = {
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", core::kKeyBack, core::kKeyBack},
    {"Return", Qt::Key_Return, Qt::NoModifier, "\r", core::kKeyEnter, core::kKeyEnter},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", core::kKeyEnter, core::kKeyEnter},
    {"Digit", Qt::Key_7, Qt::NoModifier, "7", '7', '7'},
    {"KeypadDigit", Qt::Key_7, Qt::KeypadModifier, "7", '7', '7'},
    {"Letter", Qt::Key_A, Qt::NoModifier, "a", 'A', 'a'},
    {"Space", Qt::Key_Space, Qt::NoModifier, " ", ' ', ' '},
    {"ChineseCharacter", Qt::Key_unknown, Qt::NoModifier, "页", 0xFF, 0x9875},
    {"ShortcutKeepsItsMeaning", Qt::Key_V, Qt::ControlModifier, "\x16", 'V', -1},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, "", core::kKeyPageDown, -1},
    {"CtrlLeft", Qt::Key_Left, Qt::ControlModifier, "", core::kKeyLeft, -1},
    {"Home", Qt::Key_Home, Qt::NoModifier, "", core::kKeyHome, -1},
    // X servers and Wayland hand Delete over with the character DEL, which is no typed character.
    {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", 0xFF, -1},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 0xFF, -1},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", 0xFF, -1},
    {"F1", Qt::Key_F1, Qt::NoModifier, "", 0xFF, -1},
};

class QtKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(QtKeys, KeyNumberAndCharacter) {
    const KeyCase& c = GetParam();
    const QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, QString::fromUtf8(c.text));
    EXPECT_EQ(virtualKeyOf(c.qtKey), c.keyNumber);
    EXPECT_EQ(characterCodeOf(press), c.character);
}

INSTANTIATE_TEST_SUITE_P(Keys, QtKeys, ::testing::ValuesIn(kKeys), [](const auto& info) { return std::string(info.param.name); });

// Delete in a digits-only field of 打印设置 deletes, as it arrives from a real display.
TEST(QtKeysInAField, DeleteDeletesWithoutABeep) {
    testing::FreshPrintState fresh;
    testing::ScriptedUi ui;
    velmora::testing::printState().intPages = 5;
    velmora::testing::printState().bolFanfold = core::kTrue;
    PrintSettingsDialog dialog(velmora::testing::printState(), ui);
    dialog.show();
    QLineEdit* copies = dialog.Text1;
    copies->setFocus();
    copies->setText(QStringLiteral("12"));
    copies->setCursorPosition(0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(copies, &press);
    EXPECT_EQ(copies->text(), QStringLiteral("2"));
    EXPECT_EQ(ui.beeps, 0);
}

}  // namespace
}  // namespace velmora::widgets
