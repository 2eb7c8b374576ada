// Tables built from the suite's private MariaDB through its ODBC driver (MariaDB Connector/ODBC,
// RDO kind). The driver reports a character column's size in characters (VARCHAR(20) in utf8mb4
// is 20, its octet length 80), so widths are counted in characters; a value longer than its
// column is cut and counted, TEXT and JSON are fitted into 16 cells, and BLOB values show their
// sizes.
#include <Velmora/core/cells.h>
#include <Velmora/core/table_builder.h>
#include "capture_support.h"
#include <Velmora/platform/rdo_resultset.h>
#include "support/mariadb_server.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::core;
using velmora::testing::buildDate;
using velmora::testing::MariadbServer;
using velmora::testing::tableLines;
using Lines = std::vector<std::string>;

namespace {

QString odbcConnectionString(const MariadbServer& my) {
    return QStringLiteral("Driver={MariaDB Unicode};Server=127.0.0.1;Port=%1;Database=%2;Uid=%3;Pwd={%4};")
        .arg(my.port())
        .arg(MariadbServer::database(), MariadbServer::user(), my.password());
}

TEST(MariadbOdbcBuild, WidthsInCharactersValuesCutAndCountedBinaryAsSizes) {
    VELMORA_REQUIRE_MARIADB(my);
    my->exec(
        "DROP TABLE IF EXISTS odbc_widths;"
        "CREATE TABLE odbc_widths(id INT, 名称 VARCHAR(20), 代码 CHAR(6), 说明 TEXT, 属性 JSON, 附加 BLOB)"
        " DEFAULT CHARSET = utf8mb4;"
        "INSERT INTO odbc_widths VALUES"
        " (1, '铅笔', 'A1', 'abc', '{\"a\": 1}', x'0102'),"
        " (2, '一二三四五六七八九十甲乙', '编号1234', '一二三四五六七八九', NULL, NULL);");
    platform::RdoResultset set(odbcConnectionString(*my), "SELECT * FROM odbc_widths ORDER BY id");
    ASSERT_EQ(set.columnInfo(1).size, 20);
    TableText t;
    loadTableText(t, set);
    rdoDy(t, set, "表", false, buildDate());
    const Lines lines = tableLines(t);
    EXPECT_EQ(Lines(lines.begin() + 3, lines.end()), (Lines{
        "┏━━━━━┯━━━━━━━━━━┯━━━┯━━━━━━━━┯━━━━━━━━┯━━━━━━━━┓",
        "┃    id    │        名称        │ 代码 │      说明      │      属性      │      附加      ┃",
        "┠─────┼──────────┼───┼────────┼────────┼────────┨",
        "┃         1│铅笔                │A1    │             abc│        {\"a\": 1}│ (二进制 2 字节)┃",
        "┃         2│一二三四五六七八九十│编号12│一二三四五六七八│                │                ┃",
        "┗━━━━━┷━━━━━━━━━━┷━━━┷━━━━━━━━┷━━━━━━━━┷━━━━━━━━┛",
    }));
    for (std::size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(cellWidth(lines[i]), cellWidth(lines[3])) << lines[i];
    EXPECT_EQ(t.overflow.cut, 3);
    EXPECT_EQ(t.overflow.wider, 0);
    EXPECT_EQ(t.overflow.firstRow, 2);
    EXPECT_EQ(t.overflow.firstColumn, "名称");
}

}  // namespace
