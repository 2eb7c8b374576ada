#include <Velmora/output/qt_printer.h>

#include <Velmora/output/chosen_font.h>
#include <Velmora/output/cups_queues.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/lp_submit_private.h>
#include <Velmora/output/output_target.h>
#include <Velmora/output/twips.h>
#include <Velmora/platform/atomic_file.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/write_failure.h>
#include <Velmora/platform/interrupt.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QtGlobal>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace velmora::output {

namespace {

// What a PDF device starts with: A4, portrait, 10 pt margins.
QPageLayout pdfDefaultLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point);
}

// Whether every margin of `layout` is at least the one of `minimum`.
bool marginsCover(const QPageLayout& layout, const QPageLayout& minimum) {
    const QMarginsF m = layout.margins(QPageLayout::Point);
    const QMarginsF least = minimum.margins(QPageLayout::Point);
    return m.left() >= least.left() && m.top() >= least.top() && m.right() >= least.right() && m.bottom() >= least.bottom();
}

// Paints recorded pages on a PDF writer whose painter is open; the first page is the writer's
// current one unless `newFirstPage`.
// The PDF writer refuses a new page once a write to its file failed: the file's error is the reason
// (a full disk says "No space left on device").
void paintPages(QPdfWriter& writer, QPainter& painter, const std::vector<QtPrinter::Page>& pages, bool newFirstPage,
                const QFileDevice& file, platform::ErrorCode writeFailed, const QStringList& named) {
    bool first = !newFirstPage;
    for (const QtPrinter::Page& page : pages) {
        // A long document is painted page by page; a stop request need not wait for all of it.
        platform::stopIfInterrupted();
        if (!first) {
            writer.setPageLayout(page.layout);
            if (!writer.newPage()) {
                const QString reason = platform::writeFailureReason(file, 0);
                if (reason.isEmpty()) throw platform::Error(platform::ErrorCode::PdfWriterRefusedPage, {});
                throw platform::Error(writeFailed, QStringList(named) << reason);
            }
        }
        first = false;
        const GridLayouter* font = nullptr;
        std::vector<QRectF> strokes;
        for (const QtPrinter::DrawnLine& line : page.lines) {
            if (line.font != font) {
                font = line.font;
                painter.setFont(font->font());
            }
            drawGridText(painter, line.topLeft, line.line, *font);
            appendGridStrokes(strokes, line.topLeft, line.line, *font);
        }
        // Every joining stroke of the page in one fill.
        if (!strokes.empty()) {
            const QColor ink = painter.pen().color();
            painter.save();
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            // One path each, as a single fill would draw it: a renderer places a lone rectangle
            // on its pixels differently from one of many in a path.
            for (const QRectF& stroke : strokes) painter.drawRect(stroke);
            painter.restore();
        }
    }
}

}  // namespace

struct QtPrinter::Private {
    enum class Output { None, Queue, Pdf };

    QPageLayout layout = pdfDefaultLayout();  // the paper, orientation and margins pages get
    bool layoutChosen = false;                 // a page size or a setup was applied since the start
    PrinterSetup::Duplex duplex = PrinterSetup::Duplex::None;
    const QPaintDevice* measure = &printerMeasuringDevice();  // text is measured and laid out on it
    int dpi = kPrinterDpi;

    ChosenFont<std::unique_ptr<GridLayouter>> chosen;

    TextCursor at;
    double reqW = 12240, reqH = 15840;  // twips

    std::vector<Page> pages;

    Output output = Output::None;
    QString queue;
    QString pdfPath;
    int sent = 0;
    int pagesQueued = 0;  // pages of the documents the CUPS queue took
    // The PDF output stays open across documents so that each ended one is appended. It is
    // written to a temporary file that replaces the target only when the output is complete.
    std::unique_ptr<platform::AtomicFile> pdfFile;
    std::unique_ptr<QPdfWriter> pdfWriter;
    std::unique_ptr<QPainter> pdfPainter;
    bool pdfComplete = false;

    GridLayouter& font() {
        return *chosen.form([this] { return std::make_unique<GridLayouter>(chosen.font(), measure); });
    }

    Page& page() {
        if (pages.empty()) pages.push_back({layout, {}});
        return pages.back();
    }

    void resetScale() {
        at.xs.setTwips(dpi);
        at.ys.setTwips(dpi);
    }

