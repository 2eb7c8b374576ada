#include "session/print_request.h"

#include "core/page_layout.h"
#include "core/print_state.h"
#include "output/printer.h"
#include "platform/error.h"
#include "session/print_target.h"
#include "session/ui.h"

namespace velmora::printing {

bool refusePaperTooSmall(std::int32_t lonRows1, std::int32_t lonRowsN, int style, platform::Ui& ui) {
    // The layout refused the paper when no row fits the first page; the single-title style also
    // divides by the rows of the later pages.
    const bool tooSmall = lonRows1 < 1 || (style == preview::kSingleTitle && lonRowsN < 1);
    if (tooSmall)
        ui.msgBox(QString::fromUtf8(preview::kPaperTooSmall), platform::mb::OkOnly + platform::mb::Exclamation);
    return tooSmall;
}

bool refusePaperTooSmall(std::int32_t lonRows1, std::int32_t lonRowsN, int style) {
    return refusePaperTooSmall(lonRows1, lonRowsN, style, platform::ui());
}

void freshPrintSettings(打印专用& state) {
    platform::printer().killDoc();
    state.intCopies = 1;
    state.intToPage = state.intPages;
    state.intFromPage = 1;
    state.intPrnMode = 0;
}

PrintResult runPrintRequest(const PrintJobInput& input, 打印专用& state, platform::Ui& ui,
                            const SettingsStep& settings, QWidget* parent) {
    if (refusePaperTooSmall(input.layout.lonRows1, input.layout.lonRowsN, input.style, ui))
        return {PrintOutcome::RefusedPaperTooSmall, QString::fromUtf8(preview::kPaperTooSmall), 0};
    freshPrintSettings(state);
    if (settings) settings();
    if (!isTrue(state.intSetupOK)) return {PrintOutcome::NotConfirmed, {}, 0};
    try {
        ensurePrintTarget(platform::printer(), ui, systemDefaultQueue(), suggestedPdfPath(state.strTitle), parent);
    } catch (const platform::Cancelled&) {
        return {PrintOutcome::NotConfirmed, {}, 0};
    } catch (const std::exception&) {
        const QString text = noPrinterMessage();
        ui.msgBox(text, platform::mb::OkOnly + platform::mb::Exclamation);
        return {PrintOutcome::Failed, text, 0};
    }
    return printTable(input, state, platform::printer(), ui);
}

}  // namespace velmora::printing
