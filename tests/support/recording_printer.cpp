/*
 * Stands in for a printer by writing each operation to a transcript and building pages of
 * positioned lines in memory. Operations that change state call record() first, which may throw on
 * request, and only then touch the font, position, page size or pages. print() and newPage() fill
 * openPages, endDoc() moves them to sentDocuments and killDoc() drops them. ScopedRecordingPrinter
 * puts one such recorder in place of the process-wide printer and its factory, and puts the
 * earlier ones back at the end.
 */
#include "support/recording_printer.h"

#include <Velmora/platform/error.h>

#include <cmath>

namespace velmora::testing {

namespace {
std::string num(double v) {
    // Whole values lose their decimals: 567.0 gives "567", while 10.5 gives "10.500000". The bound
    // keeps the cast within the range of long long.
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}
}  // namespace

RecordingPrinter::RecordingPrinter() {
    font_ = {"宋体", 9, false, false};
    widthRule = [](const QString& text, const FontState& f) {
        double w = 0;
        // Counts code points, so a character outside the basic plane is one wide character, not
        // two. At size 9, "宋体A" is 180 + 180 + 90 = 450 twips wide.
        for (char32_t c : text.toUcs4()) w += (c > 128 ? 20.0 : 10.0) * f.size;
        return w;
    };
    heightRule = [](const QString&, const FontState& f) { return f.size * 20 * 1.25; };
}

void RecordingPrinter::record(const std::string& line) {
    // The name ends at the first blank, so "print+ abc" is the operation "print+" and a failOn of
    // "print" does not match it.
    const auto op = line.substr(0, line.find(' '));
    if (!failOn.isEmpty() && failOn.toStdString() == op) {
        // Cleared before the throw, so the failure happens once and a retry succeeds. The failed
        // operation is not in the transcript, and its caller has not changed any state yet.
        failOn.clear();
        // Stands for a print driver's own words, which the library passes on as they came.
        throw platform::Error("recording printer: " + op + " failed");
    }
    transcript.push_back(line);
}

std::string RecordingPrinter::transcriptText() const {
    std::string out;
    for (const auto& l : transcript) out += l + "\n";
    return out;
}

std::string RecordingPrinter::sentText() const {
    std::string out;
    // Pages still open or discarded by killDoc() do not appear here; a blank page still gives its
    // "--- page" line.
    for (const auto& doc : sentDocuments)
        for (const auto& page : doc) {
            out += "--- page\n";
            for (const auto& l : page.lines) out += l.text.toStdString() + "\n";
        }
    return out;
}

void RecordingPrinter::setFontName(const QString& name) {
    record("font " + name.toStdString());
    font_.name = name;
}
void RecordingPrinter::setFontSize(double points) {
    record("size " + num(points));
    font_.size = points;
}
void RecordingPrinter::setFontBold(bool bold) {
    record(std::string("bold ") + (bold ? "1" : "0"));
    font_.bold = bold;
}
void RecordingPrinter::setFontUnderline(bool underline) {
    record(std::string("underline ") + (underline ? "1" : "0"));
    font_.underline = underline;
}
double RecordingPrinter::textWidth(const QString& text) { return widthRule(text, font_); }
double RecordingPrinter::textHeight(const QString& text) { return heightRule(text, font_); }

void RecordingPrinter::setScale(double left, double top, double right, double bottom) {
    record("scale " + num(left) + " " + num(top) + " " + num(right) + " " + num(bottom));
    // The position moves to the top left corner of the new scale; the right and bottom edges are
    // just recorded.
    x_ = left;
    y_ = top;
}
void RecordingPrinter::setCurrentX(double x) {
    record("x " + num(x));
    x_ = x;
}
void RecordingPrinter::setCurrentY(double y) {
    record("y " + num(y));
    y_ = y;
}

void RecordingPrinter::print(const QString& text, bool lineEnd) {
    record((lineEnd ? "print " : "print+ ") + text.toStdString());
    // The first print of a document opens its first page.
    if (openPages.empty()) openPages.emplace_back();
    auto& lines = openPages.back().lines;
    // A piece after one without line end extends that line, which keeps the position and font of
    // its first piece: print("ab", false) and then print("c") leave the single line "abc". Setting
    // x or y in between does not start a new line.
    if (pendingPiece_ && !lines.empty()) {
        lines.back().text += text;
    } else {
        QString font = font_.name + " " + QString::number(font_.size);
        if (font_.bold) font += " B";
        if (font_.underline) font += " U";
        lines.push_back({x_, y_, text, font});
    }
    if (lineEnd) {
        // The step down uses the last piece's text and the current font: with the default rule at
        // size 9 it is 9 * 20 * 1.25 = 225 twips.
        y_ += heightRule(text, font_);
        x_ = 0;
        pendingPiece_ = false;
    } else {
        x_ += widthRule(text, font_);
        pendingPiece_ = true;
    }
}

void RecordingPrinter::applyPageSize() {
    if (pageSizeRule) {
        // The rule gets the requested sizes, not the held ones, so its own adjustments do not feed
        // into the next call. Width and height are set one at a time, so it also sees the new
        // width paired with the old height.
        auto [w, h] = pageSizeRule(reqW_, reqH_);
        heldW_ = w;
        heldH_ = h;
    } else {
        heldW_ = reqW_;
        heldH_ = reqH_;
    }
}
void RecordingPrinter::setPageWidth(std::int32_t twips) {
    record("width " + std::to_string(twips));
    reqW_ = twips;
    applyPageSize();
}
void RecordingPrinter::setPageHeight(std::int32_t twips) {
    record("height " + std::to_string(twips));
    reqH_ = twips;
    applyPageSize();
}
void RecordingPrinter::newPage() {
    record("newpage");
    // A new page before any print leaves a blank first page, so two pages are then open. The x
    // position is kept.
    if (openPages.empty()) openPages.emplace_back();
    openPages.emplace_back();
    y_ = 0;
    pendingPiece_ = false;
}
void RecordingPrinter::endDoc() {
    record("enddoc");
    // A document without pages is recorded as ended but not counted as sent.
    if (!openPages.empty()) sentDocuments.push_back(std::move(openPages));
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    openPages.clear();
    x_ = y_ = 0;
    pendingPiece_ = false;
}
void RecordingPrinter::killDoc() {
    record("killdoc");
    openPages.clear();
    x_ = y_ = 0;
    pendingPiece_ = false;
}
void RecordingPrinter::setPrinterName(const QString& queue) {
    record("printer " + queue.toStdString());
    // The queue name and the output file share this field, so outputDescription() gives whichever
    // was set last.
    output_ = queue;
}
output::PrinterCapabilities RecordingPrinter::capabilities() const {
    output::PrinterCapabilities can;
    can.pdfFile = true;
    return can;
}

output::PrinterSetup RecordingPrinter::setup() const { throw platform::Error(platform::ErrorCode::NoSetupDialog, {}); }
void RecordingPrinter::applySetup(const output::PrinterSetup&) { throw platform::Error(platform::ErrorCode::NoSetupDialog, {}); }

void RecordingPrinter::setOutputFile(const QString& path) {
    record("pdf " + path.toStdString());
    output_ = path;
}

ScopedRecordingPrinter::ScopedRecordingPrinter() {
    auto owned = std::make_unique<RecordingPrinter>();
    // The pointer is taken before ownership passes to setPrinter(), as owned is empty afterwards.
    printer_ = owned.get();
    previous_ = output::setPrinter(std::move(owned));
    // Controls made meanwhile print on the same recorder.
    RecordingPrinter* recorder = printer_;
    previousFactory_ = output::setPrinterFactory(
        [recorder] { return std::shared_ptr<output::Printer>(recorder, [](output::Printer*) {}); });
}
ScopedRecordingPrinter::~ScopedRecordingPrinter() {
    // The factory goes back first, so it can no longer hand out the recorder once that has been
    // replaced.
    output::setPrinterFactory(std::move(previousFactory_));
    output::setPrinter(std::move(previous_));
}

}  // namespace velmora::testing