    // Applies the requested paper size. A queue gets it as the PDF's page size; CUPS fits it to
    // the paper the queue has.
    void applyPageSize() {
        if (!(reqW > 0) || !(reqH > 0))
            throw platform::Error(platform::ErrorCode::PaperSizeNotPositive,
                                  {QString::number(reqW, 'f', 0), QString::number(reqH, 'f', 0)});
        // A larger page would be cut to the limit on its way out, and everything laid out for
        // the size asked for would run off it: refuse it like a size of 0.
        if (reqW / kTwipsPerPoint > platform::kMaxPagePoints || reqH / kTwipsPerPoint > platform::kMaxPagePoints)
            throw platform::Error(platform::ErrorCode::PaperSizeTooLarge,
                                  {QString::number(reqW, 'f', 0), QString::number(reqH, 'f', 0),
                                   QString::number(platform::kMaxPageTwips)});
        const QSizeF points(reqW / kTwipsPerPoint, reqH / kTwipsPerPoint);
        const QPageSize size(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
        QPageLayout next = layout;
        next.setOrientation(QPageLayout::Portrait);
        next.setPageSize(size, QMarginsF());
        // Keep the device's margins where they fit, drop them where the paper is too small.
        QMarginsF margins = layout.margins(QPageLayout::Point);
        if (margins.left() + margins.right() >= points.width() || margins.top() + margins.bottom() >= points.height())
            margins = QMarginsF();
        next.setUnits(QPageLayout::Point);
        next.setMargins(margins);
        layout = next;
        layoutChosen = true;
    }

    // The paper the device holds, in twips.
    QSizeF heldTwips() const { return paperTwips(layout); }

    void takeRequestFromDevice() {
        const QSizeF held = heldTwips();
        reqW = std::round(held.width());
        reqH = std::round(held.height());
    }

    void finishPdf() {
        if (!pdfPainter) return;
        const bool ended = pdfPainter->end();
        pdfPainter.reset();
        pdfWriter.reset();
        pdfComplete = true;
        std::unique_ptr<platform::AtomicFile> file = std::move(pdfFile);
        if (!ended) {
            file->discard();
            throw platform::Error(platform::ErrorCode::PdfWriterFailed, {pdfPath});
        }
        if (!file->commit())
            throw platform::Error(platform::ErrorCode::PdfFileNotCompleted, platform::withReason({pdfPath}, file->failure()));
    }

    // Drops the PDF written so far: the temporary file goes, the target stays as it was.
    void abandonPdf() {
        if (pdfPainter) pdfPainter->end();
        pdfPainter.reset();
        pdfWriter.reset();
        if (pdfFile) pdfFile->discard();
        pdfFile.reset();
        sent = 0;
    }

    void appendToPdf() {
        // After a completed file, the next document begins the next file at the same path.
        if (pdfComplete) {
            pdfComplete = false;
            sent = 0;
        }
        bool newFirstPage = true;
        if (!pdfPainter) {
            auto file = std::make_unique<platform::AtomicFile>(pdfPath);
            if (!file->open())
                throw platform::Error(platform::ErrorCode::CannotWritePdfFile, platform::withReason({pdfPath}, file->failure()));
            auto writer = std::make_unique<QPdfWriter>(file->device());
            writer->setResolution(dpi);
            writer->setCreator(QStringLiteral("Velmora"));
            writer->setTitle(QStringLiteral("Velmora"));
            writer->setPageLayout(pages.front().layout);
            auto painter = std::make_unique<QPainter>();
            if (!painter->begin(writer.get())) {
                file->discard();
                throw platform::Error(platform::ErrorCode::CannotStartPdfFile, {pdfPath});
            }
            pdfFile = std::move(file);
            pdfWriter = std::move(writer);
            pdfPainter = std::move(painter);
            newFirstPage = false;
        }
        try {
            paintPages(*pdfWriter, *pdfPainter, pages, newFirstPage, *pdfFile->device(), platform::ErrorCode::WritingFileFailed, {pdfPath});
            checkFlushed(*pdfFile->device(), platform::ErrorCode::WritingFileFailed, {pdfPath});
        } catch (...) {
            // The output is broken: nothing of it reaches the target, which keeps its old content.
            abandonPdf();
            pdfComplete = true;
            throw;
        }
    }

    void sendToQueue() {
        QTemporaryFile file(QDir::temp().filePath(QStringLiteral("velmora-XXXXXX.pdf")));
        if (!file.open()) throw platform::Error(platform::ErrorCode::CannotCreateSpoolFile, {file.errorString()});
        const platform::PendingTemporaryFile removedOnInterrupt(file.fileName());
        {
            QPdfWriter writer(&file);
            writer.setResolution(dpi);
            writer.setCreator(QStringLiteral("Velmora"));
            writer.setTitle(QStringLiteral("Velmora"));
            writer.setPageLayout(pages.front().layout);
            QPainter painter;
            if (!painter.begin(&writer)) throw platform::Error(platform::ErrorCode::CannotStartSpoolFile, {});
            paintPages(writer, painter, pages, false, file, platform::ErrorCode::WritingSpoolFileFailed, {});
            if (!painter.end()) {
                const QString reason = platform::writeFailureReason(file, 0);
                if (reason.isEmpty()) throw platform::Error(platform::ErrorCode::CannotCompleteSpoolFile, {});
                throw platform::Error(platform::ErrorCode::WritingSpoolFileFailed, {reason});
            }
        }
        checkFlushed(file, platform::ErrorCode::WritingSpoolFileFailed);
        QStringList options;
        if (duplex == PrinterSetup::Duplex::LongSide) options << "-o" << "sides=two-sided-long-edge";
        if (duplex == PrinterSetup::Duplex::ShortSide) options << "-o" << "sides=two-sided-short-edge";
        submitToQueue(queue, file.fileName(), options);
        pagesQueued += int(pages.size());
    }
};

QtPrinter::QtPrinter() : d(std::make_unique<Private>()) {
    ensureFonts();
    d->resetScale();
    const QString queue = cupsDefaultQueue();
    if (!queue.isEmpty() && cupsQueueExists(queue)) {
        const QPageLayout own = cupsQueueDefaultLayout(queue);
        if (own.isValid()) d->layout = own;
        d->output = Private::Output::Queue;
        d->queue = queue;
    }
    d->takeRequestFromDevice();
}

QtPrinter::~QtPrinter() {
    try {
        d->finishPdf();
    } catch (const std::exception& e) {
        qWarning("Velmora: %s", e.what());
    }
}

void QtPrinter::setFontName(const QString& name) {
    d->chosen.setName(name);
}
void QtPrinter::setFontSize(double points) {
    d->chosen.setSize(points);
}
void QtPrinter::setFontBold(bool bold) {
    d->chosen.setBold(bold);
}
void QtPrinter::setFontUnderline(bool underline) {
    d->chosen.setUnderline(underline);
}
QString QtPrinter::fontName() const { return d->chosen.name(); }
double QtPrinter::fontSize() const { return d->chosen.size(); }
bool QtPrinter::fontBold() const { return d->chosen.bold(); }
bool QtPrinter::fontUnderline() const { return d->chosen.underline(); }

double QtPrinter::textWidth(const QString& text) {
    return d->at.xs.lengthToUser(d->font().metrics().horizontalAdvance(text));
}
double QtPrinter::textHeight(const QString& /*text*/) {
    return d->at.ys.lengthToUser(d->font().lineStep());
}

void QtPrinter::setScale(double left, double top, double right, double bottom) {
    const QRectF area = d->layout.paintRect(QPageLayout::Point);
    const DeviceUnits device{double(d->dpi)};
    d->at.setUserArea(left, top, right, bottom, device.fromPoints(area.width()), device.fromPoints(area.height()));
}
double QtPrinter::currentX() const { return d->at.x; }
double QtPrinter::currentY() const { return d->at.y; }
void QtPrinter::setCurrentX(double x) {
    d->at.x = x;
}
void QtPrinter::setCurrentY(double y) {
    d->at.y = y;
}

void QtPrinter::print(const QString& text, bool lineEnd) {
    Page& page = d->page();
    GridLayouter& font = d->font();
    qreal width = 0;
    if (!text.isEmpty()) {
        GridLine line = font.layout(text);
        width = line.width;
        page.lines.push_back({d->at.device(), &font, std::move(line)});
    }
    d->at.advance(width, font.lineStep(), lineEnd);
}

void QtPrinter::setPageWidth(std::int32_t twips) {
    const double previous = d->reqW;
    d->reqW = twips;
    try {
        d->applyPageSize();
    } catch (...) {
        d->reqW = previous;
        throw;
    }
}
void QtPrinter::setPageHeight(std::int32_t twips) {
    const double previous = d->reqH;
    d->reqH = twips;
    try {
        d->applyPageSize();
    } catch (...) {
        d->reqH = previous;
        throw;
    }
}
std::int32_t QtPrinter::pageWidth() { return std::int32_t(std::lround(d->heldTwips().width())); }
std::int32_t QtPrinter::pageHeight() { return std::int32_t(std::lround(d->heldTwips().height())); }

void QtPrinter::newPage() {
    d->page();
    d->pages.push_back({d->layout, {}});
    d->at.x = 0;
    d->at.y = 0;
}

void QtPrinter::endDoc() {
    if (!d->pages.empty()) {
        switch (d->output) {
            case Private::Output::None:
                throw platform::Error(platform::ErrorCode::NoPageOutput, {});
            case Private::Output::Pdf:
                d->appendToPdf();
                break;
            case Private::Output::Queue:
                d->sendToQueue();
                break;
        }
        ++d->sent;
        d->pages.clear();
        d->pages.shrink_to_fit();
    }
    d->at.x = d->at.y = 0;
}

void QtPrinter::killDoc() {
    d->pages.clear();
    d->pages.shrink_to_fit();
    d->at.x = d->at.y = 0;
}

void QtPrinter::setPrinterName(const QString& queue) {
    const QString name = checkedQueue(queue);
    if (d->output == Private::Output::Queue && d->queue == name) return;
    d->finishPdf();
    // The queue's own paper and margins, unless a paper was chosen before and the queue can print
    // within its margins.
    const QPageLayout own = cupsQueueDefaultLayout(name);
    if (own.isValid() && (!d->layoutChosen || !marginsCover(d->layout, own))) d->layout = own;
    d->output = Private::Output::Queue;
    d->queue = name;
    d->sent = 0;
    try {
        d->applyPageSize();
    } catch (const platform::Error&) {
        d->takeRequestFromDevice();  // the queue keeps its own paper
    }
}

void QtPrinter::setOutputFile(const QString& path) {
    setPdfOutput(path);
}

void QtPrinter::setPdfOutput(const QString& path) {
    if (path.isEmpty()) throw platform::Error(platform::ErrorCode::NoPdfFileName, {});
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (d->output == Private::Output::Pdf && d->pdfPath == absolute && !d->pdfComplete) return;
    checkWritableFile(path, OutputFileKind::Pdf);
    d->finishPdf();
    if (!d->layoutChosen) d->layout = pdfDefaultLayout();
    d->output = Private::Output::Pdf;
    d->pdfPath = absolute;
    d->pdfComplete = false;
    d->sent = 0;
    d->applyPageSize();
}

bool QtPrinter::hasOutput() const { return d->output != Private::Output::None; }

QString QtPrinter::pdfOutputPath() const { return d->output == Private::Output::Pdf ? d->pdfPath : QString(); }

QString QtPrinter::outputDescription() const {
    switch (d->output) {
        case Private::Output::Queue:
            return QStringLiteral("CUPS queue %1").arg(d->queue);
        case Private::Output::Pdf:
            return QStringLiteral("PDF file %1").arg(d->pdfPath);
        case Private::Output::None:
            break;
    }
    return QLatin1String(kNoOutputDescription);
}

int QtPrinter::documentsSent() const { return d->sent; }

PrinterSetup QtPrinter::setup() const {
    PrinterSetup current;
    if (d->output == Private::Output::Queue) current.queue = d->queue;
    if (d->output == Private::Output::Pdf) current.pdfPath = d->pdfPath;
    current.layout = d->layout;
    current.duplex = d->duplex;
    return current;
}

void QtPrinter::applySetup(const PrinterSetup& choice) {
    // Pages go out as PDF: a choice of text mode taken here would print graphics on a printer
    // set up for its own fonts, so it is refused rather than quietly ignored.
    if (choice.textMode && !choice.queue.isEmpty())
        throw platform::Error(platform::ErrorCode::PagePrinterNoTextMode, {choice.queue});
    if (!choice.pdfPath.isEmpty()) {
        const QString path = QFileInfo(choice.pdfPath).absoluteFilePath();
        if (d->output != Private::Output::Pdf || d->pdfPath != path) {
            d->finishPdf();
            d->output = Private::Output::Pdf;
            d->pdfPath = path;
            d->pdfComplete = false;
            d->sent = 0;
        }
    } else if (!choice.queue.isEmpty()) {
        if (d->output != Private::Output::Queue || d->queue != choice.queue) {
            d->finishPdf();
            d->output = Private::Output::Queue;
            d->queue = choice.queue;
            d->sent = 0;
        }
    }
    if (choice.layout.isValid()) {
        d->layout = choice.layout;
        d->layoutChosen = true;
    }
    d->duplex = choice.duplex;
    d->takeRequestFromDevice();
}

void QtPrinter::completeOutput() {
    d->finishPdf();
}

void QtPrinter::discardOutput() {
    d->abandonPdf();
}

double QtPrinter::printableWidth() const {
    return double(std::lround(d->heldTwips().width()));
}

PrinterCapabilities QtPrinter::capabilities() const {
    PrinterCapabilities can;
    can.pdfFile = true;
    can.setupDialog = true;
    return can;
}

int QtPrinter::pagesQueued() const { return d->pagesQueued + (0); }

const std::vector<QtPrinter::Page>& QtPrinter::openPages() const { return d->pages; }
int QtPrinter::resolution() const { return d->dpi; }

}  // namespace velmora::output
