// The slot a control prints through: the printer setup dialog's text-mode box replaces the device
// in it, the paper and the font carry over, and a choice no device can print leaves the slot as
// it was.
#include <Velmora/output/device_slot.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/platform/error.h>

#include <QPageSize>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// Starts from the device's own setup, so its page layout travels with the choice and only the
// output and the mode change.
output::PrinterSetup onQueue(const output::Printer& device, bool textMode) {
    output::PrinterSetup choice = device.setup();
    choice.queue = QStringLiteral("dot_matrix");
    choice.pdfPath.clear();
    choice.textMode = textMode;
    return choice;
}

TEST(DeviceSlot, TextModeReplacesThePagePrinterAndBackKeepingPaperAndFont) {
    output::DeviceSlot slot(std::make_shared<output::QtPrinter>());
    output::PrinterSetup choice = onQueue(slot.current(), true);
    // ExactMatch keeps Qt from snapping the size to a similar standard one. In twips it is 210 /
    // 25.4 * 1440 = 11906 by 7937, the figures checked after each switch.
    choice.layout.setPageSize(QPageSize(QSizeF(210, 140), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    // Set after `choice` was copied, so the size has to come from the old device when the slot
    // switches.
    slot.current().setFontSize(10);
    slot.applySetup(choice);
    EXPECT_TRUE(slot.current().capabilities().printerFonts);
    EXPECT_EQ(slot.current().outputDescription(), QStringLiteral("CUPS queue dot_matrix (text mode)"));
    // The ideograph takes two cells and the digit one, each 96 twips at 10 points: 288.
    EXPECT_EQ(slot.current().textWidth(QStringLiteral("田2")), 3 * 96);
    EXPECT_EQ(slot.current().pageWidth(), 11906);
    EXPECT_EQ(slot.current().pageHeight(), 7937);
    EXPECT_EQ(slot.current().fontSize(), 10);

    // Built from the text-mode device's setup, so the paper survives only if that device hands its
    // layout back.
    slot.applySetup(onQueue(slot.current(), false));
    EXPECT_FALSE(slot.current().capabilities().printerFonts);
    EXPECT_TRUE(slot.current().capabilities().pdfFile);
    EXPECT_EQ(slot.current().outputDescription(), QStringLiteral("CUPS queue dot_matrix"));
    EXPECT_EQ(slot.current().pageWidth(), 11906);
    EXPECT_EQ(slot.current().pageHeight(), 7937);
    EXPECT_EQ(slot.current().fontSize(), 10);
    EXPECT_NE(slot.current().textWidth(QStringLiteral("田2")), 3 * 96);
}

TEST(DeviceSlot, AChoiceWithoutASwitchGoesToTheDeviceInTheSlot) {
    auto page = std::make_shared<output::QtPrinter>();
    output::DeviceSlot slot(page);
    slot.applySetup(onQueue(*page, false));
    // The same address means the printer was kept, not replaced by an equal one.
    EXPECT_EQ(&slot.current(), page.get());
    EXPECT_EQ(page->outputDescription(), QStringLiteral("CUPS queue dot_matrix"));
}

TEST(DeviceSlot, ARefusedChoiceLeavesTheDeviceItHad) {
    // Holding the printer here keeps it alive whatever the slot does, so the address compared at
    // the end cannot belong to a new device.
    auto page = std::make_shared<output::QtPrinter>();
    output::DeviceSlot slot(page);
    output::PrinterSetup choice = onQueue(*page, true);
    choice.carriage = 100;  // no printer has it
    EXPECT_THROW(slot.applySetup(choice), platform::Error);
    EXPECT_EQ(&slot.current(), page.get());
}

}  // namespace
}  // namespace velmora::testing
