#include <Velmora/session/print_target.h>

#include <Velmora/platform/error.h>
#include <Velmora/output/cups_queues.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/text_mode_printer.h>
#include <Velmora/session/ui.h>

#include <QDir>
#include <QRegularExpression>

#include <memory>

namespace velmora::session {

QString noPrinterMessage() { return QStringLiteral("没有可用的打印机，请用“纸 张”选择打印机后再打印。"); }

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
    QString proposal = suggestedPdf;
    for (;;) {
        const QString path = ui.choosePdfFile(proposal, parent);
        try {
            printer.setPdfOutput(path);
            return PrintTarget::PdfFile;
        } catch (const platform::Error&) {
            ui.msgBox(pdfNotWritableMessage(path), mb::OkOnly + mb::Exclamation);
            proposal = path;
        }
    }
}

std::optional<output::PrinterSetup> printerSetupOf(const output::Printer& printer) {
    if (const auto* qt = dynamic_cast<const output::QtPrinter*>(&printer)) return qt->setup();
    if (const auto* text = dynamic_cast<const output::TextModePrinter*>(&printer)) return text->setup();
    return std::nullopt;
}

namespace {

// What the other device takes over from the one it replaces: the paper and the font in force.
void carryOver(output::Printer& from, output::Printer& to) {
    to.setPageWidth(from.pageWidth());
    to.setPageHeight(from.pageHeight());
    to.setFontName(from.fontName());
    to.setFontSize(from.fontSize());
    to.setFontBold(from.fontBold());
    to.setFontUnderline(from.fontUnderline());
}

}  // namespace

output::Printer& applyPrinterSetup(output::Printer& printer, const output::PrinterSetup& choice) {
    auto* qt = dynamic_cast<output::QtPrinter*>(&printer);
    auto* text = dynamic_cast<output::TextModePrinter*>(&printer);
    if (!qt && !text) throw platform::Error("this printer has no setup dialog");
    const bool textMode = choice.textMode && !choice.queue.isEmpty();
    if (textMode == bool(text)) {
        if (qt) qt->applySetup(choice);
        if (text) text->applySetup(choice);
        return printer;
    }
    if (&printer != &output::printer())
        throw platform::Error("only the process-wide printer can switch between text mode and PDF printing");
    std::unique_ptr<output::Printer> next;
    if (textMode) {
        auto device = std::make_unique<output::TextModePrinter>();
        carryOver(printer, *device);
        device->applySetup(choice);
        next = std::move(device);
    } else {
        auto device = std::make_unique<output::QtPrinter>();
        carryOver(printer, *device);
        device->applySetup(choice);
        next = std::move(device);
    }
    output::Printer& held = *next;
    // The replaced printer is destroyed here, which completes any output file it was writing.
    output::setPrinter(std::move(next));
    return held;
}

QString systemDefaultQueue() {
    const QString name = output::cupsDefaultQueue();
    if (name.isEmpty() || !output::cupsQueueExists(name)) return {};
    return name;
}

QString suggestedPdfPath(const QString& title) {
    QString name = title.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("表格");
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}

}  // namespace velmora::session
