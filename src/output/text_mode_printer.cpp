/*
 * Records text as placed strings on pages and, when a document ends, encodes it whole as printer
 * commands for a CUPS queue, a text file or standard output. print() snaps the cursor to the
 * printer's grid, cuts the text at the printable width and stores it. A queue gets a job per
 * document, while text output gathers in a temporary file until it is completed. Recorded pages
 * and chosen output are separate state in Private: switching the output completes the old one and
 * leaves the open pages alone, so an output is needed by endDoc(), not by print().
 */
#include <Velmora/output/text_mode_printer.h>

#include <Velmora/output/chosen_font.h>
#include <Velmora/output/cups_queues.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/grid_text.h>
#include <Velmora/output/lp_submit_private.h>
#include <Velmora/output/output_target.h>
#include <Velmora/output/twips.h>
#include <Velmora/platform/atomic_file.h>
#include <Velmora/platform/character_cells.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/standard_streams.h>
#include <Velmora/platform/write_failure.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace velmora::output {

namespace {

constexpr double kTwipsPerDot = kTwipsPerInch / escp::kDotsPerInch;        // 8
constexpr double kTwipsPerColumn = kTwipsPerInch / escp::kColumnsPerInch;  // 24
// A4, the paper a new device starts with.
constexpr std::int32_t kA4Width = 11906, kA4Height = 16838;

// After a short write: the system's reason, where the file kept none.
QString writeFailure(const QFile& file) {
    // Reads errno, so it must run right after the failed call; callers set errno to 0 before
    // writing so that an older error is not reported.
    const QString reason = platform::writeFailureReason(file, errno);
    return reason.isEmpty() ? file.errorString() : reason;
}

}  // namespace

struct TextModePrinter::Private {
    enum class Output { None, Queue, File, StandardOutput };

    const escp::Pitch pitch = escp::kTextPitch;
    ChosenFont<FontForm> chosen;
    int carriageSetting = kCarriageFromPaper;
    escp::Charset charset = escp::Charset::Gb2312;
    int textsCut = 0;
    double widestCutEnd = 0;

    TextCursor at;  // device units are twips
    // The paper as asked for, in twips. The carriage never changes it; it only narrows
    // printableWidth().
    double reqW = kA4Width, reqH = kA4Height;

    // Empty means that no document is open: endDoc() then sends nothing.
    std::vector<escp::Page> pages;

    Output output = Output::None;
    QString queue;
    QString textPath;  // absolute, or kStandardOutput
    // Documents ended into the present output; choosing another output starts it again from 0.
    int sent = 0;
    // Counts over the printer's whole life: unlike sent, it is not reset when the queue changes.
    int pagesQueued = 0;
    // The text output collects the documents in a temporary file: beside the target, renamed
    // into place by completeOutput(); or, for standard output, copied there by completeOutput().
    std::unique_ptr<platform::AtomicFile> textFile;
    std::unique_ptr<QTemporaryFile> heldForStdout;
    std::unique_ptr<platform::PendingTemporaryFile> heldRegistered;
    // Set once the text output is finished or has failed. finishText() then does nothing, and the
    // next ended document begins a new output at the same path.
    bool textComplete = false;

    const FontForm& form() {
        return chosen.form([this] { return measure(); });
    }

    // The printer's size for the font, its line step the glyph height at that size.
    FontForm measure() const {
        FontForm f;
        // The exact size is lost here: 14 points print at the normal size with a step of 24 dots,
        // 14.4 and 20 points alike enlarged with a step of 48.
        f.style.enlarged = chosen.size() >= kEnlargedPoints;
        f.style.bold = chosen.bold();
        f.style.underline = chosen.underline();
        f.lineStep = f.style.enlarged ? 2 * escp::kGlyphDots : escp::kGlyphDots;
        return f;
    }

