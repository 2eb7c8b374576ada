// Building the table text of a 32,761-row x 10-column SQLite table (mixed types, Chinese text)
// against reading the same rows raw (sqlite3_step + sqlite3_column_text for every cell) in the
// same run. Prints the ratio; the goal is at most 1.5x.
#include "capture/table_builder.h"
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
const char* const kQuery = "SELECT * FROM 商品销售";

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
        sqlite3_prepare_v2(db, kQuery, -1, &stmt, nullptr);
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
    state.SetItemsProcessed(state.iterations() * kRows);
}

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
        capture::TableText table;
        capture::loadTableText(table, set);
        capture::daoDy(table, set, QStringLiteral("商品销售表"), state.range(0) != 0, QDate(2024, 5, 1));
        if (table.intLine != 6 + kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table.strLines.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_SqliteRawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoCountAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTableText)->Arg(0)->Arg(1)->ArgName("seqNo")->Unit(benchmark::kMillisecond);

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
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-bench-build-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    databasePath() = (dir / "bench.db").string();
    createTable(databasePath());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.perIteration;
    const auto base = t.find("BM_SqliteRawRead");
    std::printf("\n");
    for (const auto& [name, time] : t)
        if (base != t.end() && name != base->first && base->second > 0)
            std::printf("%-32s %.2fx the raw SQLite read\n", name.c_str(), time / base->second);
    std::printf("goal: the build at most 1.50x\n");
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
