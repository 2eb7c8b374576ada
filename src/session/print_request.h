#pragma once
// The print button without its dialog: fresh settings before the settings step, the refusal of a
// paper that holds no row, and, once the settings were confirmed, an output for the printer and
// the print job. The settings step itself is the caller's: the settings dialog in a window, the
// given answers in a batch run.
#include <Velmora/velmora_session_export.h>

#include <Velmora/session/context.h>
#include <Velmora/session/print_job.h>

#include <functional>

class QWidget;

namespace velmora::session {

// The refusal when the layout left no row per page (the paper did not fit): the layout's message
// "纸张设置太小，无法打印，请重设！" (exclamation icon, OK) through `ui`. Returns true when the
// print was refused.
VELMORA_SESSION_EXPORT bool refusePaperTooSmall(std::int32_t lonRows1, std::int32_t lonRowsN, int style, Ui& ui);

// Discards any open print document of the printer; intCopies 1, intToPage intPages, intFromPage 1,
// intPrnMode 0.
VELMORA_SESSION_EXPORT void freshPrintSettings(core::打印专用& state, output::Printer& printer);

// The settings step: on return intSetupOK says whether it was confirmed, and the state holds the
// copies, range and mode it set.
using SettingsStep = std::function<void()>;

// The whole print button: refused when no row fits a page; otherwise fresh settings, the settings
// step and, when it was confirmed, printTable on the context's printer once it has an output
// (ensurePrintTarget: the chosen printer, the default queue or a PDF file proposed from the
// title; cancelling the file chooser counts as not confirmed). `parent` is the window the file
// chooser belongs to, if any.
VELMORA_SESSION_EXPORT PrintResult runPrintRequest(const PrintJobInput& input, const Context& context,
                                                   const SettingsStep& settings, QWidget* parent = nullptr);

}  // namespace velmora::session
