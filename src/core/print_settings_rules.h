#pragma once
// The decisions of the print settings dialog 打印设置, outside the dialog: the state it loads
// with, the key and paste filters of its three fields, the rule of leaving the from-page field,
// and the checks of 确 定 with what it writes into the print state.
#include <Velmora/velmora_core_export.h>

#include <Velmora/core/print_state.h>
#include <Velmora/platform/error.h>

#include <QString>

#include <cstdint>

namespace velmora::core {

// The controls' state after Form_Load.
struct SettingsLoadState {
    int intRangeMode = 0;          // Option1(0) "全部" selected
    int intPauseMode = 0;          // 0: Option2(0) "连续打印" selected; 1: Option2(1) "页间暂停"
    bool frame2Enabled = true;     // 打印方式
    QString option1Caption;        // "全部" + intPages + "页"
    bool option1_1Enabled = true;  // 页数
    bool option2_1Enabled = true;  // 页间暂停
    bool pageFieldsEnabled = false;
    QString copiesText = QStringLiteral("1");
};
VELMORA_CORE_EXPORT SettingsLoadState formLoadState(std::int16_t intPages, Flag bolFanfold);

// What a key typed into one of the fields does (the key as its character code).
enum class KeyAction {
    Pass,     // Backspace and the digits
    Tab,      // Enter: swallowed, the focus moves on as with Tab
    Refuse,   // anything else: swallowed with a beep
};
VELMORA_CORE_EXPORT KeyAction filterKey(int keyAscii);

// A pasted or dropped text keeps only its digits.
VELMORA_CORE_EXPORT QString digitsOnly(const QString& text);

// Text2_LostFocus for the from-page field: the text the to-page field takes, or the to-page text
// unchanged. The to-page field takes the from-page text when it is empty or holds a smaller page
// number; an empty from-page field changes nothing.
VELMORA_CORE_EXPORT QString toPageAfterLeavingFrom(const QString& fromText, const QString& toText);

// The number a field holds: its leading digits, saturated far above any 16-bit value; -1 when
// it holds no digit.
std::int64_t fieldNumber(const QString& text);

enum class SettingsField { From, To, Copies };

struct SettingsInput {
    QString fromText;
    QString toText;
    QString copiesText;
    int intRangeMode = 0;
    int intPauseMode = 0;
};

// The outcome of 确 定: either the values to write, or the refusal with its code, its message (the
// code's Chinese words, as the dialog shows them) and the field that gets the focus.
struct SettingsVerdict {
    bool accepted = false;
    platform::ErrorCode refusal = platform::ErrorCode::Failure;
    QStringList refusalArgs;
    QString message;
    SettingsField focus = SettingsField::From;
    std::int16_t intFromPage = 0;
    std::int16_t intToPage = 0;
    std::int16_t intPrnMode = 0;
    std::int16_t intCopies = 0;
};

// The checks in order: the from page within 1..intPages, the to page within 1..intPages, the to
// page not before the from page; then the copies field within 0..32767. An empty field is refused
// before its range check.
VELMORA_CORE_EXPORT SettingsVerdict checkSettings(const SettingsInput& input, std::int16_t intPages);

// Writes an accepted verdict: intFromPage, intToPage, intPrnMode, intCopies, then intSetupOK -1.
VELMORA_CORE_EXPORT void applySettings(打印专用& state, const SettingsVerdict& verdict);

}  // namespace velmora::core
