// The sample table printed three ways, as the people with dot-matrix printers would get it:
// in text mode (the printer's byte stream, GB2312 text in its own fonts), through the PDF route
// (the PDF a CUPS queue gets), and through the PDF route rasterised by ghostscript's 24-pin
// lq850 device (the head graphics a printer driver makes of that PDF). Bytes per page and time
// per page of each. Goal: text mode at least 50× fewer bytes a page than the raster.
//
// The sample database (examples/sample.db, `SELECT * FROM 商品销售`, 360 rows with the
// sequence-number column), style 2 (分页多标题), fanfold paper 21000 × 16032 twips (1050 × 802 pt),
// 宋体: title 16 pt bold, date line 9 pt, body 10 pt. Page 1 alone is measured as well, the page
// the figures of the request that asked for text mode were taken on.
#include <Velmora/core/print_state.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/text_mode_printer.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/session/batch_ui.h>
#include <Velmora/session/context.h>
#include <Velmora/session/print_job.h>
#include <Velmora/session/table_document.h>
#include <Velmora/session/ui.h>

#include "bench_fixture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using namespace velmora;

QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

struct Outcome {
    double seconds = 0;
    qint64 bytes = 0;
    int pages = 0;
};
Outcome textMode, pdfRoute, raster, textPage1, rasterPage1;

core::打印专用 sampleState(platform::ResultSet& set) {
    core::打印专用 s;
    s.strSetKind = QStringLiteral("DAO");
    s.objDaoSet = &set;
    s.strTitle = QStringLiteral("商品销售表");
    s.bolSeqNo = core::kTrue;
    s.intStyle = 2;
    s.lonPaperW = 21000;
    s.lonPaperH = 16032;
    s.strBtName = s.strBrName = s.strBbName = QStringLiteral("宋体");
    s.intBtSize = 16;
    s.bolBtBold = core::kTrue;
    s.intBrSize = 9;
    s.intBbSize = 10;
    return s;
}

// Prints the sample on `printer`, laid out on it, pages 1 to `toPage` (0: the last); returns the
// time of the print job and the pages it printed.
template <class Device>
Outcome printSample(Device& printer, const QString& output, int toPage) {
    platform::DaoRecordset set(QStringLiteral(VELMORA_SAMPLE_DB), QStringLiteral("SELECT * FROM 商品销售"));
    core::打印专用 state = sampleState(set);
    session::TableDocument doc(session::Context{state, output::DeviceSlot::over(printer), session::ui()});
    doc.open();
    if constexpr (std::is_same_v<Device, output::TextModePrinter>)
        printer.setTextOutput(output);
    else
        printer.setPdfOutput(output);
    state.intFromPage = 1;
    state.intToPage = std::int16_t(toPage ? toPage : state.intPages);
    state.intCopies = 1;
    state.intPrnMode = 0;
    const auto start = std::chrono::steady_clock::now();
    const session::PrintResult result = session::printTable(doc.jobInput(), state, printer, session::ui());
    printer.completeOutput();
    Outcome out;
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.bytes = QFileInfo(output).size();
    out.pages = result.pagesSent;
    return out;
}