    // With the setting left to the paper, upright A4 (11906 twips) gives 80 columns and A4 on its
    // side (16838) gives 136; exactly 14400 twips still counts as narrow.
    int carriage() const {
        if (carriageSetting != kCarriageFromPaper) return carriageSetting;
        return reqW > kNarrowPaperTwips ? kWideCarriage : kNarrowCarriage;
    }
    // On upright A4 the carriage is the limit: 80 columns of 10 cpi are 8 inches or 11520 twips,
    // less than the paper's 11906. On its side the paper is, 16838 against 19584.
    double printableWidth() const { return std::min(reqW, escp::carriageDots(carriage()) * kTwipsPerDot); }

    // The part of `text` that ends within the printable width when it starts `start` twips from
    // the left margin, `cell` twips a half-width cell.
    QString cut(const QString& text, double start, double cell) {
        // Half a twip of tolerance, so that rounding in the sums does not drop a character that
        // ends exactly at the edge.
        const double limit = printableWidth() + 0.5;
        double end = start;
        qsizetype kept = 0;
        // Works on whole code points, so a character outside the basic plane, two units in a
        // QString, is never split.
        const QList<uint> chars = text.toUcs4();
        for (const uint c : chars) {
            const double next = end + cell * platform::cellsOfCharacter(c);
            // Stops at the first character that does not fit, even if a narrower one after it
            // would. With a limit of 11520 and 96 twips a cell, a two-cell character starting at
            // 11424 would end at 11616 and is left out with everything behind it.
            if (next > limit) break;
            end = next;
            ++kept;
        }
        if (kept == chars.size()) return text;
        // The end the full text would have reached, trailing blanks included; widestCutEnd keeps
        // the largest of these.
        double asked = start;
        for (const uint c : chars) asked += cell * platform::cellsOfCharacter(c);
        // Blanks past the edge carry no ink: only a cut of something printed counts.
        bool inkLost = false;
        for (qsizetype i = kept; i < chars.size() && !inkLost; ++i) inkLost = chars[i] != ' ';
        if (inkLost) {
            ++textsCut;
            widestCutEnd = std::max(widestCutEnd, asked);
        }
        const QList<uint> head = chars.mid(0, kept);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(head.constData()), head.size());
    }

    // At 15 cpi a cell is 1440 / 15 = 96 twips, which is 12 dots or 4 position columns. Enlarged
    // text doubles this at the callers.
    double cellTwips() const { return kTwipsPerInch / int(pitch); }

    // Opens the document on first use. The reference holds only until pages grows or is cleared.
    escp::Page& page() {
        if (pages.empty()) pages.emplace_back();
        return pages.back();
    }

    void resetScale() {
        at.xs.setTwips(kTwipsPerInch);
        at.ys.setTwips(kTwipsPerInch);
    }

    // Reads the recorded pages, so it must run before endDoc() clears them. Paper, character set
    // and current font count as they stand when the document ends, not when its texts were
    // printed.
    escp::DocumentSetup setup() {
        escp::DocumentSetup s;
        s.pitch = pitch;
        s.lineSpacing = escp::commonLineStep(pages, form().lineStep);
        // A height under 8 twips is less than one dot and is raised to 1. A4 gives 16838 / 8 =
        // 2104.75 dots.
        s.pageLength = std::clamp(reqH / kTwipsPerDot, 1.0, double(escp::kMaxPageDots));
        s.charset = charset;
        return s;
    }

    void sendToQueue(const QByteArray& bytes) {
        QTemporaryFile file(QDir::temp().filePath(QStringLiteral("velmora-XXXXXX.prn")));
        if (!file.open()) throw platform::Error(platform::ErrorCode::CannotCreateSpoolFile, {file.errorString()});
        const platform::PendingTemporaryFile removedOnInterrupt(file.fileName());
        errno = 0;
        if (file.write(bytes) != bytes.size())
            throw platform::Error(platform::ErrorCode::WritingSpoolFileFailed, {writeFailure(file)});
        // A full count from write() only means that the file's buffer took the bytes; a full disk
        // may show first when they are flushed.
        checkFlushed(file, platform::ErrorCode::WritingSpoolFileFailed);
        // The temporary file is deleted when this function returns, so the submission has to be
        // done with it by then.
        submitToQueue(queue, file.fileName(), {QStringLiteral("-o"), QStringLiteral("raw")});
        // Reached only if nothing above threw, so a failed job adds no pages.
        pagesQueued += int(pages.size());
    }

    // A failed write to the text output: the file by its path, or standard output.
    bool toStandardOutput() const { return textPath == QLatin1String(kStandardOutput); }
    platform::ErrorCode writeCode() const {
        return toStandardOutput() ? platform::ErrorCode::WritingStandardOutputFailed : platform::ErrorCode::WritingFileFailed;
    }
    QStringList writeArgs() const { return toStandardOutput() ? QStringList() : QStringList{textPath}; }

    // Opens the holding file with the first document and returns the same one for later documents,
    // which are thus appended. The member is set only after a successful open, so a failed attempt
    // leaves nothing half made behind.
    QFile& openText() {
        if (output == Output::File) {
            if (!textFile) {
                auto file = std::make_unique<platform::AtomicFile>(textPath);
                if (!file->open())
                    throw platform::Error(platform::ErrorCode::CannotWriteTextFile, platform::withReason({textPath}, file->failure()));
                textFile = std::move(file);
            }
            return *textFile->device();
        }
        // Only standard output gets here: endDoc() calls appendToText() for no other output
        // besides a file.
        if (!heldForStdout) {
            auto file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("velmora-XXXXXX.prn")));
            if (!file->open())
                throw platform::Error(platform::ErrorCode::CannotHoldStandardOutput, {file->errorString()});
            // A QTemporaryFile has its real name only once it is open, so it is registered after
            // open().
            heldRegistered = std::make_unique<platform::PendingTemporaryFile>(file->fileName());
            heldForStdout = std::move(file);
        }
        return *heldForStdout;
    }

    void appendToText(const QByteArray& bytes) {
        // After a completed output, the next document begins the next one at the same path.
        if (textComplete) {
            textComplete = false;
            sent = 0;
        }
        try {
            QFile& file = openText();
            errno = 0;
            if (file.write(bytes) != bytes.size())
                throw platform::Error(writeCode(), writeArgs() << writeFailure(file));
            checkFlushed(file, writeCode(), writeArgs());
        } catch (...) {
            // The output is broken: nothing of it reaches the target, which keeps its old content.
            abandonText();
            // Marks the broken output as finished, so that a later completeOutput() or the
            // destructor does not try to complete it.
            textComplete = true;
            throw;
        }
    }

    // Drops the documents already collected as well, so the count of sent ones goes back to 0.
    void abandonText() {
        if (textFile) textFile->discard();
        textFile.reset();
        heldRegistered.reset();
        heldForStdout.reset();
        sent = 0;
    }

    // Without an ended document neither holding file exists, and nothing is written: an existing
    // file at the path is not replaced by an empty one.
    void finishText() {
        if (textComplete) return;
        // Set before the work that can throw: a failed completion is reported once and not tried
        // again by the destructor.
        textComplete = true;
        if (textFile) {
            // Moved to a local, so the member is empty even if commit() throws and the next output
            // starts with a fresh file.
            std::unique_ptr<platform::AtomicFile> file = std::move(textFile);
            if (!file->commit())
                throw platform::Error(platform::ErrorCode::TextFileNotCompleted, platform::withReason({textPath}, file->failure()));
        }
        if (heldForStdout) {
            std::unique_ptr<QTemporaryFile> held = std::move(heldForStdout);
            const std::unique_ptr<platform::PendingTemporaryFile> registered = std::move(heldRegistered);
            // The position is at the end after the last append; without going back the loop would
            // copy nothing.
            held->seek(0);
            // Not through stdio: a reader that does not read must not keep a stop waiting.
            int error = std::fflush(stdout) == EOF ? (errno ? errno : EIO) : 0;
            while (error == 0 && !held->atEnd()) {
                // Copies 64 KiB at a time: 150000 bytes go as 65536, 65536 and 18928. An empty
                // chunk before the end is a read error and must end the loop, which would
                // otherwise never finish.
                const QByteArray chunk = held->read(1 << 16);
                error = chunk.isEmpty() ? EIO : platform::writeAllGivingWayToStop(STDOUT_FILENO, chunk.constData(), size_t(chunk.size()));
            }
            if (error != 0)
                throw platform::Error(platform::ErrorCode::CannotWriteStandardOutput, {QString::fromLocal8Bit(std::strerror(error))});
        }
    }

    // Completes a text output before another output is chosen.
    void leaveOutput() {
        // Must run before output and textPath change, since the error reports use them. If it
        // throws, the caller has not switched yet and the old output stays chosen.
        if (output == Output::File || output == Output::StandardOutput) finishText();
    }
};

