// Temporary holder so the printer seam links before its Qt implementation lands.
#include "platform/printer.h"

namespace velmora::platform {
namespace {
std::unique_ptr<Printer>& printerSlot() {
    static std::unique_ptr<Printer> p;
    return p;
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

}  // namespace velmora::platform
