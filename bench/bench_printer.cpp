// Printing a 32,761-record table to PDF through QtPrinter against a bare QPainter loop that draws
// the same lines into a paginated PDF, in the same run. Goal: QtPrinter at most 1.5× the bare loop.
//
// The lines are ready made (a rule and a row per record, 40 rows a page, 9 pt "宋体" on continuous
// paper); QtPrinter ends a document every 5 pages as the print job does, so each is appended to the
// one PDF file. Reports the ratio and the peak resident memory.
#include "bench_fixture.h"
#include <Velmora/output/fonts.h>
#include <Velmora/output/qt_printer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using velmora::output::QtPrinter;

// With 40 rows a page, 32,761 records fill 819 pages and leave one row for page 820, so both loops
// also end on a short page.
constexpr int kRecords = 32761;
constexpr int kRowsPerPage = 40;
constexpr int kPagesPerDocument = 5;
// In twips, 20 to the point: 21000 × 16032 is 1050 × 801.6 pt.
constexpr std::int32_t kPaperW = 21000, kPaperH = 16032;
constexpr double kFontSize = 9;

struct Table {
    QString top, header, rule, bottom;
    std::vector<QString> rows;
};

// Built on the first call and kept until exit. Both benchmarks call it before starting their
// clock, so that building the strings doesn't count as printing time.
const Table& table() {
    static const Table t = [] {
        Table t;
        t.top = QStringLiteral("┏━━━━━━┯━━━━━━━━━━━━┯━━━━━━━━┯━━━━━━━━━━┯━━━━━━━━┯━━━━━━━━━━┯━━━━━━┓");
        t.header = QStringLiteral("┃  序号  │    商品名称    │  规格  │   单价   │  数量  │   金额   │ 备注 ┃");
        t.rule = QStringLiteral("┠──────┼────────────┼────────┼──────────┼────────┼──────────┼──────┨");
        t.bottom = QStringLiteral("┗━━━━━━┷━━━━━━━━━━━━┷━━━━━━━━┷━━━━━━━━━━┷━━━━━━━━┷━━━━━━━━━━┷━━━━━━┛");
        t.rows.reserve(kRecords);
        for (int i = 1; i <= kRecords; ++i) {
            // Every 7th row holds a sign the fonts draw narrower than its cells.
            const QString packing = i % 7 == 0 ? QStringLiteral("10×20mm ") : QStringLiteral("500g/袋 ");
            // Widths count QChars, not printed cells. Record 1000, for example, gets product
            // number 000, price 1000 % 997 + 0.5 = 3.50, quantity 1000 % 113 = 96 and amount
            // 336.00.
            t.rows.push_back(QStringLiteral("┃%1│%2│%3│%4│%5│%6│  %7┃")
                                 .arg(i, 12)
                                 .arg(QStringLiteral("示例商品%1号").arg(i % 1000, 3, 10, QLatin1Char('0')).leftJustified(20))
                                 .arg(packing.leftJustified(16))
                                 .arg(QString::number(i % 997 + 0.5, 'f', 2), 20)
                                 .arg(i % 113, 16)
                                 .arg(QString::number((i % 997 + 0.5) * (i % 113), 'f', 2), 20)
                                 .arg(QStringLiteral("无"), 8));
        }
        return t;
    }();
    return t;
}

// A high-water mark for the whole process, in KiB on Linux. It never falls, so a later reading
// includes whatever an earlier benchmark reached.
long peakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Filled by the two benchmarks and read by main once they have run. Seconds still at 0 mean that
// the benchmark was filtered out.
double bareSeconds = 0, printerSeconds = 0;
long rssAfterBare = 0, rssAfterPrinter = 0;
qint64 bareBytes = 0, printerBytes = 0;

void printThroughQtPrinter(const QString& path) {
    const Table& t = table();
    QtPrinter printer;
    printer.setPdfOutput(path);
    // Run at the start and again after each endDoc; pages begun with newPage go on with the
    // settings already made.
    auto pageSetup = [&] {
        printer.setPageWidth(kPaperW);
        printer.setPageHeight(kPaperH);
        printer.setScale(0, 0, kPaperW, kPaperH);
        printer.setCurrentX(0);
        printer.setFontName(QStringLiteral("宋体"));
        printer.setFontSize(kFontSize);
        printer.setFontBold(false);
    };
    pageSetup();
    int page = 1;
    printer.print(t.top);
    printer.print(t.header);
    for (int i = 0; i < kRecords; ++i) {
        // The page break comes before the row that opens the next page, so i = 40 starts page 2.
        // Testing i > 0 keeps record 0 from closing a page that has no rows yet.
        if (i > 0 && i % kRowsPerPage == 0) {
            printer.print(t.bottom);
            // Here page is still the number of the page just filled, so it must be raised only
            // after this test. At i = 200 page 5 ends the first document; the 820 pages make 164
            // documents, the last one ended after the loop.
            if (page % kPagesPerDocument == 0) {
                printer.endDoc();
                pageSetup();
            } else {
                printer.newPage();
            }
            ++page;
            printer.print(t.top);
            printer.print(t.header);
        }
        printer.print(t.rule);
        printer.print(t.rows[std::size_t(i)]);
    }
    printer.print(t.bottom);
    printer.endDoc();
    printer.completeOutput();
}