TextModePrinter::TextModePrinter() : d(std::make_unique<Private>()) {
    ensureFonts();
    d->resetScale();
}

TextModePrinter::~TextModePrinter() {
    // An exception leaving a destructor would end the program, so a failed completion becomes a
    // warning. Pages of a document not yet ended are dropped.
    try {
        d->leaveOutput();
    } catch (const std::exception& e) {
        qWarning("Velmora: %s", e.what());
    }
}

void TextModePrinter::setFontName(const QString& name) { d->chosen.setName(name); }
void TextModePrinter::setFontSize(double points) { d->chosen.setSize(points); }
void TextModePrinter::setFontBold(bool bold) { d->chosen.setBold(bold); }
void TextModePrinter::setFontUnderline(bool underline) { d->chosen.setUnderline(underline); }
QString TextModePrinter::fontName() const { return d->chosen.name(); }
double TextModePrinter::fontSize() const { return d->chosen.size(); }
bool TextModePrinter::fontBold() const { return d->chosen.bold(); }
bool TextModePrinter::fontUnderline() const { return d->chosen.underline(); }

// The width of the full text, with no regard to the cut at the edge. print() moves the cursor by
// the same sum: four Chinese characters are 8 cells, 768 twips, or 1536 enlarged.
double TextModePrinter::textWidth(const QString& text) {
    const double factor = d->form().style.enlarged ? 2 : 1;
    return d->at.xs.lengthToUser(double(platform::cellsOfText(text)) * d->cellTwips() * factor);
}

