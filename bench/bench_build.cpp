// Building the table text of a 32,761-row x 10-column SQLite table (mixed types, Chinese text)
// against reading the same rows raw (sqlite3_step + sqlite3_column_text for every cell) in the
// same run. Prints the ratio; the goal is at most 1.5x.
#include "bench_fixture.h"
#include <Velmora/core/table_builder.h>
#include <Velmora/platform/dao_recordset.h>

#include <QDate>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace velmora::bench;

void BM_SqliteRawRead(benchmark::State& state) { rawReadLoop(state, kQuery, kRows); }

// The result set's share of the build: MoveLast, count, MoveFirst, every value until Eof.
void BM_DaoCountAndWalk(benchmark::State& state) {
    using namespace velmora;
    for (auto _ : state) {
        platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
        set.MoveLast();
        benchmark::DoNotOptimize(set.rowCount());
        set.MoveFirst();
        const int columns = set.columnCount();
        std::size_t bytes = 0;
        for (; !set.Eof(); set.MoveNext())
            for (int i = 0; i < columns; ++i) bytes += set.value(i).text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The window's whole data-loading step: open, MoveLast and count, size the model, build.
void BM_BuildTableText(benchmark::State& state) {
    using namespace velmora;
    for (auto _ : state) {
        platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
        core::TableText table;
        core::loadTableText(table, set);
        core::daoDy(table, set, QStringLiteral("商品销售表"), state.range(0) != 0, QDate(2024, 5, 1));
        if (table.intLine != 6 + kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table.strLines.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_SqliteRawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoCountAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTableText)->Arg(0)->Arg(1)->ArgName("seqNo")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchDatabase db("bench-build");
    databasePath() = db.path();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.perIteration;
    std::printf("\n");
    for (const auto& [name, time] : t)
        if (name != "BM_SqliteRawRead")
            std::printf("%-32s %.2fx the raw SQLite read\n", name.c_str(), reporter.ratio(name, "BM_SqliteRawRead"));
    printFigure("build", reporter.ratio("BM_BuildTableText/seqNo:0", "BM_SqliteRawRead"), "x", "<=", 1.5);
    printFigure("build_seq", reporter.ratio("BM_BuildTableText/seqNo:1", "BM_SqliteRawRead"), "x", "<=", 1.5);
    benchmark::Shutdown();
    return 0;
}
