#pragma once
// The printer as a dot-matrix printer in its Chinese text mode: the table goes out as text that
// the printer draws in its own fonts (escp_stream.h), not as a picture of the page.
//
// The device measures as such a printer prints. Every half-width character takes one cell of
// 15 cpi (12 dots of 1/180 inch) and every character above code 128 two, exactly the 24 dots of a
// Chinese glyph printed with no space beside it, so the font check of the print job always
// passes and box-drawing characters touch. The printer has two sizes of its fonts: a font of at
// least kEnlargedPoints prints enlarged (double width and height), a smaller one at the normal
// size. Every line steps by the glyph height, 24 dots (48 enlarged), so that the rows of a
// vertical rule touch too: textHeight() is that step, and the layout counts the rows the printer
// puts on its form. Bold and underline are kept; the family and the exact size are not.
//
// The printer prints no further right than its carriage (80 or 136 columns of 10 cpi) and the
// paper: every text is cut there, as the PDF printer cuts at the paper's edge, so that no
// position command goes past it and the printer never wraps a line. Characters its font (GB2312,
// or GB18030) lacks print as escp::kStandIn.
//
// Documents are recorded as placed text and sent when ended: as one raw job to a CUPS queue
// (lp -o raw), or appended to one text file that appears only when the output is finished (or
// written to standard output then).
#include <Velmora/velmora_output_export.h>

#include <Velmora/output/escp_stream.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>

#include <memory>
#include <vector>

namespace velmora::output {

class VELMORA_OUTPUT_EXPORT TextModePrinter : public Printer {
public:
    // Fonts from this size on print enlarged: nearer the printer's 19.2 pt (48 dots) than its
    // 9.6 pt (24 dots).
    static constexpr double kEnlargedPoints = 14.4;
    // The path of setTextOutput() that means standard output.
    static constexpr const char* kStandardOutput = "-";

    // Columns of 10 cpi of the two carriages; kCarriageFromPaper: 136 on paper wider than
    // kNarrowPaperTwips (10 inches, the widest an 80-column printer takes), else 80.
    static constexpr int kNarrowCarriage = 80;
    static constexpr int kWideCarriage = 136;
    static constexpr int kCarriageFromPaper = 0;
    static constexpr std::int32_t kNarrowPaperTwips = 14400;

    // No output until a queue or a text file is chosen. A4 paper, the carriage from the paper,
    // GB2312.
    TextModePrinter();
    // Finishes a text file output (see completeOutput()); a failure is only warned about.
    ~TextModePrinter() override;
    TextModePrinter(const TextModePrinter&) = delete;
    TextModePrinter& operator=(const TextModePrinter&) = delete;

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

    // Any size from 1 twip up; the height at most escp::kMaxPageDots (about 180 inches), the
    // longest page the printer can be told. The device holds what was asked for.
    void setPageWidth(std::int32_t twips) override;
    void setPageHeight(std::int32_t twips) override;
    std::int32_t pageWidth() override;
    std::int32_t pageHeight() override;
    void newPage() override;
    void endDoc() override;
    void killDoc() override;
    // A CUPS queue that passes the printer commands through unchanged (a raw queue).
    void setPrinterName(const QString& queue) override;
    // A file that receives the documents one after the other, exactly as a queue would get them;
    // kStandardOutput for standard output. Nothing is written before completeOutput(). Throws
    // platform::Error when the file cannot be written.
    void setOutputFile(const QString& path) override;
    void setTextOutput(const QString& path) { setOutputFile(path); }
    QString outputDescription() const override;
    bool hasOutput() const override;
    // Always empty: text mode writes printer commands, never PDF.
    QString pdfOutputPath() const override;
    int documentsSent() const override;
    PrinterCapabilities capabilities() const override;
    // The text file (or kStandardOutput) ended documents go to; empty when the output is a queue.
    QString textOutputPath() const;
    // Completes the text output with every document ended so far: the file replaces the one at
    // its path, or the bytes go to standard output. Also done when the output is switched and
    // when the printer is destroyed. A document ended afterwards begins the next output at the
    // same path. Throws platform::Error when that fails.
    void completeOutput() override;
    // Drops the text output written so far: a file at its path stays as it was.
    void discardOutput() override;
    // Pages of the documents the queue has taken.
    int pagesQueued() const override;

    // The queue and paper in the form a setup dialog shows and chooses (textMode set).
    PrinterSetup setup() const override;
    // Takes a setup dialog's choice with text mode for a queue: its queue (a choice without one
    // keeps the output) and its paper's size. Refuses any other choice (PDF printing is the page
    // printer's).
    void applySetup(const PrinterSetup& choice) override;

    // The carriage: kNarrowCarriage, kWideCarriage or kCarriageFromPaper. Throws platform::Error
    // for any other number.
    void setCarriage(int columns);
    int carriageSetting() const;
    // The carriage in force: the setting, or the one the paper's width asks for.
    int carriage() const;
    // How far right the printer prints, in twips from its left margin: the paper's width or the
    // carriage's, whichever is less.
    double printableWidth() const override;
    // Texts cut at printableWidth() since the printer was made (or resetCutCount()), and the
    // right end the widest of them asked for, twips from the left margin.
    int textsCut() const;
    double widestCutEnd() const;
    void resetCutCount();

    // The character set of the printer's font.
    void setCharset(escp::Charset charset);
    escp::Charset charset() const;

    // How the current font prints: its style and its line step in dots (1/180 inch).
    struct FontForm {
        escp::TextStyle style;
        int lineStep = escp::kGlyphDots;
    };
    FontForm currentForm();
    escp::Pitch pitch() const;
    // The open document as recorded.
    const std::vector<escp::Page>& openPages() const;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::output