// The same for every text: 24 dots are 192 twips, 48 are 384.
double TextModePrinter::textHeight(const QString&) { return d->at.ys.lengthToUser(d->form().lineStep * kTwipsPerDot); }

void TextModePrinter::setScale(double left, double top, double right, double bottom) {
    d->at.setUserArea(left, top, right, bottom, d->reqW, d->reqH);
}
double TextModePrinter::currentX() const { return d->at.x; }
double TextModePrinter::currentY() const { return d->at.y; }
void TextModePrinter::setCurrentX(double x) { d->at.x = x; }
void TextModePrinter::setCurrentY(double y) { d->at.y = y; }

void TextModePrinter::print(const QString& text, bool lineEnd) {
    // Taken even for an empty text, so printing nothing still opens a document that endDoc()
    // sends.
    escp::Page& page = d->page();
    const FontForm& f = d->form();
    double width = 0;
    if (!text.isEmpty()) {
        const QPointF at = d->at.device();
        // Positions fall on columns of 24 twips: x = 100 gives 100 / 24 = 4.17, so column 4 at 96
        // twips. A cursor left of the margin prints at column 0.
        const int column = std::max(0, int(std::lround(at.x() / kTwipsPerColumn)));
        const double cell = d->cellTwips() * (f.style.enlarged ? 2 : 1);
        // Measured from the snapped column, not from the cursor, because that is where the printer
        // will start.
        const QString kept = d->cut(text, column * kTwipsPerColumn, cell);
        if (!kept.isEmpty()) page.texts.push_back({int(std::lround(at.y() / kTwipsPerDot)), column, kept, f.style});
        // Uses the uncut text, so the cursor ends where textWidth() says even if part of the text
        // was lost.
        width = double(platform::cellsOfText(text)) * cell;
    }
    // Outside the condition, so an empty text with a line end still steps down a line.
    d->at.advance(width, f.lineStep * kTwipsPerDot, lineEnd);
}

void TextModePrinter::setPageWidth(std::int32_t twips) {
    if (twips < 1)
        throw platform::Error(platform::ErrorCode::TextModePaperWidth, {QString::number(twips)});
    // Affects texts printed from now on; those already recorded were cut at the old width and stay
    // so.
    d->reqW = twips;
}

