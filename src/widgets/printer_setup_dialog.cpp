#include <Velmora/widgets/printer_setup_dialog.h>

#include <Velmora/platform/error.h>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>

namespace velmora::widgets {

namespace {

QPrinter::DuplexMode toQt(output::PrinterSetup::Duplex duplex) {
    switch (duplex) {
        case output::PrinterSetup::Duplex::LongSide:
            return QPrinter::DuplexLongSide;
        case output::PrinterSetup::Duplex::ShortSide:
            return QPrinter::DuplexShortSide;
        case output::PrinterSetup::Duplex::None:
            break;
    }
    return QPrinter::DuplexNone;
}

output::PrinterSetup::Duplex fromQt(QPrinter::DuplexMode duplex) {
    switch (duplex) {
        case QPrinter::DuplexLongSide:
            return output::PrinterSetup::Duplex::LongSide;
        case QPrinter::DuplexShortSide:
            return output::PrinterSetup::Duplex::ShortSide;
        default:
            return output::PrinterSetup::Duplex::None;
    }
}

std::unique_ptr<QPrinter> deviceFor(const output::PrinterSetup& setup) {
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!setup.queue.isEmpty()) {
        device->setPrinterName(setup.queue);
    } else {
        device->setOutputFormat(QPrinter::PdfFormat);
        if (!setup.pdfPath.isEmpty()) device->setOutputFileName(setup.pdfPath);
    }
    device->setPageLayout(setup.layout);
    device->setDuplex(toQt(setup.duplex));
    return device;
}

}  // namespace

detail::SetupDevice::SetupDevice(const output::QtPrinter& printer) : device(deviceFor(printer.setup())) {}
detail::SetupDevice::~SetupDevice() = default;

PrinterSetupDialog::PrinterSetupDialog(const output::QtPrinter& printer, QWidget* parent)
    : SetupDevice(printer), QPrintDialog(device.get(), parent) {
    setWindowTitle(QStringLiteral("打印设置"));
    setOptions(QAbstractPrintDialog::PrintToFile);
    // The dialog only chooses the printer and the paper; Qt's print dialog names its confirm
    // button 打印 as if it printed.
    if (auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly))
        if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok)) confirm->setText(QStringLiteral("确定"));
}

PrinterSetupDialog::~PrinterSetupDialog() = default;

output::PrinterSetup PrinterSetupDialog::choice() const {
    output::PrinterSetup chosen;
    if (device->outputFormat() == QPrinter::PdfFormat && !device->outputFileName().isEmpty())
        chosen.pdfPath = QFileInfo(device->outputFileName()).absoluteFilePath();
    else if (device->outputFormat() == QPrinter::NativeFormat && !device->printerName().isEmpty())
        chosen.queue = device->printerName();
    chosen.layout = device->pageLayout();
    chosen.duplex = fromQt(device->duplex());
    return chosen;
}

void runPrinterSetupDialog(output::QtPrinter& printer, QWidget* parent) {
    PrinterSetupDialog dialog(printer, parent);
    if (dialog.exec() != QDialog::Accepted) throw platform::Cancelled();
    printer.applySetup(dialog.choice());
}

}  // namespace velmora::widgets
