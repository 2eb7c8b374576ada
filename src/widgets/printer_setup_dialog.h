#pragma once
// Qt's print dialog as the printer setup dialog of the QtPrinter and the TextModePrinter: it opens
// on the printer's chosen queue or PDF file, paper and duplex, and hands the user's choice back to
// the printer. The dialog works on a QPrinter of its own, made from the printer's setup. Below
// the printer's name it has the check box "文本方式（针式打印机）": ticked for a queue, the table
// goes to that queue as printer text in the printer's own fonts (a dot-matrix printer's text
// mode), not as PDF. Beside it, for text mode, the printer's carriage ("托架": from the paper's
// width, 80 or 136 columns) and the character set of its Chinese font ("字库": GB2312 or GB18030).
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/output/device_slot.h>
#include <Velmora/output/qt_printer.h>

#include <QPrintDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QPrinter;

namespace velmora::widgets {

namespace detail {
// The dialog's QPrinter, made before and destroyed after the dialog that works on it.
struct SetupDevice {
    explicit SetupDevice(const output::PrinterSetup& setup);
    ~SetupDevice();
    std::unique_ptr<QPrinter> device;
};
}  // namespace detail

class VELMORA_WIDGETS_EXPORT PrinterSetupDialog : private detail::SetupDevice, public QPrintDialog {
public:
    explicit PrinterSetupDialog(const output::PrinterSetup& setup, QWidget* parent = nullptr);
    explicit PrinterSetupDialog(const output::QtPrinter& printer, QWidget* parent = nullptr);
    ~PrinterSetupDialog() override;

    // What the dialog holds now, in the form QtPrinter::applySetup takes; textMode only for a queue.
    output::PrinterSetup choice() const;
    // "文本方式（针式打印机）": enabled while a queue is chosen, not the PDF file.
    QCheckBox* textModeBox() const { return textMode_; }
    // "托架" and "字库": enabled while the text mode box is ticked and enabled.
    QComboBox* carriageBox() const { return carriage_; }
    QComboBox* charsetBox() const { return charset_; }

private:
    void addTextModeBox(const output::PrinterSetup& setup);

    QCheckBox* textMode_ = nullptr;
    QComboBox* carriage_ = nullptr;
    QComboBox* charset_ = nullptr;
};

// Shows the dialog modally on the setup of the device in the slot and gives the slot the choice
// (see session::applyPrinterSetup: switching text mode on or off replaces the device).
// Throws platform::Cancelled when the user cancels, the slot then unchanged;
// platform::Error for a device without a setup dialog.
VELMORA_WIDGETS_EXPORT void runPrinterSetupDialog(output::DeviceSlot& devices, QWidget* parent);

}  // namespace velmora::widgets
