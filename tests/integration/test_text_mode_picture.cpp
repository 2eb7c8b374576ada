// The picture of page 1 of the sample in text mode, as the test reader reads the stream
// velmora-print writes: the lines stand where the stream puts them, the enlarged title over the
// table, and the table's rules join. scripts/text-mode-picture.sh runs this test to make the
// picture of docs/text-mode.md (VELMORA_TEXT_MODE_PICTURE names the file to write).
#include "support/escp_picture.h"
#include "support/escp_reader.h"
#include "support/output_folder.h"
#include "support/velmora_print_runner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace velmora::testing {
namespace {

constexpr double kDpi = 100;

// The longest run of dark pixels in one pixel row between rows `from` and `to`.
int longestDarkRun(const QImage& image, int from, int to) {
    int best = 0;
    for (int y = std::max(from, 0); y < std::min(to, image.height()); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = qGray(image.pixel(x, y)) < 128 ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

TEST(TextModePicture, SamplePageOneAsTheStreamPutsIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stream = dir.filePath("sample.prn");
    const PrintRun run = runVelmoraPrint({"--sqlite", VELMORA_BINARY_DIR "/examples/sample.db", "--sql",
                                          // every column but the pictures' sizes: the table fits the fanfold paper
                                          "SELECT 商品编号, 商品名称, 门店, 数量, 单价, 金额, 折扣率, 销售日期, 已结算, 备注 FROM 商品销售",
                                          "--title", "商品销售表", "--seq", "--style", "2", "--date", "2024-03-09",
                                          "--font-title", "宋体,16,bold", "--font-date", "宋体,9", "--font-body", "宋体,10",
                                          "--from", "1", "--to", "1", "--text-file", stream});
    ASSERT_EQ(run.exitCode, 0) << run;
    const EscpReading reading = readEscp(fileBytes(stream));
    ASSERT_TRUE(reading.ok()) << reading;
    ASSERT_EQ(reading.pages.size(), 1u);
    const EscpPage& page = reading.pages[0];
    const std::vector<EscpLine> lines = page.lines();
    ASSERT_GT(lines.size(), 10u);
    EXPECT_TRUE(lines.front().enlarged);
    EXPECT_EQ(lines.front().text.trimmed(), QStringLiteral("商品销售表"));

    // 21000 twips wide (the fanfold paper), the page length of the stream high.
    const QImage picture = renderEscpPage(page, 21000 / 8, reading.pageLength, reading.cellDots, kDpi);
    EXPECT_EQ(picture.width(), 1458);
    EXPECT_EQ(picture.height(), 1113);
    // The top rule (the line under the date block) is one unbroken stroke from the centre of its
    // left corner to the centre of its right one.
    const EscpLine& top = lines[2];
    const double scale = kDpi / 180;
    const int corners = int((2 * top.text.size() - 2) * reading.cellDots * scale);
    EXPECT_GE(longestDarkRun(picture, int(top.top * scale), int((top.top + 24) * scale)), corners - 2);
    // Every line has ink in its band.
    for (const EscpLine& line : lines)
        EXPECT_GT(longestDarkRun(picture, int(line.top * scale), int((line.top + (line.enlarged ? 48 : 24)) * scale)), 0)
            << line.text.toStdString();

    const QString out = qEnvironmentVariableIsSet("VELMORA_TEXT_MODE_PICTURE") ? qEnvironmentVariable("VELMORA_TEXT_MODE_PICTURE")
                                                                              : dir.filePath("page1.png");
    EXPECT_TRUE(picture.save(out)) << out.toStdString();
}

}  // namespace
}  // namespace velmora::testing
