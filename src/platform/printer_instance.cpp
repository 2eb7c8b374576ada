// Temporary holders so the seams link before their Qt implementations land.
#include "platform/printer.h"
#include "platform/ui.h"

namespace velmora::platform {
namespace {
std::unique_ptr<Printer>& printerSlot() {
    static std::unique_ptr<Printer> p;
    return p;
}
std::unique_ptr<Ui>& uiSlot() {
    static std::unique_ptr<Ui> u;
    return u;
}
}  // namespace

Printer& printer() {
    if (!printerSlot()) throw std::logic_error("no printer installed");
    return *printerSlot();
}
std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> replacement) {
    auto previous = std::move(printerSlot());
    printerSlot() = std::move(replacement);
    return previous;
}
QStringList printerNames() { return {}; }

Ui& ui() {
    if (!uiSlot()) throw std::logic_error("no UI seam installed");
    return *uiSlot();
}
std::unique_ptr<Ui> setUi(std::unique_ptr<Ui> replacement) {
    auto previous = std::move(uiSlot());
    uiSlot() = std::move(replacement);
    return previous;
}
}  // namespace velmora::platform
