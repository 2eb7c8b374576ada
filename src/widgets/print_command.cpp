#include "widgets/print_command.h"

#include "core/print_state.h"
#include "platform/error.h"
#include "output/printer.h"
#include "session/ui.h"
#include "core/page_layout.h"
#include "widgets/preview_window.h"
#include "widgets/print_settings_dialog.h"
#include "session/print_target.h"

namespace velmora::printing {

namespace {
SettingsDialogRunner& runnerSlot() {
    static SettingsDialogRunner runner;
    return runner;
}

}  // namespace

SettingsDialogRunner setSettingsDialogRunner(SettingsDialogRunner runner) {
    SettingsDialogRunner previous = std::move(runnerSlot());
    runnerSlot() = std::move(runner);
    return previous;
}

bool refusePaperTooSmall(std::int32_t lonRows1, std::int32_t lonRowsN, int style) {
    // The layout refused the paper when no row fits the first page; the single-title style also
    // divides by the rows of the later pages.
    const bool tooSmall = lonRows1 < 1 || (style == preview::kSingleTitle && lonRowsN < 1);
    if (tooSmall)
        platform::ui().msgBox(QString::fromUtf8(preview::kPaperTooSmall),
                              platform::mb::OkOnly + platform::mb::Exclamation);
    return tooSmall;
}

void cmd设置_Click(QWidget* parent) {
    platform::printer().killDoc();
    打印专用& s = printState();
    s.intCopies = 1;
    s.intToPage = s.intPages;
    s.intFromPage = 1;
    s.intPrnMode = 0;
    if (const auto& runner = runnerSlot()) {
        runner(parent);
    } else {
        showPrintSettingsDialog(parent);
    }
}

PrintResult cmd打印_Click(const PrintJobInput& input, QWidget* parent) {
    if (refusePaperTooSmall(input.layout.lonRows1, input.layout.lonRowsN, input.style))
        return {PrintOutcome::RefusedPaperTooSmall, QString::fromUtf8(preview::kPaperTooSmall), 0};
    cmd设置_Click(parent);
    if (!isTrue(printState().intSetupOK)) return {PrintOutcome::NotConfirmed, {}, 0};
    try {
        ensurePrintTarget(platform::printer(), platform::ui(), systemDefaultQueue(),
                          suggestedPdfPath(printState().strTitle), parent);
    } catch (const platform::Cancelled&) {
        return {PrintOutcome::NotConfirmed, {}, 0};
    } catch (const std::exception&) {
        const QString text = noPrinterMessage();
        platform::ui().msgBox(text, platform::mb::OkOnly + platform::mb::Exclamation);
        return {PrintOutcome::Failed, text, 0};
    }
    return printTable(input, printState(), platform::printer(), platform::ui());
}

}  // namespace velmora::printing
