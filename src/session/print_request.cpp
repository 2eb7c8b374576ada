/*
 * Chains the steps of one print request: the row check, the reset of copies, range and mode, the
 * caller's settings step, the search for an output and the job itself. A step that ends the chain
 * early returns a PrintResult with both counts 0, since no document has been sent by then. The
 * settings step takes no arguments and returns nothing, so its answer is read back from the shared
 * state.
 */
#include <Velmora/session/print_request.h>

#include <Velmora/core/page_layout.h>
#include <Velmora/core/print_state.h>
#include <Velmora/output/printer.h>
#include <Velmora/platform/error.h>
#include <Velmora/session/print_target.h>
#include <Velmora/session/ui.h>

namespace velmora::session {

bool refusePaperTooSmall(std::int32_t lonRows1, std::int32_t lonRowsN, int style, Ui& ui) {
    // The layout refused the paper when no row fits the first page; the single-title style also
    // divides by the rows of the later pages.
    const bool tooSmall = lonRows1 < 1 || (style == core::kSingleTitle && lonRowsN < 1);
    // With lonRows1 20 and lonRowsN 0 the paper is refused in the single-title style but passes in
    // the others.
    if (tooSmall)
        ui.msgBox(QString::fromUtf8(core::kPaperTooSmall), mb::OkOnly + mb::Exclamation);
    return tooSmall;
}

void freshPrintSettings(core::打印专用& state, output::Printer& printer) {
    printer.killDoc();
    state.intCopies = 1;
    state.intToPage = state.intPages;
    state.intFromPage = 1;
    state.intPrnMode = 0;
}

PrintResult runPrintRequest(const PrintJobInput& input, const Context& context, const SettingsStep& settings,
                            QWidget* parent) {
    core::打印专用& state = context.state;
    Ui& ui = context.ui;
    if (refusePaperTooSmall(input.layout.lonRows1, input.layout.lonRowsN, input.style, ui))
        return {PrintOutcome::RefusedPaperTooSmall, QString::fromUtf8(core::kPaperTooSmall), 0, 0, {}, {}};
    freshPrintSettings(state, context.printer());
    if (settings) settings();
    // An empty settings step is skipped above, and the intSetupOK already in the state then
    // decides.
    if (!core::isTrue(state.intSetupOK)) return {PrintOutcome::NotConfirmed, {}, 0, 0, {}, {}};
    try {
        // The CUPS destinations are looked up only for a printer that has no output yet.
        const QString defaultQueue = context.printer().hasOutput() ? QString() : systemDefaultQueue();
        ensurePrintTarget(context.printer(), ui, defaultQueue, suggestedPdfPath(state.strTitle), parent);
    } catch (const platform::Cancelled&) {
        // Cancelling has its own handler, so it ends without the message box of the general
        // handler below.
        return {PrintOutcome::NotConfirmed, {}, 0, 0, {}, {}};
    } catch (const std::exception&) {
        const QString text = noPrinterMessage();
        ui.msgBox(text, mb::OkOnly + mb::Exclamation);
        const QString english = platform::errorText(platform::ErrorCode::NoPrinterAvailable, {}, platform::Language::English);
        return {PrintOutcome::Failed, text, 0, 0, english, english};
    }
    return printTable(input, state, context.printer(), ui);
}

}  // namespace velmora::session
