#pragma once
// The two print buttons of the preview window as functions the window calls with its inputs:
// cmd设置_Click (fresh settings, then the settings dialog) and cmd打印_Click (the dialog, then the
// print job when it was confirmed).
#include <Velmora/velmora_widgets_export.h>

#include "session/print_job.h"

#include <functional>

class QWidget;

namespace velmora::printing {

// Shows 打印设置 modally over `parent` and returns when it has closed; it sets intSetupOK and,
// when confirmed, the copies, range and mode. Replaceable so that a caller without a desktop
// (velmora-print, tests) can answer it.
using SettingsDialogRunner = std::function<void(QWidget* parent)>;
// Installs a runner; an empty one restores the real dialog. Returns the previous runner.
VELMORA_WIDGETS_EXPORT SettingsDialogRunner setSettingsDialogRunner(SettingsDialogRunner runner);

// The print button's refusal when the layout left no row per page (the paper did not fit): the
// layout's message "纸张设置太小，无法打印，请重设！" (exclamation icon, OK). Returns true when
// the print was refused.
bool refusePaperTooSmall(std::int32_t lonRows1, std::int32_t lonRowsN, int style);

// Discards any open print document; intCopies 1, intToPage intPages, intFromPage 1, intPrnMode 0;
// shows the settings dialog modally.
VELMORA_WIDGETS_EXPORT void cmd设置_Click(QWidget* parent = nullptr);

// The print button: refused when no row fits a page; otherwise cmd设置_Click and, when the dialog
// was confirmed, printTable on the process-wide printer once it has an output (ensurePrintTarget:
// the chosen printer, the default queue or a PDF file; cancelling the file chooser counts as not
// confirmed).
VELMORA_WIDGETS_EXPORT PrintResult cmd打印_Click(const PrintJobInput& input, QWidget* parent = nullptr);

}  // namespace velmora::printing
