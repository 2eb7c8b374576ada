// The printer setup dialog's 文本方式（针式打印机） box over a real queue of the private CUPS
// scheduler: it follows the choice of queue or PDF file, and ticking it for a queue makes a
// control print in text mode on that queue (and unticking it, PDF again).
#include <Velmora/output/device_slot.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/text_mode_printer.h>
#include <Velmora/widgets/printer_setup_dialog.h>
#include <Velmora/widgets/qt_ui.h>
#include <Velmora/widgets/velmora.h>

#include "support/cups_server.h"
#include "support/modal_driver.h"
#include "support/socket_printer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace velmora::testing {
namespace {

class TextModeSetup : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_CUPS(cups);
        addRawQueue(kQueue, printer.deviceUri());
        previous_ = output::setPrinter(std::make_unique<output::QtPrinter>());
    }
    // The scheduler serves the whole program: the other tests of it see no queue of ours.
    void TearDown() override {
        output::setPrinter(std::move(previous_));
        if (cups.running()) cups.removeQueue(kQueue);
    }

    // Picks `entry` in the dialog's printer list: the queue, or the PDF file when empty.
    static void choose(QDialog& dialog, const QString& entry) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        const int index = entry.isEmpty() ? printers->count() - 1 : printers->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        printers->setCurrentIndex(index);
    }

    static inline const QString kQueue = QStringLiteral("velmora_setup_dot_matrix");
    CupsServer& cups = CupsServer::instance();
    SocketPrinter printer;
    std::unique_ptr<output::Printer> previous_;
};

TEST_F(TextModeSetup, BoxIsOfferedForAQueueOnly) {
    output::PrinterSetup setup;
    setup.queue = kQueue;
    setup.textMode = true;
    setup.layout = output::QtPrinter().setup().layout;
    widgets::PrinterSetupDialog dialog(setup);
    dialog.show();  // the dialog lists the PDF file only once shown
    QCheckBox* box = dialog.textModeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("文本方式（针式打印机）"));
    EXPECT_TRUE(box->isChecked());
    choose(dialog, kQueue);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(dialog.choice().textMode);
    EXPECT_EQ(dialog.choice().queue, kQueue);
    choose(dialog, QString());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(dialog.choice().textMode) << "a PDF file is never text mode";
    choose(dialog, kQueue);
    box->setChecked(false);
    EXPECT_FALSE(dialog.choice().textMode);
}

// The carriage and the character set beside the box: opened on the printer's, enabled while text
// mode is ticked, and handed on in the choice to the text-mode printer.
TEST_F(TextModeSetup, CarriageAndCharsetGoWithTextMode) {
    output::TextModePrinter text;
    text.setCarriage(output::TextModePrinter::kWideCarriage);
    text.setCharset(output::escp::Charset::Gb18030);
    output::PrinterSetup setup = text.setup();
    setup.queue = kQueue;
    widgets::PrinterSetupDialog dialog(setup);
    dialog.show();
    QComboBox* carriage = dialog.carriageBox();
    QComboBox* charset = dialog.charsetBox();
    ASSERT_NE(carriage, nullptr);
    ASSERT_NE(charset, nullptr);
    choose(dialog, kQueue);
    EXPECT_EQ(carriage->currentText(), QStringLiteral("136列（宽行）"));
    EXPECT_EQ(charset->currentText(), QStringLiteral("GB18030"));
    EXPECT_TRUE(carriage->isEnabled());
    dialog.textModeBox()->setChecked(false);
    EXPECT_FALSE(carriage->isEnabled());
    EXPECT_FALSE(charset->isEnabled());
    dialog.textModeBox()->setChecked(true);
    carriage->setCurrentIndex(carriage->findText(QStringLiteral("80列（窄行）")));
    charset->setCurrentIndex(charset->findText(QStringLiteral("GB2312")));
    text.applySetup(dialog.choice());
    EXPECT_EQ(text.carriageSetting(), output::TextModePrinter::kNarrowCarriage);
    EXPECT_EQ(text.carriage(), 80);
    EXPECT_EQ(text.charset(), output::escp::Charset::Gb2312);
    carriage->setCurrentIndex(carriage->findText(QStringLiteral("按纸宽")));
    text.applySetup(dialog.choice());
    EXPECT_EQ(text.carriageSetting(), output::TextModePrinter::kCarriageFromPaper);
}

// 纸 张 → No → the dialog on a control's printer: the queue with the box ticked makes the control
// print in text mode (the queue receives the printer's own commands), with the paper it had; the
// same dialog with the box cleared makes it print PDF to the queue again, the paper kept.
TEST_F(TextModeSetup, TickingTheBoxMakesTheControlPrintInTextMode) {
    widgets::Velmora control;
    control.printer().setPageWidth(21000);
    control.printer().setPageHeight(16032);
    widgets::QtUi ui;
    const auto answer = [](bool textMode) {
        return [textMode](QWidget* modal) {
            auto* dialog = dynamic_cast<widgets::PrinterSetupDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            choose(*dialog, kQueue);
            dialog->textModeBox()->setChecked(textMode);
            dialog->accept();
        };
    };
    const auto printOnePage = [&control] {
        output::Printer& device = control.printer();
        device.print(QStringLiteral("田"));
        device.endDoc();
    };

    whenModal(answer(true));
    ui.showPrinterSetup(*control.context().devices, nullptr);
    output::Printer& text = control.printer();
    EXPECT_TRUE(text.setup().textMode);
    EXPECT_TRUE(text.capabilities().printerFonts) << "the control now prints in the printer's fonts";
    EXPECT_EQ(text.outputDescription(), QStringLiteral("CUPS queue %1 (text mode)").arg(kQueue));
    EXPECT_EQ(text.textWidth(QStringLiteral("田")), 192) << "measured as the dot-matrix printer prints";
    const std::int32_t width = text.pageWidth(), height = text.pageHeight();
    printOnePage();
    ASSERT_TRUE(printer.waitForJobs(1));
    EXPECT_TRUE(printer.jobs()[0].startsWith("\x1B@")) << "a job of printer commands";

    whenModal(answer(false));
    ui.showPrinterSetup(*control.context().devices, nullptr);
    output::Printer& page = control.printer();
    EXPECT_FALSE(page.setup().textMode);
    EXPECT_TRUE(page.capabilities().pdfFile);
    EXPECT_EQ(page.setup().queue, kQueue);
    EXPECT_EQ(page.pageWidth(), width);
    EXPECT_EQ(page.pageHeight(), height);
    printOnePage();
    ASSERT_TRUE(printer.waitForJobs(2));
    EXPECT_TRUE(printer.jobs()[1].startsWith("%PDF")) << "a PDF job to the system printer";
}

// With a queue to choose from, a dialog opened on the PDF file chosen before opens on that file,
// box cleared and disabled: Qt's dialog points its printer at the first queue while it builds
// its list.
TEST_F(TextModeSetup, DialogOnAPdfFileStaysOnIt) {
    QTemporaryDir dir;
    output::QtPrinter printer;
    printer.setPdfOutput(dir.filePath("kept.pdf"));
    widgets::PrinterSetupDialog dialog(printer);
    EXPECT_EQ(dialog.choice().pdfPath, dir.filePath("kept.pdf"));
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.choice().pdfPath, dir.filePath("kept.pdf"));
    EXPECT_TRUE(dialog.choice().queue.isEmpty());
    EXPECT_FALSE(dialog.textModeBox()->isEnabled());
    EXPECT_FALSE(dialog.choice().textMode);
}

}  // namespace
}  // namespace velmora::testing