// Draws the same lines with the same page breaks, but as a single document, with none of
// QtPrinter's work in between.
void printBare(const QString& path) {
    const Table& t = table();
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QPdfWriter writer(&file);
    // Resolution and page size are set before the painter begins, so that they hold from the first
    // page and the font metrics below come out in 1200 dpi units.
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QSizeF(kPaperW / 20.0, kPaperH / 20.0), QPageSize::Point));
    QPainter painter(&writer);
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(kFontSize);
    painter.setFont(font);
    const QFontMetricsF fm(font, &writer);
    const qreal step = fm.lineSpacing();
    // drawText takes the baseline, so the first line sits one ascent below the top; each new page
    // has to start from there again.
    qreal y = fm.ascent();
    auto line = [&](const QString& text) {
        painter.drawText(QPointF(0, y), text);
        y += step;
    };
    line(t.top);
    line(t.header);
    for (int i = 0; i < kRecords; ++i) {
        if (i > 0 && i % kRowsPerPage == 0) {
            line(t.bottom);
            writer.newPage();
            y = fm.ascent();
            line(t.top);
            line(t.header);
        }
        line(t.rule);
        line(t.rows[std::size_t(i)]);
    }
    line(t.bottom);
    // Ending the painter finishes the PDF while the writer and the file still exist.
    painter.end();
}

// Created on first use and removed with both PDFs when the program exits, so the sizes must be
// read before then.
QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

void BM_BareQPainterLoop(benchmark::State& state) {
    table();
    const QString path = workDir().filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        printBare(path);
        bareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Read before BM_QtPrinter starts, while the peak still belongs to the bare loop and the
    // table.
    rssAfterBare = peakRssKiB();
    bareBytes = QFileInfo(path).size();
    // Rounds up: (32761 + 39) / 40 = 820.
    state.counters["pages"] = (kRecords + kRowsPerPage - 1) / kRowsPerPage;
    state.counters["peak_rss_MiB"] = rssAfterBare / 1024.0;
}

void BM_QtPrinter(benchmark::State& state) {
    table();
    const QString path = workDir().filePath(QStringLiteral("printer.pdf"));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        printThroughQtPrinter(path);
        printerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    rssAfterPrinter = peakRssKiB();
    printerBytes = QFileInfo(path).size();
    state.counters["pages"] = (kRecords + kRowsPerPage - 1) / kRowsPerPage;
    state.counters["peak_rss_MiB"] = rssAfterPrinter / 1024.0;
    // Left out when the bare loop was filtered away, as there is nothing to divide by.
    if (bareSeconds > 0) state.counters["ratio_to_bare"] = printerSeconds / bareSeconds;
}

// Registration order matters: the bare loop runs first, which gives the second benchmark its
// divisor and keeps QtPrinter's memory out of the first peak. One iteration already prints the
// whole table.
BENCHMARK(BM_BareQPainterLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_QtPrinter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QGuiApplication, which picks its platform when constructed; a value set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    velmora::output::ensureFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both times are needed for a ratio, so a run filtered to one benchmark prints no summary.
    if (bareSeconds > 0 && printerSeconds > 0) {
        const double ratio = printerSeconds / bareSeconds;
        std::printf("QtPrinter %.2f s, bare QPainter loop %.2f s: ratio %.2f (goal <= 1.5) %s\n", printerSeconds,
                    bareSeconds, ratio, ratio <= 1.5 ? "MET" : "MISSED");
        std::printf("PDF sizes: QtPrinter %lld bytes, bare %lld bytes\n", (long long)printerBytes, (long long)bareBytes);
        std::printf("peak resident memory: %.1f MiB after the bare loop, %.1f MiB after QtPrinter\n",
                    rssAfterBare / 1024.0, rssAfterPrinter / 1024.0);
        velmora::bench::printFigure("qtprinter_vs_bare", ratio, "x", "<=", 1.5);
    }
    return 0;
}
