/*
 * Runs both print buttons through one replaceable settings dialog: each reaches it by
 * runSettingsDialog, which looks for an installed runner at the moment of the call and otherwise
 * shows the real dialog.
 */
#include <Velmora/widgets/print_command.h>

#include <Velmora/core/print_state.h>
#include <Velmora/session/ui.h>
#include <Velmora/widgets/print_settings_dialog.h>

namespace velmora::widgets {

namespace {
SettingsDialogRunner& runnerSlot() {
    // Created on first use, so a runner can be installed even while other statics are still being
    // initialised.
    static SettingsDialogRunner runner;
    return runner;
}

void runSettingsDialog(QWidget* parent) {
    if (const auto& runner = runnerSlot()) {
        runner(parent);
    } else {
        showPrintSettingsDialog(parent);
    }
}

}  // namespace

SettingsDialogRunner setSettingsDialogRunner(SettingsDialogRunner runner) {
    SettingsDialogRunner previous = std::move(runnerSlot());
    runnerSlot() = std::move(runner);
    return previous;
}

void cmd设置_Click(QWidget* parent) {
    // Comes first, so that the dialog opens on fresh settings.
    session::freshPrintSettings(core::printState());
    runSettingsDialog(parent);
}

session::PrintResult cmd打印_Click(const session::PrintJobInput& input, QWidget* parent) {
    return session::runPrintRequest(input, core::printState(), session::ui(), [parent] { runSettingsDialog(parent); }, parent);
}

}  // namespace velmora::widgets
