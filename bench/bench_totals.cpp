// Totals over two numeric columns of the 32,761-row benchmark table against reading the same
// rows raw (sqlite3_step + sqlite3_column_text for every cell) in the same run, goal at most
// 1.2x; and switching the sequence-number column on and off against building the table, goal
// under 5%.
//
// A totals line needs one line index more than the 32,761 rows leave in the 16-bit range, so
// the totals run over the first 32,760 rows (the raw read over the same rows).
#include "bench_fixture.h"
#include <Velmora/core/seq_column.h>
#include <Velmora/core/table_builder.h>
#include <Velmora/core/totals.h>
#include <Velmora/platform/dao_recordset.h>

#include <QDate>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace velmora::bench;

constexpr int kTotalsRows = 32760;
const char* const kTotalsQuery = "SELECT * FROM 商品销售 LIMIT 32760";

void BM_SqliteRawRead(benchmark::State& state) { rawReadLoop(state, kTotalsQuery, kTotalsRows); }

// 数量 and 单价 chosen, confirmed, then unticked again so that the next round starts alike.
void BM_Totals(benchmark::State& state) {
    using namespace velmora;
    platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kTotalsQuery));
    core::TableText table;
    core::loadTableText(table, set);
    core::daoDy(table, set, QStringLiteral("商品销售表"), false, QDate(2024, 5, 1));
    table.intSumFlags[2] = -1;
    table.intSumFlags[3] = -1;
    for (auto _ : state) {
        core::daoTotals(table, set, false, true);
        core::removeTotalsLine(table);
    }
    state.SetItemsProcessed(state.iterations() * kTotalsRows);
}

void BM_BuildTableText(benchmark::State& state) {
    using namespace velmora;
    for (auto _ : state) {
        platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
        core::TableText table;
        core::loadTableText(table, set);
        core::daoDy(table, set, QStringLiteral("商品销售表"), false, QDate(2024, 5, 1));
        benchmark::DoNotOptimize(table.strLines.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One switch of 顺序号 (on, then off in the next round) on the built 32,761-row table.
void BM_SeqColumnToggle(benchmark::State& state) {
    using namespace velmora;
    platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
    core::TableText table;
    core::loadTableText(table, set);
    core::daoDy(table, set, QStringLiteral("商品销售表"), false, QDate(2024, 5, 1));
    bool on = false;
    for (auto _ : state) {
        on = !on;
        core::rewriteSeqColumn(table, on, false, table.varSums[0]);
        benchmark::DoNotOptimize(table.strLines.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_SqliteRawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Totals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTableText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeqColumnToggle)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchDatabase db("bench-totals");
    databasePath() = db.path();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double totals = reporter.ratio("BM_Totals", "BM_SqliteRawRead");
    const double toggle = reporter.ratio("BM_SeqColumnToggle", "BM_BuildTableText") * 100;
    std::printf("\nBM_Totals          %6.2fx the raw SQLite read of the same rows (goal at most 1.20x)\n", totals);
    std::printf("BM_SeqColumnToggle %6.2f%% of the table build (goal under 5%%)\n", toggle);
    printFigure("totals", totals, "x", "<=", 1.2);
    printFigure("seq_toggle", toggle, "%", "<", 5);
    benchmark::Shutdown();
    return 0;
}
