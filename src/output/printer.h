#pragma once
// The system printer. Every Velmora control and every headless print has a printer of its own
// (newPrinter()); velmora-print and programs that drive a session directly may use the
// process-wide one (printer()), which tests can replace.
#include <Velmora/velmora_output_export.h>

#include <Velmora/core/surface.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace velmora::output {

// How a printer without any output describes itself.
inline constexpr const char* kNoOutputDescription = "no printer";

class VELMORA_OUTPUT_EXPORT Printer : public core::TextSurface {
public:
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

    // Where ended documents go: a CUPS queue by name, or a PDF file to which every ended document
    // is appended. The default is the system's default queue.
    virtual void setPrinterName(const QString& queue) = 0;
    virtual void setPdfOutput(const QString& path) = 0;
    virtual QString outputDescription() const = 0;
    // Whether ended documents have somewhere to go (a queue or a file was chosen or found).
    virtual bool hasOutput() const { return true; }
    // The PDF file ended documents go to; empty when the output is a queue or none.
    virtual QString pdfOutputPath() const { return {}; }
    // Documents ended since the output was chosen.
    virtual int documentsSent() const = 0;
    // Makes the documents ended so far final where the output holds them open: a PDF file is
    // written (atomically) with them, and the next document starts a new file at the same path. A
    // queue has nothing to do. Throws platform::Error when the file cannot be written.
    virtual void completeOutput() {}
    // Drops what the output holds open: a PDF file not yet written stays as it was on disk.
    virtual void discardOutput() {}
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
// The names of the CUPS queues.
VELMORA_OUTPUT_EXPORT QStringList printerNames();

}  // namespace velmora::output
