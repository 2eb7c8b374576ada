#include "widgets/print_command.h"

#include "core/print_state.h"
#include "session/ui.h"
#include "widgets/print_settings_dialog.h"

namespace velmora::printing {

namespace {
SettingsDialogRunner& runnerSlot() {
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
    freshPrintSettings(printState());
    runSettingsDialog(parent);
}

PrintResult cmd打印_Click(const PrintJobInput& input, QWidget* parent) {
    return runPrintRequest(input, printState(), platform::ui(), [parent] { runSettingsDialog(parent); }, parent);
}

}  // namespace velmora::printing