// ghostscript's lq850 device on the PDF: the 24-pin head graphics of every page.
Outcome rasterise(const QString& pdf, const QString& output, int pages, int lastPage) {
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    Outcome out;
    if (gs.isEmpty()) return out;
    QStringList args{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=lq850", "-sOutputFile=" + output};
    if (lastPage) args << QStringLiteral("-dLastPage=%1").arg(lastPage);
    args << pdf;
    QProcess process;
    const auto start = std::chrono::steady_clock::now();
    process.start(gs, args);
    process.waitForFinished(600000);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return out;
    out.bytes = QFileInfo(output).size();
    out.pages = pages;
    return out;
}

void BM_TextMode(benchmark::State& state) {
    for (auto _ : state) {
        output::TextModePrinter printer;
        textMode = printSample(printer, workDir().filePath("sample.prn"), 0);
    }
    state.counters["pages"] = textMode.pages;
    state.counters["bytes_per_page"] = double(textMode.bytes) / std::max(textMode.pages, 1);
}

void BM_PdfRoute(benchmark::State& state) {
    for (auto _ : state) {
        output::QtPrinter printer;
        pdfRoute = printSample(printer, workDir().filePath("sample.pdf"), 0);
    }
    state.counters["pages"] = pdfRoute.pages;
    state.counters["bytes_per_page"] = double(pdfRoute.bytes) / std::max(pdfRoute.pages, 1);
}

void BM_PdfRasterisedLq850(benchmark::State& state) {
    for (auto _ : state) raster = rasterise(workDir().filePath("sample.pdf"), workDir().filePath("sample.lq850"), pdfRoute.pages, 0);
    if (!raster.pages) state.SkipWithError("ghostscript (gs) did not rasterise the PDF");
    state.counters["pages"] = raster.pages;
    state.counters["bytes_per_page"] = double(raster.bytes) / std::max(raster.pages, 1);
}

void BM_PageOne(benchmark::State& state) {
    for (auto _ : state) {
        output::TextModePrinter printer;
        textPage1 = printSample(printer, workDir().filePath("page1.prn"), 1);
        rasterPage1 = rasterise(workDir().filePath("sample.pdf"), workDir().filePath("page1.lq850"), 1, 1);
    }
    state.counters["text_bytes"] = double(textPage1.bytes);
    state.counters["raster_bytes"] = double(rasterPage1.bytes);
}

BENCHMARK(BM_PdfRoute)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_TextMode)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PdfRasterisedLq850)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageOne)->Unit(benchmark::kMillisecond)->Iterations(1);

double perPage(qint64 bytes, int pages) { return pages > 0 ? double(bytes) / pages : -1; }

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    output::ensureFonts();
    session::setUi(std::make_unique<session::BatchUi>(QStringList{}, stdout));
    benchmark::Initialize(&argc, argv);
    velmora::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double textBytes = perPage(textMode.bytes, textMode.pages);
    const double pdfBytes = perPage(pdfRoute.bytes, pdfRoute.pages);
    const double rasterBytes = perPage(raster.bytes, raster.pages);
    const auto ms = [&](const std::string& name, int pages) {
        const auto it = reporter.perIteration.find(name);
        return it == reporter.perIteration.end() || pages <= 0 ? -1.0 : it->second / pages;
    };
    const double textMs = ms("BM_TextMode/iterations:1/repeats:3", textMode.pages);
    const double pdfMs = ms("BM_PdfRoute/iterations:1/repeats:3", pdfRoute.pages);
    const double rasterMs = raster.pages ? 1000 * raster.seconds / raster.pages + pdfMs : -1;
    std::printf("\n%-34s %8s %14s %12s\n", "", "pages", "bytes a page", "ms a page");
    std::printf("%-34s %8d %14.0f %12.2f\n", "text mode (ESC/P-K, GB2312)", textMode.pages, textBytes, textMs);
    std::printf("%-34s %8d %14.0f %12.2f\n", "PDF route", pdfRoute.pages, pdfBytes, pdfMs);
    std::printf("%-34s %8d %14.0f %12.2f\n", "PDF route through gs lq850", raster.pages, rasterBytes, rasterMs);
    std::printf("page 1 alone: text mode %lld bytes, lq850 raster %lld bytes\n", (long long)textPage1.bytes,
                (long long)rasterPage1.bytes);
    std::printf("figure: text_mode_bytes_page %.0f bytes - - reported\n", textBytes);
    std::printf("figure: text_mode_vs_pdf_bytes %.1f x - - reported\n", textBytes > 0 ? pdfBytes / textBytes : -1);
    velmora::bench::printFigure("raster_vs_text_mode_bytes", textBytes > 0 && rasterBytes > 0 ? rasterBytes / textBytes : -1,
                                "x", ">=", 50);
    std::printf("figure: text_mode_vs_pdf_time %.2f x - - reported\n", textMs > 0 && pdfMs > 0 ? pdfMs / textMs : -1);
    std::printf("figure: text_mode_vs_raster_time %.1f x - - reported\n", textMs > 0 && rasterMs > 0 ? rasterMs / textMs : -1);
    return 0;
}
