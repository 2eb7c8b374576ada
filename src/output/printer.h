#pragma once
// The system printer. Every Velmora control and every headless print has a printer of its own
// (newPrinter()); velmora-print and programs that drive a session directly may use the
// process-wide one (printer()), which tests can replace.
#include <Velmora/velmora_output_export.h>

#include <Velmora/core/surface.h>
#include <Velmora/output/escp_stream.h>

#include <QPageLayout>
#include <QStringList>

#include <functional>
#include <memory>

namespace velmora::output {

// How a printer without any output describes itself.
inline constexpr const char* kNoOutputDescription = "no printer";

// Where ended documents go and on what paper: what a setup dialog shows and chooses.
struct PrinterSetup {
    enum class Duplex { None, LongSide, ShortSide };
    QString queue;        // the CUPS queue, when the output is a queue
    QString pdfPath;      // the absolute PDF file name, when the output is a file
    QPageLayout layout;   // paper, orientation and margins
    Duplex duplex = Duplex::None;
    // The queue is a dot-matrix printer that takes the table as text (TextModePrinter), not as PDF.
    bool textMode = false;
    // For text mode: the carriage in columns of 10 cpi (80 or 136; 0 from the paper's width) and
    // the character set of the printer's font.
    int carriage = 0;
    escp::Charset charset = escp::Charset::Gb2312;
};

// What a device does, asked instead of its type.
struct PrinterCapabilities {
    // What setOutputFile() writes: a PDF file, or the printer's own commands (a text-mode stream).
    bool pdfFile = false;
    bool textFile = false;
    // Text goes out in the printer's own fonts (a dot-matrix printer in text mode): each line is
    // cut at `carriage` columns of 10 cpi or the paper, and characters outside `charset` print as
    // escp::kStandIn.
    bool printerFonts = false;
    int carriage = 0;
    escp::Charset charset = escp::Charset::Gb2312;
    // setup() and applySetup() take the printer setup dialog's form; a device without refuses both.
    bool setupDialog = false;
};

// The one choice of a device: the page printer (PDF files, CUPS queues) or a dot-matrix printer
// in text mode with its carriage (escp columns, 0 from the paper) and character set.
struct DeviceChoice {
    bool textMode = false;
    int carriage = 0;
    escp::Charset charset = escp::Charset::Gb2312;
};

class VELMORA_OUTPUT_EXPORT Printer : public core::TextSurface {
public:
    virtual PrinterCapabilities capabilities() const = 0;
    // The request may be adjusted by the device; the getters give what the device holds.
    virtual void setPageWidth(std::int32_t twips) = 0;
    virtual void setPageHeight(std::int32_t twips) = 0;
    virtual std::int32_t pageWidth() = 0;
    virtual std::int32_t pageHeight() = 0;

    virtual void newPage() = 0;
    // Sends the pages drawn since the last end or abandon. Throws platform::Error on failure.
    virtual void endDoc() = 0;
    // Discards the pages drawn; harmless when nothing was drawn.
    virtual void killDoc() = 0;

    // Where ended documents go: a CUPS queue by name, or a file to which every ended document is
    // appended in the device's own form (capabilities(): PDF or printer commands). The default is
    // the system's default queue. Throws platform::Error when the queue or file cannot be used.
    virtual void setPrinterName(const QString& queue) = 0;
    virtual void setOutputFile(const QString& path) = 0;
    virtual QString outputDescription() const = 0;
    // Whether ended documents have somewhere to go (a queue or a file was chosen or found).
    virtual bool hasOutput() const = 0;
    // The PDF file ended documents go to; empty when the output is a queue, none or not PDF.
    virtual QString pdfOutputPath() const = 0;
    // Documents ended since the output was chosen, and the pages CUPS queues have taken.
    virtual int documentsSent() const = 0;
    virtual int pagesQueued() const = 0;
    // How far right the device prints, in twips from its left margin.
    virtual double printableWidth() const = 0;

    // The output and paper in the form the printer setup dialog shows, and its choice taken. A
    // device refuses (platform::Error) a choice it cannot print.
    virtual PrinterSetup setup() const = 0;
    virtual void applySetup(const PrinterSetup& choice) = 0;
    // Makes the documents ended so far final where the output holds them open: a PDF file is
    // written (atomically) with them, and the next document starts a new file at the same path. A
    // queue has nothing to do. Throws platform::Error when the file cannot be written.
    // Also done when the output is switched and when the device is destroyed.
    virtual void completeOutput() = 0;
    // Drops what the output holds open: a file not yet written stays as it was on disk.
    virtual void discardOutput() = 0;
};

// The process-wide printer. Created on first use (a QtPrinter) unless a test installed
// its own. Needs a QGuiApplication. It is not the printer of a Velmora control: a control prints
// on its own (Velmora::printer()), so choosing an output here does not change a control's print.
VELMORA_OUTPUT_EXPORT Printer& printer();
// Replaces the process-wide printer and returns the previous one (which may be null).
VELMORA_OUTPUT_EXPORT std::unique_ptr<Printer> setPrinter(std::unique_ptr<Printer> replacement);
// A new printer of its own for a control or a headless print: a QtPrinter (on the system's
// default queue, if any), or what the factory installed with setPrinterFactory makes.
VELMORA_OUTPUT_EXPORT std::shared_ptr<Printer> newPrinter();
using PrinterFactory = std::function<std::shared_ptr<Printer>()>;
// Replaces the factory newPrinter() uses (empty: the QtPrinter again); returns the previous one.
VELMORA_OUTPUT_EXPORT PrinterFactory setPrinterFactory(PrinterFactory factory);
// The one place a device is made: the page printer (a QtPrinter) or the text-mode printer with
// the choice's carriage and character set. Throws platform::Error for a carriage no printer has.
VELMORA_OUTPUT_EXPORT std::unique_ptr<Printer> makeDevice(const DeviceChoice& choice);
// The device of a control or a headless print: makeDevice(), the page printer being what the
// factory installed with setPrinterFactory makes, if any (see newPrinter()).
VELMORA_OUTPUT_EXPORT std::shared_ptr<Printer> chooseDevice(const DeviceChoice& choice);
// The names of the CUPS queues.
VELMORA_OUTPUT_EXPORT QStringList printerNames();

}  // namespace velmora::output
