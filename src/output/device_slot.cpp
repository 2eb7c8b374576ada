#include <Velmora/output/device_slot.h>

namespace velmora::output {

namespace {
bool wantsTextMode(const PrinterSetup& choice) { return choice.textMode && !choice.queue.isEmpty(); }

// The paper and the font of `from` on `to`. A paper `to` cannot hold leaves it on its own.
void carryOver(Printer& from, Printer& to) {
    try {
        to.setPageWidth(from.pageWidth());
        to.setPageHeight(from.pageHeight());
    } catch (const std::exception&) {
        // The new device keeps the paper it has; the chosen setup usually brings its own.
    }
    to.setFontName(from.fontName());
    to.setFontSize(from.fontSize());
    to.setFontBold(from.fontBold());
    to.setFontUnderline(from.fontUnderline());
}
}  // namespace

DeviceSlot::DeviceSlot(std::shared_ptr<Printer> device) : device_(std::move(device)) {}

std::shared_ptr<DeviceSlot> DeviceSlot::over(Printer& device) {
    return std::make_shared<DeviceSlot>(std::shared_ptr<Printer>(std::shared_ptr<Printer>(), &device));
}

void DeviceSlot::applySetup(const PrinterSetup& choice) {
    const bool textNow = device_->capabilities().printerFonts;
    if (wantsTextMode(choice) == textNow) return device_->applySetup(choice);
    std::shared_ptr<Printer> next =
        wantsTextMode(choice) ? std::shared_ptr<Printer>(makeDevice({true, choice.carriage, choice.charset}))
                              : chooseDevice({});
    carryOver(*device_, *next);
    next->applySetup(choice);
    device_->killDoc();
    device_->completeOutput();
    device_ = std::move(next);
}

}  // namespace velmora::output
