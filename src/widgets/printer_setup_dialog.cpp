/*
 * Carries a PrinterSetup into a live QPrinter, lets the user edit it in Qt's print dialog, and
 * reads the result back as a new PrinterSetup. Queue or PDF file, paper and duplex travel through
 * the QPrinter; text mode, carriage and charset travel through three widgets added to Qt's dialog.
 * runPrinterSetupDialog drives the whole path: it takes the current device's setup, shows the
 * dialog, and applies the choice only after the user accepts. The added widgets depend on object
 * names inside Qt's dialog, so each lookup has a fallback.
 */
#include <Velmora/widgets/printer_setup_dialog.h>

#include <Velmora/platform/error.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/text_mode_printer.h>
#include <Velmora/session/print_target.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace velmora::widgets {

namespace {

QPrinter::DuplexMode toQt(output::PrinterSetup::Duplex duplex) {
    switch (duplex) {
        case output::PrinterSetup::Duplex::LongSide:
            return QPrinter::DuplexLongSide;
        case output::PrinterSetup::Duplex::ShortSide:
            return QPrinter::DuplexShortSide;
        case output::PrinterSetup::Duplex::None:
            // Leaves the switch for the final return, so a value outside the enum also becomes
            // DuplexNone.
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
        // Covers DuplexAuto as well as DuplexNone, because PrinterSetup has no automatic duplex.
        default:
            return output::PrinterSetup::Duplex::None;
    }
}

// A queue wins over a PDF path when the setup has both. With neither, the device is a PDF printer
// without a file name.
std::unique_ptr<QPrinter> deviceFor(const output::PrinterSetup& setup) {
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!setup.queue.isEmpty()) {
        device->setPrinterName(setup.queue);
    } else {
        device->setOutputFormat(QPrinter::PdfFormat);
        if (!setup.pdfPath.isEmpty()) device->setOutputFileName(setup.pdfPath);
    }
    // Layout and duplex come after the queue or format, since choosing those can switch the engine
    // inside QPrinter.
    device->setPageLayout(setup.layout);
    device->setDuplex(toQt(setup.duplex));
    return device;
}

}  // namespace

detail::SetupDevice::SetupDevice(const output::PrinterSetup& setup) : device(deviceFor(setup)) {}
// Defined where QPrinter is a complete type, which unique_ptr needs to delete it.
detail::SetupDevice::~SetupDevice() = default;

PrinterSetupDialog::PrinterSetupDialog(const output::PrinterSetup& setup, QWidget* parent)
    : SetupDevice(setup), QPrintDialog(device.get(), parent) {
    // Qt's dialog points its printer at the first queue while it builds its list, before the PDF
    // file is one of the choices: the file chosen before is given back, so the dialog opens on it.
    if (!setup.pdfPath.isEmpty()) {
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setOutputFileName(setup.pdfPath);
    }
    setWindowTitle(QStringLiteral("打印设置"));
    // setOptions replaces the whole set, so Qt's default page range and collate options go off,
    // while PrintToFile keeps the PDF file among the choices.
    setOptions(QAbstractPrintDialog::PrintToFile);
    // The dialog only chooses the printer and the paper; Qt's print dialog names its confirm
    // button 打印 as if it printed.
    if (auto* buttons = findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly))
        if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok)) confirm->setText(QStringLiteral("确定"));
    addTextModeBox(setup);
}

PrinterSetupDialog::PrinterSetupDialog(const output::QtPrinter& printer, QWidget* parent)
    : PrinterSetupDialog(printer.setup(), parent) {}

