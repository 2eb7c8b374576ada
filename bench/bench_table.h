/*
 * Fills a new SQLite file with one of two tables. Each writer opens its own connection, creates
 * the table, inserts the rows in one transaction and closes again, and throws std::runtime_error
 * on failure. The narrow table is computed inside SQLite from the row number; the wide one is
 * bound row by row from a seeded generator. Neither drops an existing table, so the file must not
 * already hold one of that name.
 */
#pragma once
// The benchmark tables, 32,761 rows each by default, shared by the benchmark programs and the
// plain tools that scripts/bench.sh runs:
// - 商品销售: 10 columns of mixed types with Chinese text (the narrower of the two);
// - goods: 10 columns of real width (names, specifications, amounts, notes of up to 20 Chinese
//   characters), mixed Chinese and numbers, generated from a fixed seed so that every run prints
//   the same pages.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace velmora::bench {

// Also the count that BM_DaoRecordsetCountAndWalk checks RecordCount() against, so table and
// constant have to agree.
constexpr int kRows = 32761;
inline const char* const kQuery = "SELECT * FROM 商品销售";

// Writes the table 商品销售 with `rows` rows into a new database file at `path`.
inline void createTable(const std::string& path, int rows = kRows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // sqlite3_open() usually hands back a handle even when it fails, and that has to be closed
        // too.
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path);
    }
    // The recursive query counts i from 1 to rows. Row 10 becomes SP000010 with quantity 10, price
    // 10 / 4.0 = 2.5, discount 0.05, date 2024-01-11, a NULL note because 10 % 5 = 0, and stock
    // 10000.
    const std::string sql =
        "CREATE TABLE 商品销售(商品编号 CHAR(8), 商品名称 VARCHAR(20), 数量 INTEGER, 单价 DECIMAL(10,2),"
        " 折扣 REAL, 销售日期 DATE, 已结算 BOOLEAN, 备注 TEXT, 库存 BIGINT, 门店 VARCHAR(10));"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " + std::to_string(rows) + ")"
        "INSERT INTO 商品销售 SELECT printf('SP%06d', i), '文具' || (i % 97) || '号', i % 500, (i % 1000) / 4.0,"
        " (i % 10) / 10.0 + 0.05, date('2024-01-01', '+' || (i % 366) || ' days'), i % 2,"
        " CASE WHEN i % 5 = 0 THEN NULL ELSE '备注文字 memo ' || i END, i * 1000, '一号店' FROM c;";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free() releases the text.
    const std::string message = error ? error : "cannot build the benchmark table";
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(message);
}

// The second fixture: the table goods, written row by row from a fixed pseudo-random sequence.
inline const char* const kGoodsQuery = "SELECT * FROM goods";

inline void createGoodsTable(const std::string& path, int rows = kRows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + path);
    }
    // Never returns. The message is copied first because it belongs to the connection. A live
    // statement would keep sqlite3_close() from closing, so a caller holding one finalizes it
    // first.
    auto fail = [&](const char* what) {
        const std::string message = std::string(what) + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message);
    };
    // BEGIN stays open until the COMMIT after the loop; without it each INSERT would be a
    // transaction of its own and much slower.
    if (sqlite3_exec(db,
                     "CREATE TABLE goods(编号 integer, 名称 varchar(20), 规格 char(8), 数量 integer, 单价 double,"
                     " 金额 numeric(12,2), 在库 boolean, 入库日期 date, 备注 text, 产地 varchar(6));"
                     "BEGIN;",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("cannot create the table goods");
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO goods VALUES(?, ?, ?, ?, ?, round(?, 2), ?, date('2023-01-01', ?), ?, ?)", -1,
                           &insert, nullptr) != SQLITE_OK)
        fail("cannot prepare the rows of goods");

    static constexpr std::array<const char*, 12> brands{"华光", "晨光", "得力", "齐心", "英雄", "永生", "白雪", "真彩",
                                                        "国誉", "三木", "远华", "东方"};
    static constexpr std::array<const char*, 16> products{
        "中性笔", "铅笔", "橡皮擦", "笔记本", "文件夹", "订书机", "回形针", "胶水", "剪刀", "计算器", "复印纸",
        "档案盒", "白板笔", "荧光笔", "便利贴", "钢笔墨水"};
    static constexpr std::array<const char*, 8> grades{"", "（加厚）", "（经济装）", "（办公用）", "", "（学生用）",
                                                       "", "（礼盒装）"};
    static constexpr std::array<const char*, 10> specs{"12支/盒", "A4 80g", "500张", "0.5mm", "20个/包", "大号",
                                                       "48K", "10盒/箱", "红蓝黑", "3×5cm"};
    static constexpr std::array<const char*, 9> notes{"急件，请尽快入库", "季度盘点", "供货商补货 第2批", "退货重检",
                                                      "样品", "含税价 13%", "仓库三楼 A-12 货架", "已验收",
                                                      "促销备货（十二月）"};
    static constexpr std::array<const char*, 8> places{"上海", "广州", "义乌", "天津", "深圳", "温州", "景德镇",
                                                       "哈尔滨"};
    std::uint32_t seed = 20240501;
    auto next = [&seed](std::uint32_t n) {
        // Unsigned arithmetic wraps at 2^32, and the shift drops the low bits, which repeat
        // soonest in such a sequence. The first call moves the seed to 2110361424; shifted that is
        // 8243599, so n = 12 would give 7.
        seed = seed * 1664525u + 1013904223u;  // a fixed linear congruential sequence
        return (seed >> 8) % n;
    };
    // All draws share the one seed, so adding, removing or moving a next() call changes the rows
    // that follow.
    for (int i = 1; i <= rows; ++i) {
        const std::string name = std::string(brands[next(brands.size())]) + products[next(products.size())] +
                                 grades[next(grades.size())] + std::to_string(next(900) + 100) + "号";
        const int quantity = int(next(10000));
        const double price = double(next(200000)) / 100.0 + 0.25;
        std::string note;
        // 0 stores NULL, 1 a note, 2 a note with a number, and 3 and 4 an empty text that is not
        // NULL.
        const std::uint32_t kind = next(5);
        if (kind == 1) note = notes[next(notes.size())];
        else if (kind == 2) note = std::string(notes[next(notes.size())]) + " 单号" + std::to_string(100000 + i);
        char offset[24];
        // 0 to 729 days after 2023-01-01, so the latest date is 2024-12-30.
        std::snprintf(offset, sizeof offset, "+%u days", unsigned(next(730)));
        sqlite3_bind_int(insert, 1, 100000 + i);
        // SQLITE_TRANSIENT makes SQLite copy text that dies with this pass; the static arrays need
        // no copy.
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, specs[next(specs.size())], -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 4, quantity);
        sqlite3_bind_double(insert, 5, price);
        sqlite3_bind_double(insert, 6, quantity * price);
        sqlite3_bind_int(insert, 7, next(3) != 0);
        sqlite3_bind_text(insert, 8, offset, -1, SQLITE_TRANSIENT);
        if (kind == 0) sqlite3_bind_null(insert, 9);
        else sqlite3_bind_text(insert, 9, note.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 10, places[next(places.size())], -1, SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            sqlite3_finalize(insert);
            fail("cannot write the rows of goods");
        }
        // Needed before the next binds. It keeps the old values, so each pass binds all ten
        // parameters, a NULL note included.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) fail("cannot write the rows of goods");
    sqlite3_close(db);
}

}  // namespace velmora::bench
