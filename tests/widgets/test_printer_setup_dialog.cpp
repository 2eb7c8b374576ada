// The printer setup dialog over the real printer: it opens on the printer's setup, a cancel
// changes nothing, an accepted choice reaches the printer.
#include <Velmora/output/device_slot.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/platform/error.h>
#include <Velmora/widgets/printer_setup_dialog.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPageSize>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmora::platform; using namespace velmora::output; using namespace velmora::widgets;

namespace {

// Plays the user of a modal dialog from a zero-delay timer, then compares the printer with the
// values set on it beforehand. The timer has to be queued before runPrinterSetupDialog, which
// blocks until the dialog closes, so that it fires inside the dialog's own event loop. The
// parameterised test takes a shorter path: it builds the dialog, reads choice() without showing it
// and applies the result. Paper sizes are in twips, 1440 to the inch, and are compared exactly.
TEST(QtPrinterSetup, CancelledDialogIsReportedAsCancelled) {
    QtPrinter printer;
    printer.setPageWidth(21000);
    printer.setPageHeight(16032);
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    EXPECT_THROW(runPrinterSetupDialog(*DeviceSlot::over(printer), nullptr), Cancelled);
    EXPECT_EQ(printer.pageWidth(), 21000);
    EXPECT_EQ(printer.pageHeight(), 16032);
}

TEST(QtPrinterSetup, AcceptedDialogKeepsTheDevicesPaper) {
    QTemporaryDir dir;
    QtPrinter printer;
    printer.setPdfOutput(dir.filePath("setup.pdf"));
    printer.setPageWidth(12240);
    printer.setPageHeight(15840);
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->accept();
    });
    runPrinterSetupDialog(*DeviceSlot::over(printer), nullptr);
    EXPECT_EQ(printer.pageWidth(), 12240);
    EXPECT_EQ(printer.pageHeight(), 15840);
    EXPECT_TRUE(printer.outputDescription().startsWith("PDF file")) << printer.outputDescription().toStdString();
}

// The dialog chooses the printer and the paper and prints nothing: its confirm button, the one
// that accepts the choice, says 确定, and no button of the shown dialog says 打印.
TEST(QtPrinterSetup, ConfirmButtonSaysOkAndAcceptsTheChoice) {
    QTemporaryDir dir;
    QtPrinter printer;
    printer.setPdfOutput(dir.filePath("confirm.pdf"));
    printer.setPageWidth(12240);
    printer.setPageHeight(15840);
    QString confirmText;
    QStringList shownTexts;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible()) shownTexts << button->text();
        // Looks among the dialog's direct children, so a button box nested inside an embedded
        // widget is not mistaken for the dialog's own.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        QPushButton* confirm = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        // Without an OK button the dialog still has to be closed, or the test would hang.
        // Rejecting it makes the call below throw, which the assertion there reports.
        if (!confirm) return qobject_cast<QDialog*>(dialog)->reject();
        confirmText = confirm->text();
        confirm->click();
    });
    ASSERT_NO_THROW(runPrinterSetupDialog(*DeviceSlot::over(printer), nullptr)) << "the confirm button did not accept";
    EXPECT_EQ(confirmText.toStdString(), "确定");
    for (const QString& text : shownTexts) {
        EXPECT_FALSE(text.contains(QStringLiteral("打印")) || text.contains(QStringLiteral("Print")))
            << text.toStdString();
    }
    EXPECT_EQ(printer.pageWidth(), 12240);
}

// The dialog's own printer starts as the printer's setup, so an untouched dialog gives it back.
struct SetupCase {
    // Becomes the test name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    std::int32_t w, h;
};

class PrinterSetupRoundTrip : public ::testing::TestWithParam<SetupCase> {};

TEST_P(PrinterSetupRoundTrip, UntouchedDialogGivesTheSetupBack) {
    const SetupCase& c = GetParam();
    QTemporaryDir dir;
    QtPrinter printer;
    printer.setPdfOutput(dir.filePath("round.pdf"));
    printer.setPageWidth(c.w);
    printer.setPageHeight(c.h);
    const PrinterSetupDialog dialog(printer);
    const PrinterSetup chosen = dialog.choice();
    EXPECT_EQ(chosen.pdfPath, dir.filePath("round.pdf"));
    EXPECT_TRUE(chosen.queue.isEmpty());
    // isEquivalentTo compares the dimensions and ignores the name of the page size, so a custom
    // size can match too.
    EXPECT_TRUE(chosen.layout.pageSize().isEquivalentTo(printer.setup().layout.pageSize()));
    // The sizes must survive to the twip: 16032 twips are 801.6 points, so a trip through whole
    // points would return 16020 or 16040.
    printer.applySetup(chosen);
    EXPECT_EQ(printer.pageWidth(), c.w);
    EXPECT_EQ(printer.pageHeight(), c.h);
}

// Landscape is A4 with its sides swapped, and Continuous is also wider than high. Both catch a
// layout that turns the paper upright on the way through.
INSTANTIATE_TEST_SUITE_P(Papers, PrinterSetupRoundTrip,
                         ::testing::Values(SetupCase{"A4", 11906, 16838}, SetupCase{"Letter", 12240, 15840},
                                           SetupCase{"Continuous", 21000, 16032}, SetupCase{"Landscape", 16838, 11906}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
