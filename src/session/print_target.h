#pragma once
// Where a print goes when the user presses "打 印": the printer chosen in the printer setup
// dialog (or by the host), else the system's default CUPS queue, else a PDF file the user names
// in the file chooser when the device writes PDF. The decision is made on the output::Printer
// interface only.
#include <Velmora/velmora_session_export.h>

#include <QString>

#include <optional>

class QWidget;

namespace velmora::output {
class DeviceSlot;
class Printer;
struct PrinterSetup;
}  // namespace velmora::output
namespace velmora::session {
class Ui;
}  // namespace velmora::session

namespace velmora::session {

enum class PrintTarget {
    Chosen,        // the printer already had an output: kept as it is
    DefaultQueue,  // the system's default queue was chosen now
    PdfFile,       // the user named a PDF file
};

// The refusal when there is neither a printer nor a file chooser (a seam without a person).
VELMORA_SESSION_EXPORT QString noPrinterMessage();
// The message when the named PDF file cannot be written; the chooser then opens again.
VELMORA_SESSION_EXPORT QString pdfNotWritableMessage(const QString& path);

// Gives `printer` an output unless it has one. `defaultQueue` is the system's default queue name
// (empty: none); a queue the printer refuses counts as none. The chooser proposes
// `suggestedPdf`. Throws platform::Cancelled when the user cancels the chooser, platform::Error
// when the seam has no chooser.
VELMORA_SESSION_EXPORT PrintTarget ensurePrintTarget(output::Printer& printer, Ui& ui, const QString& defaultQueue,
                              const QString& suggestedPdf, QWidget* parent = nullptr);

// The setup the printer setup dialog opens on: the device's own (Printer::setup()); nullopt for a
// device without a setup dialog.
VELMORA_SESSION_EXPORT std::optional<output::PrinterSetup> printerSetupOf(const output::Printer& printer);

// Gives the device in the slot a choice confirmed in the printer setup dialog
// (DeviceSlot::applySetup()): text mode for a queue puts a text-mode printer in the slot, a choice
// without text mode the page printer. Throws platform::Error for a device without a setup dialog
// or a choice the device cannot print.
VELMORA_SESSION_EXPORT void applyPrinterSetup(output::DeviceSlot& devices, const output::PrinterSetup& choice);

// The system's default CUPS destination now; empty when there is none.
VELMORA_SESSION_EXPORT QString systemDefaultQueue();
// "<home>/<title>.pdf", the title's characters that cannot stand in a file name replaced; "表格"
// for an empty title.
VELMORA_SESSION_EXPORT QString suggestedPdfPath(const QString& title);

}  // namespace velmora::session
