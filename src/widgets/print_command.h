#pragma once
// The two print buttons of the preview window as functions the window calls with its inputs:
// cmd设置_Click (fresh settings, then the settings dialog) and cmd打印_Click (the dialog, then the
// print job when it was confirmed). What happens around the dialog is session/print_request.h.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/session/print_job.h>
#include <Velmora/session/print_request.h>

#include <functional>

class QWidget;

namespace velmora::widgets {

// Shows 打印设置 modally over `parent` and returns when it has closed; it sets intSetupOK and,
// when confirmed, the copies, range and mode. Replaceable so that a caller without a desktop
// (tests) can answer it.
using SettingsDialogRunner = std::function<void(QWidget* parent)>;
// Installs a runner; an empty one restores the real dialog. Returns the previous runner.
VELMORA_WIDGETS_EXPORT SettingsDialogRunner setSettingsDialogRunner(SettingsDialogRunner runner);

// Discards any open print document; intCopies 1, intToPage intPages, intFromPage 1, intPrnMode 0;
// shows the settings dialog modally.
VELMORA_WIDGETS_EXPORT void cmd设置_Click(QWidget* parent = nullptr);

// The print button: runPrintRequest with the settings dialog as its settings step.
VELMORA_WIDGETS_EXPORT session::PrintResult cmd打印_Click(const session::PrintJobInput& input, QWidget* parent = nullptr);

}  // namespace velmora::widgets
