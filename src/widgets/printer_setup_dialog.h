#pragma once
// Qt's print dialog as the printer setup dialog of the QtPrinter: it opens on the printer's chosen
// queue or PDF file, paper and duplex, and hands the user's choice back to the printer. The dialog
// works on a QPrinter of its own, made from the printer's setup.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/output/qt_printer.h>

#include <QPrintDialog>

#include <memory>

class QPrinter;

namespace velmora::widgets {

namespace detail {
// The dialog's QPrinter, made before and destroyed after the dialog that works on it.
struct SetupDevice {
    explicit SetupDevice(const output::QtPrinter& printer);
    ~SetupDevice();
    std::unique_ptr<QPrinter> device;
};
}  // namespace detail

class VELMORA_WIDGETS_EXPORT PrinterSetupDialog : private detail::SetupDevice, public QPrintDialog {
public:
    explicit PrinterSetupDialog(const output::QtPrinter& printer, QWidget* parent = nullptr);
    ~PrinterSetupDialog() override;

    // What the dialog holds now, in the form QtPrinter::applySetup takes.
    output::PrinterSetup choice() const;
};

// Shows the dialog modally and applies the choice to `printer`. Throws platform::Cancelled when
// the user cancels; the printer is then unchanged.
VELMORA_WIDGETS_EXPORT void runPrinterSetupDialog(output::QtPrinter& printer, QWidget* parent);

}  // namespace velmora::widgets
