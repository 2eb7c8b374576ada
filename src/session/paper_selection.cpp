#include <Velmora/session/paper_selection.h>

#include <Velmora/core/numbers.h>
#include <Velmora/core/print_state.h>
#include <Velmora/platform/error.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/session/print_target.h>
#include <Velmora/session/ui.h>
#include <Velmora/platform/units.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>

namespace velmora::session {

namespace {
// Devices hold page sizes in their own units (points, dots), so a request comes back a few twips
// off (21000 x 16032 reads back as 20992 x 16024 on common drivers). Less than a millimetre is
// such rounding, not a refusal, and is not worth a message.
constexpr std::int32_t kRoundingTolerance = 57;

bool adjusted(std::int32_t asked, std::int32_t held) {
    return std::abs(std::int64_t(asked) - held) >= kRoundingTolerance;
}
}  // namespace

QString paperQuestion() {
    return QStringLiteral("是否为连续纸张（窄行、宽行齿孔打印纸）？") + QStringLiteral("\n\n") +
           QStringLiteral("建议: 打印2页以上(含2页)使用连续纸张。");
}

int askPaperKind(Ui& ui) { return ui.msgBox(paperQuestion(), mb::YesNo + mb::Question); }

QString millimetreText(double twips) {
    if (!std::isfinite(twips)) return QStringLiteral("0");
    const double mm = core::roundHalfEven(twips / platform::kTwipsPerUserMillimetre);
    return QString::number(mm == 0 ? 0.0 : mm, 'f', 0);
}

QString millimetreText(const QString& twipsText) {
    bool ok = false;
    const double twips = twipsText.trimmed().toDouble(&ok);
    return millimetreText(ok ? twips : 0.0);
}

QString adjustedPaperMessage(std::int32_t askedW, std::int32_t askedH, std::int32_t heldW, std::int32_t heldH) {
    return QStringLiteral("打印机不支持所要求的连续纸张尺寸（%1 × %2 毫米），已调整为 %3 × %4 毫米。\n\n"
                          "预览和打印将按调整后的尺寸进行。")
        .arg(millimetreText(askedW), millimetreText(askedH), millimetreText(heldW), millimetreText(heldH));
}

bool choosePaperForWindow(const Context& context, QWidget* parent, const std::function<void()>& relayout) {
    core::打印专用& s = context.state;
    Ui& ui = context.ui;
    const core::Flag fanfoldBefore = s.bolFanfold;
    if (askPaperKind(ui) == answer::Yes) {
        output::Printer& p = context.printer();
        const std::int32_t askedW = s.lonLeft + kFanfoldWidth;
        try {
            p.setPageWidth(askedW);
            p.setPageHeight(kFanfoldHeight);
            const std::int32_t heldW = p.pageWidth();
            const std::int32_t heldH = p.pageHeight();
            s.lonPaperW = heldW;
            s.lonPaperH = heldH;
        } catch (const std::exception& e) {
            // A device that refuses the size outright keeps the paper it had.
            ui.msgBox(QStringLiteral("打印机不能设置连续纸张，纸张未改变。\n\n") + platform::userWords(e),
                      mb::OkOnly + mb::Exclamation);
            return false;
        }
        s.bolFanfold = core::kTrue;
        s.intPrnMode = 1;
        if (adjusted(askedW, s.lonPaperW) || adjusted(kFanfoldHeight, s.lonPaperH)) {
            ui.msgBox(adjustedPaperMessage(askedW, kFanfoldHeight, s.lonPaperW, s.lonPaperH), mb::OkOnly + mb::Information);
        }
        try {
            if (relayout) relayout();
        } catch (const std::exception&) {
            // The continuous paper is set; the layout reports its own failures in the window.
        }
        return true;
    }
    // A cancel of the dialog, or any failure from here to the end, leaves the paper kind as it was.
    try {
        const std::int32_t widthBefore = context.printer().pageWidth(), heightBefore = context.printer().pageHeight();
        s.bolFanfold = core::kFalse;
        ui.showPrinterSetup(*context.devices, parent);
        // The setup may have put another device in the slot (text mode on or off).
        output::Printer& p = context.printer();
        p.endDoc();
        const std::optional<output::PrinterSetup> chosen = printerSetupOf(p);
        if (fanfoldBefore == core::kTrue && chosen && chosen->textMode && !adjusted(widthBefore, p.pageWidth()) &&
            !adjusted(heightBefore, p.pageHeight())) {
            // Text mode with the paper left as it was: a choice of how to print, not of paper.
            // Fanfold stays fanfold, to the twip, with its pauses.
            p.setPageWidth(widthBefore);
            p.setPageHeight(heightBefore);
            s.bolFanfold = core::kTrue;
        } else {
            s.lonPaperW = p.pageWidth() + s.lonLeft;
            s.lonPaperH = p.pageHeight();
            s.intPrnMode = 0;
        }
    } catch (const platform::Cancelled&) {
        s.bolFanfold = fanfoldBefore;
        return false;
    } catch (const std::exception& e) {
        // Not the user's choice: say what failed, as the continuous paper's branch does.
        s.bolFanfold = fanfoldBefore;
        ui.msgBox(QStringLiteral("打印机设置失败，纸张未改变。\n\n") + platform::userWords(e), mb::OkOnly + mb::Exclamation);
        return false;
    }
    try {
        if (relayout) relayout();
        return true;
    } catch (const std::exception&) {
        // The layout reports its own failures in the window.
        s.bolFanfold = fanfoldBefore;
        return false;
    }
}

std::optional<PaperTwips> choosePaperForPage(const Context& context, QWidget* parent) {
    if (askPaperKind(context.ui) == answer::Yes) return PaperTwips{kFanfoldWidth, kFanfoldHeight};
    try {
        context.ui.showPrinterSetup(*context.devices, parent);
        return PaperTwips{context.printer().pageWidth(), context.printer().pageHeight()};
    } catch (const std::exception&) {
        // A cancel or a failure proposes nothing: the page's fields stay as they were.
        return std::nullopt;
    }
}

}  // namespace velmora::session
