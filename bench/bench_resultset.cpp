// Reading a 32,761-row x 10-column SQLite table as text: DaoRecordset against a plain SQLite C
// loop (sqlite3_step + sqlite3_column_text for every cell) in the same run. Prints the ratios;
// the goal is at most 1.3x for the walk.
#include "platform/dao_recordset.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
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

void BM_SqliteCLoop(benchmark::State& state) {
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

// Console output as usual, plus the real time per iteration of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; otherwise its single run.
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                perIteration[name] = run.GetAdjustedRealTime();
                fromMedian.insert(name);
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !fromMedian.count(name))
                perIteration[name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> perIteration;
    std::set<std::string> fromMedian;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    databasePath() = (dir / "bench.db").string();
    createTable(databasePath());

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.perIteration;
    const auto ratio = [&](const char* name) {
        const auto a = t.find(name), base = t.find("BM_SqliteCLoop");
        if (a != t.end() && base != t.end() && base->second > 0)
            std::printf("%-28s %.2fx the plain SQLite C loop\n", name, a->second / base->second);
    };
    std::printf("\n");
    ratio("BM_DaoRecordsetWalk");
    ratio("BM_DaoRecordsetCountAndWalk");
    std::printf("goal: DaoRecordset walk at most 1.30x\n");
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    return 0;
}
