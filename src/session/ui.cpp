/*
 * Keeps the process-wide seam, its factory and the focus mover in three slots that ui() and the
 * setters share, the factory being asked only while the seam slot is empty.
 */
#include <Velmora/session/ui.h>

#include <Velmora/platform/error.h>
#include <Velmora/session/batch_ui.h>

namespace velmora::session {

namespace {
// A function-local static is built on first call, so a registration made during static
// initialisation finds its slot ready.
std::unique_ptr<Ui>& uiSlot() {
    static std::unique_ptr<Ui> u;
    return u;
}
UiFactory& factorySlot() {
    static UiFactory f;
    return f;
}
FocusMover& focusMoverSlot() {
    static FocusMover m;
    return m;
}
}  // namespace

Ui::~Ui() = default;

void Ui::sendTab(QWidget* from) {
    if (const auto& move = focusMoverSlot()) move(from);
}

QString Ui::choosePdfFile(const QString&, QWidget*) {
    throw platform::Error(platform::ErrorCode::PdfChooserNeedsPerson, {});
}

Ui& ui() {
    if (!uiSlot()) {
        if (const auto& make = factorySlot()) uiSlot() = make();
        // Also covers a factory that returned null, so the dereference below has an object.
        if (!uiSlot()) uiSlot() = std::make_unique<BatchUi>();
    }
    return *uiSlot();
}

std::unique_ptr<Ui> setUi(std::unique_ptr<Ui> replacement) {
    auto previous = std::move(uiSlot());
    uiSlot() = std::move(replacement);
    return previous;
}

UiFactory setDefaultUi(UiFactory factory) {
    UiFactory previous = std::move(factorySlot());
    factorySlot() = std::move(factory);
    return previous;
}

FocusMover setFocusMover(FocusMover mover) {
    FocusMover previous = std::move(focusMoverSlot());
    focusMoverSlot() = std::move(mover);
    return previous;
}

}  // namespace velmora::session
