// Totals over two numeric columns of the 32,761-row benchmark table against reading the same
// rows raw (sqlite3_step + sqlite3_column_text for every cell) in the same run, goal at most
// 1.2x; and switching the sequence-number column on and off against building the table, goal
// under 5%.
//
// A totals line needs one line index more than the 32,761 rows leave in the 16-bit range, so
// the totals run over the first 32,760 rows (the raw read over the same rows).
#include "capture/seq_column.h"
#include "capture/table_builder.h"
#include "capture/totals.h"
#include "platform/dao_recordset.h"

#include <QDate>
#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRows = 32761;
constexpr int kTotalsRows = 32760;
const char* const kQuery = "SELECT * FROM 商品销售";
const char* const kTotalsQuery = "SELECT * FROM 商品销售 LIMIT 32760";

std::string& databasePath() {
    static std::string path;
    return path;
}

void createTable(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const std::string sql =
        "CREATE TABLE 商品销售(商品编号 CHAR(8), 商品名称 VARCHAR(20), 数量 INTEGER, 单价 DECIMAL(10,2),"
        " 折扣 REAL, 销售日期 DATE, 已结算 BOOLEAN, 备注 TEXT, 库存 BIGINT, 门店 VARCHAR(10));"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + std::to_string(kRows) + ")"
        "INSERT INTO 商品销售 SELECT printf('SP%06d', i), '文具' || (i % 97) || '号', i % 500, (i % 1000) / 4.0,"
        " (i % 10) / 10.0 + 0.05, date('2024-01-01', '+' || (i % 366) || ' days'), i % 2,"
        " CASE WHEN i % 5 = 0 THEN NULL ELSE '备注文字 memo ' || i END, i * 1000, '一号店' FROM c;";
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
        throw std::runtime_error(error ? error : "cannot build the benchmark table");
    sqlite3_close(db);
}

void BM_SqliteRawRead(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kTotalsQuery, -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        std::size_t bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < columns; ++i) {
                const unsigned char* text = sqlite3_column_text(stmt, i);
                benchmark::DoNotOptimize(text);
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
            }
        benchmark::DoNotOptimize(bytes);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kTotalsRows);
}

// 数量 and 单价 chosen, confirmed, then unticked again so that the next round starts alike.
void BM_Totals(benchmark::State& state) {
    using namespace velmora;
    platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kTotalsQuery));
    capture::TableText table;
    capture::loadTableText(table, set);
    capture::daoDy(table, set, QStringLiteral("商品销售表"), false, QDate(2024, 5, 1));
    table.intSumFlags[2] = -1;
    table.intSumFlags[3] = -1;
    for (auto _ : state) {
        capture::daoTotals(table, set, false, true);
        capture::removeTotalsLine(table);
    }
    state.SetItemsProcessed(state.iterations() * kTotalsRows);
}

void BM_BuildTableText(benchmark::State& state) {
    using namespace velmora;
    for (auto _ : state) {
        platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
        capture::TableText table;
        capture::loadTableText(table, set);
        capture::daoDy(table, set, QStringLiteral("商品销售表"), false, QDate(2024, 5, 1));
        benchmark::DoNotOptimize(table.strLines.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One switch of 顺序号 (on, then off in the next round) on the built 32,761-row table.
void BM_SeqColumnToggle(benchmark::State& state) {
    using namespace velmora;
    platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
    capture::TableText table;
    capture::loadTableText(table, set);
    capture::daoDy(table, set, QStringLiteral("商品销售表"), false, QDate(2024, 5, 1));
    bool on = false;
    for (auto _ : state) {
        on = !on;
        capture::rewriteSeqColumn(table, on, false, table.varSums[0]);
        benchmark::DoNotOptimize(table.strLines.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_SqliteRawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Totals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTableText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeqColumnToggle)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // the fastest repetition: the least disturbed by other load on the machine
                auto [it, fresh] = perIteration.try_emplace(run.run_name.str(), run.GetAdjustedRealTime());
                if (!fresh && run.GetAdjustedRealTime() < it->second) it->second = run.GetAdjustedRealTime();
            }
    }
    std::map<std::string, double> perIteration;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-bench-totals-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    databasePath() = (dir / "bench.db").string();
    createTable(databasePath());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.perIteration;
    const auto ratio = [&](const char* name, const char* base, const char* what) {
        const auto a = t.find(name), b = t.find(base);
        if (a != t.end() && b != t.end() && b->second > 0)
            std::printf("%-20s %6.2f%s %s\n", name, a->second / b->second * (what[0] == '%' ? 100 : 1),
                        what[0] == '%' ? "%" : "x", what + 1);
    };
    std::printf("\n");
    ratio("BM_Totals", "BM_SqliteRawRead", "x the raw SQLite read of the same rows (goal at most 1.20x)");
    ratio("BM_SeqColumnToggle", "BM_BuildTableText", "% of the table build (goal under 5%)");
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
