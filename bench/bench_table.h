#pragma once
// The benchmark table: 商品销售, 10 columns of mixed types with Chinese text, 32,761 rows by
// default. Shared by the benchmark programs and the plain tools that scripts/bench.sh runs.
#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace velmora::bench {

constexpr int kRows = 32761;
inline const char* const kQuery = "SELECT * FROM 商品销售";

// Writes the table 商品销售 with `rows` rows into a new database file at `path`.
inline void createTable(const std::string& path, int rows = kRows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path);
    }
    const std::string sql =
        "CREATE TABLE 商品销售(商品编号 CHAR(8), 商品名称 VARCHAR(20), 数量 INTEGER, 单价 DECIMAL(10,2),"
        " 折扣 REAL, 销售日期 DATE, 已结算 BOOLEAN, 备注 TEXT, 库存 BIGINT, 门店 VARCHAR(10));"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + std::to_string(rows) + ")"
        "INSERT INTO 商品销售 SELECT printf('SP%06d', i), '文具' || (i % 97) || '号', i % 500, (i % 1000) / 4.0,"
        " (i % 10) / 10.0 + 0.05, date('2024-01-01', '+' || (i % 366) || ' days'), i % 2,"
        " CASE WHEN i % 5 = 0 THEN NULL ELSE '备注文字 memo ' || i END, i * 1000, '一号店' FROM c;";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "cannot build the benchmark table";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(message);
}

}  // namespace velmora::bench
