/*
 * Turns given answers into the field texts and option numbers that core::checkSettings reads, and
 * lets its verdict decide. core::formLoadState supplies the starting options and tells which of
 * them may be changed. A refusal writes nothing in the state but intSetupOK.
 */
#include <Velmora/session/settings_answers.h>

#include <Velmora/core/print_settings_rules.h>
#include <Velmora/session/ui.h>

namespace velmora::session {

bool answerSettings(core::打印专用& state, Ui& ui, const SettingsAnswers& answers, std::optional<platform::Error>* refusal) {
    const core::SettingsLoadState loaded = core::formLoadState(state.intPages, state.bolFanfold);
    core::SettingsInput input;
    // The page fields hold "1" until a range is typed, as the dialog's fields do.
    input.fromText = QStringLiteral("1");
    input.toText = QStringLiteral("1");
    input.intRangeMode = loaded.intRangeMode;
    input.intPauseMode = loaded.intPauseMode;
    // A toPage without a fromPage is ignored, and so is the whole range when the option is
    // disabled. A fromPage of 3 alone gives the range "3" to "3".
    if (answers.fromPage && loaded.option1_1Enabled) {
        input.intRangeMode = 1;
        input.fromText = QString::number(*answers.fromPage);
        input.toText = QString::number(answers.toPage.value_or(*answers.fromPage));
    }
    if (answers.pause && loaded.frame2Enabled && loaded.option2_1Enabled) input.intPauseMode = 1;
    input.copiesText = QString::number(answers.copies);

    const core::SettingsVerdict verdict = core::checkSettings(input, state.intPages);
    if (!verdict.accepted) {
        ui.beep();
        ui.msgBox(verdict.message, mb::OkOnly + mb::Exclamation);
        state.intSetupOK = core::kFalse;
        if (refusal) refusal->emplace(verdict.refusal, verdict.refusalArgs);
        return false;
    }
    core::applySettings(state, verdict);
    return true;
}

}  // namespace velmora::session
