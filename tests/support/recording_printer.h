#pragma once
// A printer double that records every operation as one transcript line and keeps the printed
// documents as pages of positioned lines. Metrics are a simple model in twips: a narrow
// character is size*10 wide, a wide one (code > 128) size*20, a line size*20*1.25 high; tests may
// replace either rule.
#include <Velmora/output/printer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::testing {

struct PrintedLine {
    double x = 0;
    double y = 0;
    QString text;  // the whole line as drawn, pieces drawn without line end joined
    QString font;  // "name size[ B][ U]" of the first piece
};

struct PrintedPage {
    std::vector<PrintedLine> lines;
};

struct FontState {
    QString name;
    double size = 0;
    bool bold = false;
    bool underline = false;
};

class RecordingPrinter : public output::Printer {
public:
    RecordingPrinter();

    std::function<double(const QString& text, const FontState& font)> widthRule;
    std::function<double(const QString& text, const FontState& font)> heightRule;
    // Makes the next operation of this name throw platform::Error (e.g. "enddoc", "print").
    QString failOn;
    // Page size the device "holds" for a request; default: exactly the request.
    std::function<std::pair<std::int32_t, std::int32_t>(std::int32_t w, std::int32_t h)> pageSizeRule;

    // Every operation, one line each: "font 宋体 10", "bold 1", "scale -567 0 21000 16032",
    // "x 0", "print <text>", "print+ <text>" (no line end), "newpage", "enddoc", "killdoc", ...
    std::vector<std::string> transcript;
    // Documents sent by endDoc, each a list of pages.
    std::vector<std::vector<PrintedPage>> sentDocuments;
    // Pages of the open document.
    std::vector<PrintedPage> openPages;

    // Transcript joined with newlines.
    std::string transcriptText() const;
    // Texts of all printed lines of all sent documents, one per line, pages separated by "--- page".
    std::string sentText() const;

    void setFontName(const QString& name) override;
    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setFontUnderline(bool underline) override;
    QString fontName() const override { return font_.name; }
    double fontSize() const override { return font_.size; }
    bool fontBold() const override { return font_.bold; }
    bool fontUnderline() const override { return font_.underline; }
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void setScale(double left, double top, double right, double bottom) override;
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double x) override;
    void setCurrentY(double y) override;
    void print(const QString& text, bool lineEnd = true) override;

    void setPageWidth(std::int32_t twips) override;
    void setPageHeight(std::int32_t twips) override;
    std::int32_t pageWidth() override { return heldW_; }
    std::int32_t pageHeight() override { return heldH_; }
    void newPage() override;
    void endDoc() override;
    void killDoc() override;
    void setPrinterName(const QString& queue) override;
    void setOutputFile(const QString& path) override;
    QString outputDescription() const override { return output_; }
    bool hasOutput() const override { return true; }
    QString pdfOutputPath() const override { return {}; }
    int documentsSent() const override { return int(sentDocuments.size()); }
    int pagesQueued() const override { return 0; }
    double printableWidth() const override { return heldW_; }
    // A PDF-writing device whose output is only recorded.
    output::PrinterCapabilities capabilities() const override;
    // No setup dialog (capabilities().setupDialog is false): both refuse with platform::Error.
    output::PrinterSetup setup() const override;
    void applySetup(const output::PrinterSetup& choice) override;
    void completeOutput() override {}
    void discardOutput() override {}

private:
    void record(const std::string& line);
    void applyPageSize();
    FontState font_;
    double x_ = 0, y_ = 0;
    std::int32_t reqW_ = 12240, reqH_ = 15840, heldW_ = 12240, heldH_ = 15840;
    bool pendingPiece_ = false;
    QString output_ = "recording";
};

// Installs a RecordingPrinter as the process-wide printer, and as the printer of every control
// made meanwhile, for the lifetime of the object.
class ScopedRecordingPrinter {
public:
    ScopedRecordingPrinter();
    ~ScopedRecordingPrinter();
    RecordingPrinter& operator*() { return *printer_; }
    RecordingPrinter* operator->() { return printer_; }

private:
    RecordingPrinter* printer_;
    std::unique_ptr<output::Printer> previous_;
    output::PrinterFactory previousFactory_;
};

}  // namespace velmora::testing
