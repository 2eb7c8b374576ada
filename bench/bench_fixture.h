#pragma once
// What the benchmark programs share: the benchmark table (bench_table.h) in a temporary
// database, the raw SQLite read that most ratios are taken against, a reporter that keeps
// each benchmark's time per iteration, and the one-line figures scripts/bench.sh collects.
//
// A figure line reads "figure: KEY VALUE UNIT GOAL-OPERATOR GOAL met|missed" (UNIT "x" for a
// ratio, "%" for a share); everything else a program prints is for people.
#include "bench_table.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora::bench {

// The benchmark database in a directory of its own, removed again at the end of the program.
class BenchDatabase {
public:
    explicit BenchDatabase(const std::string& tag, int rows = kRows)
        : dir_(std::filesystem::temp_directory_path() / ("velmora-" + tag + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "bench.db").string();
        createTable(path_, rows);
    }
    ~BenchDatabase() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    const std::string& path() const { return path_; }

private:
    std::filesystem::path dir_;
    std::string path_;
};

// The benchmark database's path, set by each program's main before the benchmarks run.
inline std::string& databasePath() {
    static std::string path;
    return path;
}

// The least a reader of the rows can do: open, prepare, sqlite3_step and sqlite3_column_text for
// every cell. Returns the number of text bytes seen.
inline std::size_t readRaw(const std::string& path, const char* query) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, query, -1, &stmt, nullptr);
    const int columns = sqlite3_column_count(stmt);
    std::size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < columns; ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            benchmark::DoNotOptimize(text);
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
        }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return bytes;
}

// The raw read as a benchmark body: every ratio is taken against this loop over the same rows.
inline void rawReadLoop(benchmark::State& state, const char* query, std::int64_t rows) {
    for (auto _ : state) benchmark::DoNotOptimize(readRaw(databasePath(), query));
    state.SetItemsProcessed(state.iterations() * rows);
}

// Console output as usual, plus the fastest repetition's real time per iteration of every
// benchmark (by its full name): the run least disturbed by other load on the machine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: the output often goes to a log.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                auto [it, fresh] = perIteration.try_emplace(run.run_name.str(), run.GetAdjustedRealTime());
                if (!fresh && run.GetAdjustedRealTime() < it->second) it->second = run.GetAdjustedRealTime();
            }
    }
    // a / b, or a negative number when either is missing.
    double ratio(const std::string& a, const std::string& b) const {
        const auto x = perIteration.find(a), y = perIteration.find(b);
        if (x == perIteration.end() || y == perIteration.end() || y->second <= 0) return -1;
        return x->second / y->second;
    }
    std::map<std::string, double> perIteration;
};

// Prints one figure line. `op` is "<=", "<" or ">=". A negative value means the figure is missing.
inline bool printFigure(const char* key, double value, const char* unit, const char* op, double goal) {
    if (value < 0) {
        std::printf("figure: %s missing %s %s %g missed\n", key, unit, op, goal);
        return false;
    }
    const std::string o = op;
    const bool met = o == "<=" ? value <= goal : o == "<" ? value < goal : value >= goal;
    std::printf("figure: %s %.3f %s %s %g %s\n", key, value, unit, op, goal, met ? "met" : "missed");
    return met;
}

}  // namespace velmora::bench
