// The sample database built from examples/sample.sql, read as the demo reads it.
#include <Velmora/platform/dao_recordset.h>

#include "support/sqlite_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

// The macro expands to a string literal that the compiler joins with the rest of the path. The
// file is a build product, so the first test checks that it exists before opening it.
const QString kSample = QStringLiteral(VELMORA_BINARY_DIR "/examples/sample.db");

TEST(SampleDatabase, HasEveryColumnKindTheTableBuilderTreats) {
    ASSERT_TRUE(QFile::exists(kSample)) << "build the sample_db target first";
    DaoRecordset rs(kSample, "SELECT * FROM 商品销售");
    std::vector<std::tuple<QString, int, int>> columns;
    for (int i = 0; i < rs.Fields().Count(); ++i)
        columns.emplace_back(rs.Fields().Item(i).Name(), rs.Fields().Item(i).Type(), rs.Fields().Item(i).Size());
    // Each entry is name, type code and size, in table order; a reordered column in the sample
    // fails here.
    EXPECT_EQ(columns, (std::vector<std::tuple<QString, int, int>>{
                           {"商品编号", 18, 8}, {"商品名称", 10, 20}, {"门店", 10, 10}, {"数量", 4, 4},
                           {"单价", 5, 8}, {"金额", 20, 10}, {"折扣率", 6, 4}, {"销售日期", 8, 8},
                           {"已结算", 1, 1}, {"备注", 12, 0}, {"图片", 11, 0}}));
    // RecordCount is complete only after MoveLast.
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 360);
}

TEST(SampleDatabase, HoldsNullsLineBreaksAndBooleans) {
    DaoRecordset rs(kSample, "SELECT * FROM 商品销售");
    const auto rows = velmora::testing::readAllRows(rs);
    ASSERT_EQ(rows.size(), 360u);
    std::vector<int> nulls(rows[0].size());
    int lineBreaks = 0, yes = 0, no = 0;
    for (const auto& row : rows) {
        // A null is an empty optional, so !row[i] adds 1 for it and 0 for any text, even an empty
        // one.
        for (std::size_t i = 0; i < row.size(); ++i) nulls[i] += !row[i];
        if (row[9] && row[9]->find('\n') != std::string::npos) ++lineBreaks;
        // True reads as "-1" and false as "0". A null equals neither, so it raises neither count.
        if (row[8] == "-1") ++yes;
        if (row[8] == "0") ++no;
        // size counts bytes; the codes must fill the full eight of the column.
        ASSERT_EQ(row[0]->size(), 8u);
    }
    EXPECT_EQ(nulls[0], 0);
    EXPECT_EQ(nulls[1], 0);
    EXPECT_GT(nulls[2], 0);   // outlet unknown
    EXPECT_GT(nulls[3], 0);   // quantity
    EXPECT_GT(nulls[6], 0);   // discount
    EXPECT_GT(nulls[8], 0);   // settled
    EXPECT_GT(nulls[9], 0);   // memo
    EXPECT_GT(lineBreaks, 0);
    EXPECT_GT(yes, 0);
    EXPECT_GT(no, 0);
}

}  // namespace
