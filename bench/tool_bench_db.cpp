// tool_bench_db [--goods] FILE [ROWS]: writes a benchmark table (32,761 rows unless ROWS is given)
// into a new SQLite file, so that whole-process comparisons read the same rows as the benchmarks:
// 商品销售, or with --goods the wider table goods.
#include "bench_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    bool goods = false;
    if (argc > 1 && std::strcmp(argv[1], "--goods") == 0) {
        goods = true;
        --argc;
        ++argv;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tool_bench_db [--goods] FILE [ROWS]\n");
        return 2;
    }
    const int rows = argc == 3 ? std::atoi(argv[2]) : velmora::bench::kRows;
    if (rows < 1) {
        std::fprintf(stderr, "tool_bench_db: ROWS must be a whole number above 0\n");
        return 2;
    }
    std::error_code ignored;
    std::filesystem::remove(argv[1], ignored);
    try {
        if (goods) velmora::bench::createGoodsTable(argv[1], rows);
        else velmora::bench::createTable(argv[1], rows);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tool_bench_db: %s\n", e.what());
        return 1;
    }
    return 0;
}
