// The picture of page 1 of the sample in text mode, drawn dot by dot at 180 dpi from the stream
// velmora-print writes through the test reader's model of the printer: the lines stand where the
// stream puts them, the enlarged title over the table, and the table's rules are solid, with no
// white dot along a rule or between the rows of a vertical one. scripts/text-mode-picture.sh
// runs this test to make the picture of docs/text-mode.md (VELMORA_TEXT_MODE_PICTURE names the
// file to write).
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

    // 21000 twips wide (the fanfold paper), the page length of the stream high, a pixel a dot.
    const QImage picture = renderEscpPage(page, 21000 / 8, reading.pageLength);
    EXPECT_EQ(picture.width(), 2625);
    EXPECT_EQ(picture.height(), 2004);
    // The top rule (the line under the date block) is one unbroken stroke from its left corner's
    // centre to its right one's: its glyphs touch.
    const EscpLine& top = lines[2];
    const int corners = (2 * int(top.text.size()) - 2) * reading.cellDots;
    EXPECT_GE(longestDarkRun(picture, top.top, top.top + 24), corners);
    // The left border is one unbroken stroke from the top rule down to the bottom rule.
    const int borderX = top.x + reading.cellDots;
    int dark = 0, longest = 0;
    for (int y = top.top + 12; y < picture.height(); ++y) {
        dark = qGray(picture.pixel(borderX, y)) < 128 ? dark + 1 : 0;
        longest = std::max(longest, dark);
    }
    EXPECT_GE(longest, lines[lines.size() - 2].top - top.top) << "from the top rule to the bottom rule";
    // Every line has ink in its band.
    for (const EscpLine& line : lines)
        EXPECT_GT(longestDarkRun(picture, line.top, line.top + (line.enlarged ? 48 : 24)), 0) << line.text.toStdString();
    const RuleGaps gaps = ruleGaps(page);
    EXPECT_GT(gaps.horizontalJoins, 100);
    EXPECT_GT(gaps.verticalJoins, 100);
    EXPECT_EQ(gaps.horizontalGapDots, 0);
    EXPECT_EQ(gaps.verticalGapDots, 0);

    const QString out = qEnvironmentVariableIsSet("VELMORA_TEXT_MODE_PICTURE") ? qEnvironmentVariable("VELMORA_TEXT_MODE_PICTURE")
                                                                              : dir.filePath("page1.png");
    EXPECT_TRUE(picture.save(out)) << out.toStdString();
}

}  // namespace
}  // namespace velmora::testing
