#pragma once
// The print settings step answered without the dialog: the range, the pause between pages and
// the copies, taken and checked as 打印设置 takes them when 确 定 is pressed.
#include <Velmora/velmora_session_export.h>

#include <Velmora/core/print_state.h>
#include <Velmora/platform/error.h>

#include <optional>

namespace velmora::session {
class Ui;
}  // namespace velmora::session

namespace velmora::session {

struct SettingsAnswers {
    std::optional<int> fromPage;  // with toPage: the 页数 range; none: 全部
    std::optional<int> toPage;
    bool pause = false;           // 页间暂停, when the paper allows it (not on fanfold paper)
    int copies = 1;
};

// Applies the answers as the dialog would: a refused input beeps and shows the dialog's message
// through `ui` and leaves intSetupOK 0; an accepted one writes the range, mode and copies and sets
// intSetupOK. Returns whether the settings were accepted; a refusal is also put in `refusal`
// when one is given.
VELMORA_SESSION_EXPORT bool answerSettings(core::打印专用& state, Ui& ui, const SettingsAnswers& answers,
                                           std::optional<platform::Error>* refusal = nullptr);

}  // namespace velmora::session
