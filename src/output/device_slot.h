#pragma once
// The device a control prints on, replaceable. A control's session and preview window read the
// current device through the slot, so the printer setup dialog can switch between the page
// printer and a dot-matrix printer in text mode by putting the other device in the slot instead
// of one device pretending to be both. The paper and the font in force carry over to the new
// device; the output of the old one is completed as it goes.
#include <Velmora/velmora_output_export.h>

#include <Velmora/output/printer.h>

#include <memory>

namespace velmora::output {

class VELMORA_OUTPUT_EXPORT DeviceSlot {
public:
    explicit DeviceSlot(std::shared_ptr<Printer> device);
    // A slot over a device someone else owns and keeps alive as long as the slot holds it.
    static std::shared_ptr<DeviceSlot> over(Printer& device);

    Printer& current() const { return *device_; }
    const std::shared_ptr<Printer>& shared() const { return device_; }

    // Takes a setup dialog's choice: text mode for a queue puts a text-mode printer (makeDevice)
    // in the slot unless it holds one, a choice without text mode puts the page printer
    // (chooseDevice) back; then the device in the slot takes the choice. Throws platform::Error
    // for a choice the device cannot print, the slot then holding the device it had.
    void applySetup(const PrinterSetup& choice);

private:
    std::shared_ptr<Printer> device_;
};

}  // namespace velmora::output