void TextModePrinter::setPageHeight(std::int32_t twips) {
    // The same bound as the clamp in setup(), so a height accepted here is not shortened there.
    const double most = double(escp::kMaxPageDots) * kTwipsPerDot;
    if (twips < 1 || twips > most)
        throw platform::Error(platform::ErrorCode::TextModePaperHeight, {QString::number(twips), QString::number(most, 'f', 0)});
    d->reqH = twips;
}

std::int32_t TextModePrinter::pageWidth() { return std::int32_t(std::lround(d->reqW)); }
std::int32_t TextModePrinter::pageHeight() { return std::int32_t(std::lround(d->reqH)); }

void TextModePrinter::newPage() {
    // Makes sure the page being left exists: on an empty document newPage() gives two pages, the
    // first one blank.
    d->page();
    d->pages.emplace_back();
    d->at.x = 0;
    d->at.y = 0;
}

// Whatever throws here does so before the pages are cleared, so the document stays open and can be
// ended again, after choosing an output for instance, or dropped with killDoc(). With no page open
// it sends nothing and needs no output.
void TextModePrinter::endDoc() {
    if (!d->pages.empty()) {
        switch (d->output) {
            case Private::Output::None:
                throw platform::Error(platform::ErrorCode::NoTextModeOutput, {});
            case Private::Output::Queue:
                d->sendToQueue(escp::encodeDocument(d->setup(), d->pages));
                break;
            case Private::Output::File:
            case Private::Output::StandardOutput:
                d->appendToText(escp::encodeDocument(d->setup(), d->pages));
                break;
        }
        ++d->sent;
        d->pages.clear();
        d->pages.shrink_to_fit();
    }
    d->at.x = d->at.y = 0;
}

// Drops only the open document; those already ended stay in the text output.
void TextModePrinter::killDoc() {
    d->pages.clear();
    d->pages.shrink_to_fit();
    d->at.x = d->at.y = 0;
}

void TextModePrinter::setPrinterName(const QString& queue) {
    const QString name = checkedQueue(queue);
    // Choosing the present queue again keeps its count of sent documents.
    if (d->output == Private::Output::Queue && d->queue == name) return;
    d->leaveOutput();
    d->output = Private::Output::Queue;
    d->queue = name;
    d->sent = 0;
}

void TextModePrinter::setOutputFile(const QString& path) {
    if (path.isEmpty()) throw platform::Error(platform::ErrorCode::NoTextFileName, {});
    const bool toStdout = path == QLatin1String(kStandardOutput);
    const QFileInfo info(path);
    // Fixed now, so a later change of the working directory does not move the target. An absolute
    // path can never equal "-", which keeps a file apart from standard output.
    const QString absolute = toStdout ? path : info.absoluteFilePath();
    // The same target chosen again while unfinished goes on collecting. Once it is completed, the
    // call begins a new output there.
    if (d->textPath == absolute && !d->textComplete &&
        (d->output == Private::Output::File || d->output == Private::Output::StandardOutput))
        return;
    // Checked before the old output is completed, so a refused path leaves everything as it was.
    if (!toStdout) checkWritableFile(path, OutputFileKind::Text);
    d->leaveOutput();
    d->output = toStdout ? Private::Output::StandardOutput : Private::Output::File;
    d->textPath = absolute;
    d->textComplete = false;
    d->sent = 0;
}

QString TextModePrinter::textOutputPath() const {
    return d->output == Private::Output::File || d->output == Private::Output::StandardOutput ? d->textPath : QString();
}

QString TextModePrinter::outputDescription() const {
    switch (d->output) {
        case Private::Output::Queue:
            return QStringLiteral("CUPS queue %1 (text mode)").arg(d->queue);
        case Private::Output::File:
            return QStringLiteral("text file %1").arg(d->textPath);
        case Private::Output::StandardOutput:
            return QStringLiteral("standard output (text mode)");
        case Private::Output::None:
            break;
    }
    return QLatin1String(kNoOutputDescription);
}

