#pragma once
// Paper selection, the logic behind both cmd纸张 buttons: the preview window's "纸 张", which
// changes the printer, the print state and the layout at once, and the property page's "重设纸张",
// which only proposes a width and height for the page's fields.
#include <Velmora/velmora_session_export.h>

#include <Velmora/session/context.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace velmora::session {

// Continuous fanfold paper, twips (about 370 x 283 mm).
inline constexpr std::int32_t kFanfoldWidth = 21000;
inline constexpr std::int32_t kFanfoldHeight = 16032;

// Whether a page size read back from the printer is the continuous paper size. Drivers round the
// request down (to 20992 x 16024 on the impact printers of old); a device that keeps the request
// reads back 21000 x 16032 exactly. Both, and anything between, count.
constexpr bool holdsContinuousPaper(std::int32_t width, std::int32_t height) {
    return width >= kFanfoldWidth - 8 && width <= kFanfoldWidth && height >= kFanfoldHeight - 8 &&
           height <= kFanfoldHeight;
}

// "是否为连续纸张（窄行、宽行齿孔打印纸）？" + two line feeds + the advice.
VELMORA_SESSION_EXPORT QString paperQuestion();
// Asks the question (question icon, Yes/No) and returns the answer.
int askPaperKind(Ui& ui);

// Twips as whole millimetres, "####0" of twips / 56.7 (370 for 21000, 283 for 16032).
VELMORA_SESSION_EXPORT QString millimetreText(double twips);
// The same for a field's decimal text; text that is no number counts as 0.
VELMORA_SESSION_EXPORT QString millimetreText(const QString& twipsText);

// The window's "纸 张". Yes: continuous paper, the printer asked for lonLeft + 21000 x 16032 and
// the sizes it holds read back; a printer that adjusts the size by a millimetre or more gets a
// message saying so. No: the printer setup dialog; on confirmation bolFanfold false, any open
// document ended, lonPaperW = paper width + lonLeft, lonPaperH = paper height. Both end with
// `relayout` (the window's Form_Resize). A cancel or failure in the No branch, its re-layout
// included, restores bolFanfold and ends the handler; a failure of the printer other than the
// user's cancel also says what failed. Returns whether the paper was changed.
VELMORA_SESSION_EXPORT bool choosePaperForWindow(const Context& context, QWidget* parent,
                                                 const std::function<void()>& relayout);

// What the property page's "重设纸张" proposes: width and height in whole twips.
struct PaperTwips {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
// Yes: the continuous size. No: the printer setup dialog's paper; nullopt on cancel or failure.
VELMORA_SESSION_EXPORT std::optional<PaperTwips> choosePaperForPage(const Context& context, QWidget* parent);

// The message shown when the printer held another size than the continuous one asked for.
VELMORA_SESSION_EXPORT QString adjustedPaperMessage(std::int32_t askedW, std::int32_t askedH, std::int32_t heldW, std::int32_t heldH);

}  // namespace velmora::session
