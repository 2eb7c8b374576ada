// Reading a 32,761-row x 10-column SQLite table as text: DaoRecordset against a plain SQLite C
// loop (sqlite3_step + sqlite3_column_text for every cell) in the same run. Prints the ratios;
// the goal is at most 1.3x for the walk.
#include "bench_fixture.h"
#include <Velmora/platform/dao_recordset.h>

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace velmora::bench;

void BM_SqliteCLoop(benchmark::State& state) { rawReadLoop(state, kQuery, kRows); }

// Open, then the walk every caller makes: value(i) of every column until Eof.
void BM_DaoRecordsetWalk(benchmark::State& state) {
    for (auto _ : state) {
        velmora::platform::DaoRecordset rs(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
        const int columns = rs.columnCount();
        std::size_t bytes = 0;
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < columns; ++i) bytes += rs.value(i).text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// What the table builder does: MoveLast, RecordCount, MoveFirst, then the walk.
void BM_DaoRecordsetCountAndWalk(benchmark::State& state) {
    for (auto _ : state) {
        velmora::platform::DaoRecordset rs(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
        rs.MoveLast();
        if (rs.RecordCount() != kRows) state.SkipWithError("wrong count");
        rs.MoveFirst();
        const int columns = rs.Fields().Count();
        std::size_t bytes = 0;
        for (; !rs.Eof(); rs.MoveNext())
            for (int i = 0; i < columns; ++i) bytes += rs.value(i).text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_SqliteCLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoRecordsetWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoRecordsetCountAndWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchDatabase db("bench-resultset");
    databasePath() = db.path();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double walk = reporter.ratio("BM_DaoRecordsetWalk", "BM_SqliteCLoop");
    const double counted = reporter.ratio("BM_DaoRecordsetCountAndWalk", "BM_SqliteCLoop");
    std::printf("\nBM_DaoRecordsetWalk          %.2fx the plain SQLite C loop\n", walk);
    std::printf("BM_DaoRecordsetCountAndWalk  %.2fx the plain SQLite C loop\n", counted);
    printFigure("resultset_walk", walk, "x", "<=", 1.3);
    benchmark::Shutdown();
    return 0;
}