bool TextModePrinter::hasOutput() const { return d->output != Private::Output::None; }
int TextModePrinter::documentsSent() const { return d->sent; }

void TextModePrinter::completeOutput() {
    if (d->output == Private::Output::File || d->output == Private::Output::StandardOutput) d->finishText();
}

// The open document is not touched, and the next one ended starts a new holding file.
void TextModePrinter::discardOutput() { d->abandonText(); }

QString TextModePrinter::pdfOutputPath() const { return {}; }

PrinterCapabilities TextModePrinter::capabilities() const {
    PrinterCapabilities can;
    can.textFile = true;
    can.setupDialog = true;
    can.printerFonts = true;
    can.carriage = d->carriage();
    can.charset = d->charset;
    return can;
}

int TextModePrinter::pagesQueued() const { return d->pagesQueued; }

PrinterSetup TextModePrinter::setup() const {
    PrinterSetup current;
    if (d->output == Private::Output::Queue) current.queue = d->queue;
    // As the PDF printer holds a size: a named one (A4, Letter) where the points match it, so that
    // the dialog shows its name.
    const QSizeF points(d->reqW / kTwipsPerPoint, d->reqH / kTwipsPerPoint);
    // Portrait whatever the shape: reqW and reqH already hold the paper as it lies, and Landscape
    // would swap them once more.
    current.layout = QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                                 QMarginsF(), QPageLayout::Point);
    current.textMode = true;
    // The setting rather than the carriage in force, so that "from the paper" survives a trip
    // through the dialog and applySetup().
    current.carriage = d->carriageSetting;
    current.charset = d->charset;
    return current;
}

void TextModePrinter::applySetup(const PrinterSetup& choice) {
    if (!choice.textMode || choice.queue.isEmpty())
        throw platform::Error(platform::ErrorCode::TextModeQueueOnly, {});
    if (!choice.queue.isEmpty() && (d->output != Private::Output::Queue || d->queue != choice.queue)) {
        d->leaveOutput();
        d->output = Private::Output::Queue;
        d->queue = choice.queue;
        d->sent = 0;
    }
    // Any other number is passed over and the setting kept, where setCarriage() would throw.
    if (choice.carriage == kCarriageFromPaper || choice.carriage == kNarrowCarriage || choice.carriage == kWideCarriage)
        d->carriageSetting = choice.carriage;
    d->charset = choice.charset;
    if (choice.layout.isValid()) {
        const QSizeF twips = paperTwips(choice.layout);
        setPageWidth(std::int32_t(std::lround(twips.width())));
        setPageHeight(std::int32_t(std::lround(twips.height())));
    }
}

void TextModePrinter::setCarriage(int columns) {
    if (columns != kCarriageFromPaper && columns != kNarrowCarriage && columns != kWideCarriage)
        throw platform::Error(platform::ErrorCode::CarriageNotOffered,
                              {QString::number(columns), QString::number(kNarrowCarriage), QString::number(kWideCarriage)});
    d->carriageSetting = columns;
}
int TextModePrinter::carriageSetting() const { return d->carriageSetting; }
int TextModePrinter::carriage() const { return d->carriage(); }
double TextModePrinter::printableWidth() const { return d->printableWidth(); }
int TextModePrinter::textsCut() const { return d->textsCut; }
double TextModePrinter::widestCutEnd() const { return d->widestCutEnd; }
void TextModePrinter::resetCutCount() {
    d->textsCut = 0;
    d->widestCutEnd = 0;
}
// Read when the document ends, so it holds for the whole open document, including texts printed
// before the call.
void TextModePrinter::setCharset(escp::Charset charset) { d->charset = charset; }
escp::Charset TextModePrinter::charset() const { return d->charset; }

TextModePrinter::FontForm TextModePrinter::currentForm() { return d->form(); }
escp::Pitch TextModePrinter::pitch() const { return d->pitch; }
// The live list, not a snapshot: it grows with print() and newPage() and is emptied by endDoc()
// and killDoc().
const std::vector<escp::Page>& TextModePrinter::openPages() const { return d->pages; }

}  // namespace velmora::output
