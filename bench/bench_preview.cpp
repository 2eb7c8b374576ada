// drawPreview on the last screen of an unpaged table of 32,761 rows against a table of 20 rows:
// the visibility bound keeps both at about one canvas of lines (goal: at most 1.2 times).
#include "bench_fixture.h"
#include <Velmora/core/print_state.h>
#include <Velmora/output/image_surface.h>
#include <Velmora/output/page_painter.h>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace velmora;

namespace {

core::TableText makeTable(int rows) {
    core::TableText t;
    t.strLines = {" 销售明细 ", "", " 打印日期： 1999年 3月 9日", "┏━━━━━┯━━━━━━━━━━┯━━━━┓",
                  "┃  名称    │    金额            │数量    ┃", "┠─────┼──────────┼────┨"};
    for (int i = 1; i <= rows; ++i)
        t.strLines.push_back("┃商品" + std::to_string(i % 1000) + "    │        " + std::to_string(i * 7) + ".50 │    " +
                             std::to_string(i % 97) + "┃");
    t.strLines.push_back("┗━━━━━┷━━━━━━━━━━┷━━━━┛");
    t.strLines.resize(t.strLines.size() + 2);
    t.intLine = std::int16_t(6 + rows);
    return t;
}

void drawLastScreen(benchmark::State& state) {
    const int rows = int(state.range(0));
    auto table = makeTable(rows);
    core::打印专用 s;
    s.strBbName = "宋体";
    s.intBbSize = 10;
    s.strBtName = "宋体";
    s.intBtSize = 16;
    s.strBrName = "宋体";
    s.intBrSize = 9;
    s.lonPaperW = 12000;
    s.intPages = 1;
    // The preview canvas's picture without its widget: 560 × 240 pixels at 96 DPI.
    output::ImageSurface canvas(QSize(560, 240), 96, 96);
    canvas.setBackColour(0xFFF7F7);
    const double width = 8400, height = 3600;  // twips at 96 DPI
    output::PreviewTarget target{canvas, width, height, [&] { canvas.clear(); },
                                  [&](std::uint32_t c) { canvas.setTextColour(c); }};
    // The last screen: the scroll position at the bottom rule less one canvas of lines.
    const int v = std::max(0, int(table.intLine) - 12);
    core::PageLayout figures;
    figures.lonRows1 = 20;
    figures.lonRowsN = 26;
    figures.strIndent = QString(20, ' ');
    output::PreviewInput in{table, core::pageFormat(s), 0, " 销售明细 ", "1", v, figures};
    for (auto _ : state) {
        auto r = output::drawPreview(target, in);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(drawLastScreen)->Arg(20)->Arg(32761)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.ratio("drawLastScreen/32761", "drawLastScreen/20");
    std::printf("\ndrawPreview last screen: 32,761 rows %.2fx 20 rows\n", ratio);
    bench::printFigure("preview_last_screen", ratio, "x", "<=", 1.2);
    benchmark::Shutdown();
    return 0;
}
