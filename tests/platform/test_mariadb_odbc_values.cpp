// Values read from the suite's private MariaDB through its ODBC driver (MariaDB Connector/ODBC):
// wide texts of every length arrive whole, however the driver counts them and in however many
// chunks; binary values show their sizes.
#include <Velmora/platform/rdo_resultset.h>
#include "support/mariadb_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora::platform;
using velmora::testing::MariadbServer;

namespace {

QString odbcConnectionString(const MariadbServer& my) {
    return QStringLiteral("Driver={MariaDB Unicode};Server=127.0.0.1;Port=%1;Database=%2;Uid=%3;Pwd={%4};")
        .arg(my.port())
        .arg(MariadbServer::database(), MariadbServer::user(), my.password());
}

std::string repeated(const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

// The driver reports some wide texts two bytes short ("一二三四五六七八九十" as 18 bytes) while
// it writes them whole; texts longer than a chunk come in pieces.
TEST(MariadbOdbcValues, WideTextsArriveWhole) {
    VELMORA_REQUIRE_MARIADB(my);
    const std::vector<std::string> texts{
        "一", "一二三", "一二三四五六七八九十", "一二三四五六七八九十甲乙", "abc一二三四五六七八九十甲乙",
        "铅笔盒", repeated("汉", 4095), repeated("一二三四五六七八九十", 410), "a" + repeated("字", 9000),
    };
    std::string insert = "DROP TABLE IF EXISTS wide_texts;"
                         "CREATE TABLE wide_texts(n INT, t TEXT, v VARCHAR(20)) DEFAULT CHARSET = utf8mb4;";
    for (std::size_t i = 0; i < texts.size(); ++i)
        insert += "INSERT INTO wide_texts VALUES(" + std::to_string(i) + ", '" + texts[i] + "', " +
                  (texts[i].size() <= 60 ? "'" + texts[i] + "'" : std::string("NULL")) + ");";
    my->exec(insert);
    RdoResultset rs(odbcConnectionString(*my), "SELECT t, v FROM wide_texts ORDER BY n");
    for (const std::string& text : texts) {
        ASSERT_FALSE(rs.Eof());
        const std::string shown = text.size() > 60 ? text.substr(0, 60) + "..." : text;
        EXPECT_EQ(rs.value(0).text, text) << "TEXT " << shown;
        if (!rs.value(1).isNull) {
            EXPECT_EQ(rs.value(1).text, text) << "VARCHAR " << shown;
        }
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
}

TEST(MariadbOdbcValues, BinaryValuesShowTheirSizes) {
    VELMORA_REQUIRE_MARIADB(my);
    my->exec("DROP TABLE IF EXISTS blobs; CREATE TABLE blobs(n INT, b LONGBLOB, v VARBINARY(8));"
             "INSERT INTO blobs VALUES(1, REPEAT(x'00', 100000), x'0102'), (2, x'', NULL), (3, NULL, x'');");
    RdoResultset rs(odbcConnectionString(*my), "SELECT b, v FROM blobs ORDER BY n");
    EXPECT_EQ(rs.value(0).text, "(二进制 100,000 字节)");
    EXPECT_EQ(rs.value(1).text, "(二进制 2 字节)");
    rs.MoveNext();
    EXPECT_EQ(rs.value(0).text, "(二进制 0 字节)");
    EXPECT_TRUE(rs.value(1).isNull);
    rs.MoveNext();
    EXPECT_TRUE(rs.value(0).isNull);
    EXPECT_EQ(rs.value(1).text, "(二进制 0 字节)");
}

}  // namespace
