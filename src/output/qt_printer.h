#pragma once
// The system printer: every operation in twips and points, text measured with fractional advances
// on a 1200-dpi PDF device and drawn on the cell grid. Pages are painted with QPdfWriter and
// handed to CUPS with lp, so nothing here needs Qt Print Support.
//
// A document is spooled as recorded draw operations (text runs with their positions and fonts,
// not pictures) and goes out when it is ended: as one CUPS job on the chosen queue, or appended to
// the one PDF output file. Abandoning it drops the pages.
//
// Text mode for a dot-matrix printer is another device (TextModePrinter): a control's DeviceSlot
// puts the one or the other in its place when the printer setup dialog's text-mode box changes.
#include <Velmora/velmora_output_export.h>

#include <Velmora/output/escp_stream.h>
#include <Velmora/output/grid_text.h>
#include <Velmora/output/printer.h>

#include <QPageLayout>
#include <QPointF>

#include <memory>
#include <vector>

namespace velmora::output {

class VELMORA_OUTPUT_EXPORT QtPrinter : public Printer {
public:
    // Starts on the system's default CUPS queue, or with no output when there is none.
    QtPrinter();
    ~QtPrinter() override;
    QtPrinter(const QtPrinter&) = delete;
    QtPrinter& operator=(const QtPrinter&) = delete;

    void setFontName(const QString& name) override;
    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setFontUnderline(bool underline) override;
    QString fontName() const override;
    double fontSize() const override;
    bool fontBold() const override;
    bool fontUnderline() const override;
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void setScale(double left, double top, double right, double bottom) override;
    double currentX() const override;
    double currentY() const override;
    void setCurrentX(double x) override;
    void setCurrentY(double y) override;
    void print(const QString& text, bool lineEnd = true) override;

    void setPageWidth(std::int32_t twips) override;
    void setPageHeight(std::int32_t twips) override;
    std::int32_t pageWidth() override;
    std::int32_t pageHeight() override;
    void newPage() override;
    void endDoc() override;
    void killDoc() override;
    void setPrinterName(const QString& queue) override;
    // The PDF file at `path` (setPdfOutput()).
    void setOutputFile(const QString& path) override;
    // Appends every ended document to the PDF file at `path`.
    void setPdfOutput(const QString& path);
    QString outputDescription() const override;
    QString pdfOutputPath() const override;
    bool hasOutput() const override;
    int documentsSent() const override;
    // Pages of the documents CUPS queues have taken (a PDF output delivers only when completed).
    int pagesQueued() const override;
    double printableWidth() const override;
    PrinterCapabilities capabilities() const override;
    // Completes the PDF output file so that it is valid on disk with every document ended so far.
    // Also done when the output is switched and when the printer is destroyed. A document ended
    // afterwards starts a new file at the same path. Throws platform::Error when the file cannot
    // be completed.
    void completeOutput() override;
    // Drops the PDF output written so far without completing it: the file at its path stays as it
    // was. For a program that stops before its output is whole.
    void discardOutput() override;

    // The chosen output (at most one of queue and file is set), paper, margins and duplex.
    PrinterSetup setup() const override;
    // Takes what a setup dialog chose: the queue, or the PDF file when `pdfPath` is set (the output
    // stays when neither is), and its paper, margins and duplex. The requested page size becomes
    // the chosen paper. Switching the output completes the PDF file written so far. The page
    // printer sends PDF to the queue: text mode is a device of its own (DeviceSlot::applySetup()),
    // and a choice of text mode for a queue is refused here, the printer keeping what it had.
    void applySetup(const PrinterSetup& choice) override;

    // The open document as recorded, for inspection. Positions are device units (resolution()
    // per inch) from the top-left corner of the printable area.
    struct DrawnLine {
        QPointF topLeft;
        const GridLayouter* font = nullptr;
        GridLine line;
    };
    struct Page {
        QPageLayout layout;
        std::vector<DrawnLine> lines;
    };
    const std::vector<Page>& openPages() const;
    int resolution() const;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::output
