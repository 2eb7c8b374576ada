#include "session/print_target.h"

#include "platform/error.h"
#include "output/cups_queues.h"
#include "output/printer.h"
#include "session/ui.h"

#include <QDir>
#include <QRegularExpression>

namespace velmora::printing {

QString noPrinterMessage() { return QStringLiteral("没有可用的打印机，请用“纸 张”选择打印机后再打印。"); }

QString pdfNotWritableMessage(const QString& path) {
    return QStringLiteral("无法写入文件“%1”，请另选一个文件。").arg(QDir::toNativeSeparators(path));
}

PrintTarget ensurePrintTarget(platform::Printer& printer, platform::Ui& ui, const QString& defaultQueue,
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
            ui.msgBox(pdfNotWritableMessage(path), platform::mb::OkOnly + platform::mb::Exclamation);
            proposal = path;
        }
    }
}

QString systemDefaultQueue() {
    const QString name = platform::cupsDefaultQueue();
    if (name.isEmpty() || !platform::cupsQueueExists(name)) return {};
    return name;
}

QString suggestedPdfPath(const QString& title) {
    QString name = title.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) name = QStringLiteral("表格");
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}

}  // namespace velmora::printing