// The box goes under the printer's name in Qt's printer group; where that group is not found
// (another Qt), at the foot of the dialog. It is enabled while the dialog's file name field is
// not, that is while a queue and not the PDF file is chosen.
void PrinterSetupDialog::addTextModeBox(const output::PrinterSetup& setup) {
    textMode_ = new QCheckBox(QStringLiteral("文本方式（针式打印机）"), this);
    textMode_->setObjectName(QStringLiteral("textMode"));
    textMode_->setToolTip(QStringLiteral("把表格作为文字送往打印机，用打印机自带的字体打印（针式打印机的文本方式）"));
    textMode_->setChecked(setup.textMode);

    // One row widget holds all the added controls, so either layout below takes a single item. The
    // dialog is its parent from the start and owns it even if no layout takes it.
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(textMode_);
    carriage_ = new QComboBox(row);
    carriage_->setObjectName(QStringLiteral("carriage"));
    carriage_->setToolTip(QStringLiteral("针式打印机的托架宽度：每行在托架和纸张中较窄的一边截断"));
    carriage_->addItem(QStringLiteral("按纸宽"), output::TextModePrinter::kCarriageFromPaper);
    carriage_->addItem(QStringLiteral("80列（窄行）"), output::TextModePrinter::kNarrowCarriage);
    carriage_->addItem(QStringLiteral("136列（宽行）"), output::TextModePrinter::kWideCarriage);
    // findData gives -1 for a carriage that matches no entry; max turns that into 0, the paper's
    // width.
    carriage_->setCurrentIndex(std::max(0, carriage_->findData(setup.carriage)));
    charset_ = new QComboBox(row);
    charset_->setObjectName(QStringLiteral("charset"));
    charset_->setToolTip(QStringLiteral("打印机汉字库的字符集：字库里没有的字打印为“〓”"));
    charset_->addItem(QStringLiteral("GB2312"), int(output::escp::Charset::Gb2312));
    charset_->addItem(QStringLiteral("GB18030"), int(output::escp::Charset::Gb18030));
    // The index relies on the order of the two addItem calls above; choice() reads the item data
    // instead.
    charset_->setCurrentIndex(setup.charset == output::escp::Charset::Gb18030 ? 1 : 0);
    auto* carriageLabel = new QLabel(QStringLiteral("托架："), row);
    carriageLabel->setBuddy(carriage_);
    auto* charsetLabel = new QLabel(QStringLiteral("字库："), row);
    charsetLabel->setBuddy(charset_);
    line->addSpacing(12);
    line->addWidget(carriageLabel);
    line->addWidget(carriage_);
    line->addWidget(charsetLabel);
    line->addWidget(charset_);
    line->addStretch(1);

    auto* group = findChild<QGroupBox*>(QStringLiteral("printerGroup"));
    auto* grid = group ? qobject_cast<QGridLayout*>(group->layout()) : nullptr;
    if (grid) {
        // rowCount() is the index of the first row after the existing ones, and the row spans all
        // columns.
        grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
    } else if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        // Inserts ahead of the last item: with three items the index is 2. An empty layout would
        // give -1, which max raises to 0.
        column->insertWidget(std::max(0, column->count() - 1), row);
    }
    // Disabling the two lists keeps their selection, so it is still there when text mode is ticked
    // again.
    const auto followBox = [this] {
        const bool on = textMode_->isEnabled() && textMode_->isChecked();
        carriage_->setEnabled(on);
        charset_->setEnabled(on);
    };
    connect(textMode_, &QCheckBox::toggled, this, followBox);
    auto* printers = findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = findChild<QLineEdit*>(QStringLiteral("filename"));
    // Without these two widgets the dialog cannot tell a queue from the PDF file, so the check box
    // stays enabled and choice() alone ties text mode to a queue.
    if (!printers || !fileName) {
        followBox();
        return;
    }
    const auto follow = [this, fileName, followBox] {
        // Must come before followBox, which reads this enabled state. Enabling or disabling a
        // check box emits no toggled signal, hence the explicit call.
        textMode_->setEnabled(!fileName->isEnabled());
        followBox();
    };
    // Slots run in connection order. Qt's dialog connected its own in its constructor, so the file
    // name field is already up to date when follow reads it.
    connect(printers, &QComboBox::currentIndexChanged, this, follow);
    follow();
}

PrinterSetupDialog::~PrinterSetupDialog() = default;

output::PrinterSetup PrinterSetupDialog::choice() const {
    output::PrinterSetup chosen;
    // At most one of pdfPath and queue is filled; a PDF device without a file name leaves both
    // empty. A relative name is resolved against the working directory: "a.pdf" in /tmp becomes
    // "/tmp/a.pdf".
    if (device->outputFormat() == QPrinter::PdfFormat && !device->outputFileName().isEmpty())
        chosen.pdfPath = QFileInfo(device->outputFileName()).absoluteFilePath();
    else if (device->outputFormat() == QPrinter::NativeFormat && !device->printerName().isEmpty())
        chosen.queue = device->printerName();
    chosen.layout = device->pageLayout();
    chosen.duplex = fromQt(device->duplex());
    // The queue is tested as well as the box, because the box can be enabled without a queue when
    // Qt's widgets were not found.
    chosen.textMode = !chosen.queue.isEmpty() && textMode_->isEnabled() && textMode_->isChecked();
    // Carriage and charset are returned even while their lists are disabled, so the settings
    // survive a choice without text mode.
    chosen.carriage = carriage_->currentData().toInt();
    chosen.charset = charset_->currentData().toInt() == int(output::escp::Charset::Gb18030) ? output::escp::Charset::Gb18030
                                                                                          : output::escp::Charset::Gb2312;
    return chosen;
}

void runPrinterSetupDialog(output::DeviceSlot& devices, QWidget* parent) {
    const std::optional<output::PrinterSetup> current = session::printerSetupOf(devices.current());
    if (!current) throw platform::Error(platform::ErrorCode::NoSetupDialog, {});
    PrinterSetupDialog dialog(*current, parent);
    if (dialog.exec() != QDialog::Accepted) throw platform::Cancelled();
    session::applyPrinterSetup(devices, dialog.choice());
}

}  // namespace velmora::widgets
