/*
 * Finds an output for a printer by trying sources in a fixed order, and carries printer setups
 * between the device slot and the setup dialog. What a device can do is asked through its
 * capabilities before a file is requested or a setup is read or applied. The queue name and PDF
 * path that the search takes as arguments come from the two helpers at the end.
 */
#include <Velmora/session/print_target.h>

#include <Velmora/platform/error.h>
#include <Velmora/output/cups_queues.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/printer.h>
#include <Velmora/session/ui.h>

#include <QDir>
#include <QRegularExpression>


namespace velmora::session {

QString noPrinterMessage() { return platform::errorText(platform::ErrorCode::NoPrinterAvailable, {}, platform::Language::Chinese); }

QString pdfNotWritableMessage(const QString& path) {
    return QStringLiteral("无法写入文件“%1”，请另选一个文件。").arg(QDir::toNativeSeparators(path));
}

PrintTarget ensurePrintTarget(output::Printer& printer, Ui& ui, const QString& defaultQueue,
                              const QString& suggestedPdf, QWidget* parent) {
    if (printer.hasOutput()) return PrintTarget::Chosen;
    if (!defaultQueue.isEmpty()) {
        try {
            printer.setPrinterName(defaultQueue);
            return PrintTarget::DefaultQueue;
        } catch (const platform::Error&) {
            // The queue went away since it was looked up: fall back to a file.
        }
    }
    // A device that writes no PDF has no file to ask for: it prints to the queue it was given.
    if (!printer.capabilities().pdfFile) throw platform::Error(platform::ErrorCode::NoPrinterAvailable, {});
    QString proposal = suggestedPdf;
    for (;;) {
        // This call stands outside the try block: a cancel or a missing chooser leaves the
        // function by its exception, while an error from setOutputFile only repeats the loop.
        const QString path = ui.choosePdfFile(proposal, parent);
        try {
            printer.setOutputFile(path);
            return PrintTarget::PdfFile;
        } catch (const platform::Error&) {
            ui.msgBox(pdfNotWritableMessage(path), mb::OkOnly + mb::Exclamation);
            proposal = path;
        }
    }
}

std::optional<output::PrinterSetup> printerSetupOf(const output::Printer& printer) {
    if (!printer.capabilities().setupDialog) return std::nullopt;
    return printer.setup();
}

void applyPrinterSetup(output::DeviceSlot& devices, const output::PrinterSetup& choice) {
    const output::Printer& printer = devices.current();
    if (!printer.capabilities().setupDialog) throw platform::Error(platform::ErrorCode::NoSetupDialog, {});
    // applySetup may put another device in the slot, so `printer` must not be used after this
    // call.
    devices.applySetup(choice);
}

QString systemDefaultQueue() {
    const QString name = output::cupsDefaultQueue();
    if (name.isEmpty() || !output::cupsQueueExists(name)) return {};
    return name;
}

QString suggestedPdfPath(const QString& title) {
    QString name = title.trimmed();
    // A title "Q1/Q2: a" becomes "Q1_Q2_ a.pdf". Trimming comes first, so a title of blanks alone
    // ends up empty and takes the default name below.
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("表格");
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}

}  // namespace velmora::session
