// The vertical rules of a table printed on the real printer are unbroken strokes on paper, from
// the top rule to the bottom rule of every page, in each mapped Chinese font and size: the page is
// rendered at 600 dpi and every rule scanned for white breaks. The rows hold the characters that
// the fonts draw narrower than their two cells (° ± × · “ ” — ¥), so a row off the grid would
// break the rules too.
#include <Velmora/output/qt_printer.h>
#include "support/rule_gaps.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using output::QtPrinter;

const char* const kTop = "┏━━━━┯━━┯━━━┓";
const char* const kHead = "┃名称    │符号│  数量┃";
const char* const kMid = "┠────┼──┼───┨";
const char* const kBottom = "┗━━━━┷━━┷━━━┛";
const char* const kRows[] = {"┃甲乙丙丁│°±│    12┃", "┃温度    │×·│   3.5┃", "┃引号    │“”│  1000┃",
                             "┃价格    │—¥│    -7┃"};
constexpr int kRowsPerPage = 12;
constexpr int kPages = 3;
constexpr std::int32_t kPaperW = 4320, kPaperH = 8640;  // 3 × 6 inches

struct JoinCase {
    const char* name;  // test name
    const char* font;
    double points;
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

class RuleJoins : public ::testing::TestWithParam<JoinCase> {};

TEST_P(RuleJoins, EveryVerticalRuleIsOneStrokeOnEveryPage) {
    const JoinCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("rules.pdf");
    {
        QtPrinter printer;
        printer.setPdfOutput(pdf);
        printer.setPageWidth(kPaperW);
        printer.setPageHeight(kPaperH);
        printer.setFontName(QString::fromUtf8(c.font));
        printer.setFontSize(c.points);
        for (int page = 1; page <= kPages; ++page) {
            if (page > 1) printer.newPage();
            printer.setScale(-300, 0, kPaperW, kPaperH);
            printer.print(QString());
            printer.print(QString::fromUtf8(kTop));
            printer.print(QString::fromUtf8(kHead));
            for (int r = 0; r < kRowsPerPage; ++r) {
                printer.print(QString::fromUtf8(kMid));
                printer.print(QString::fromUtf8(kRows[r % std::size(kRows)]));
            }
            printer.print(QString::fromUtf8(kBottom));
            ASSERT_LE(printer.currentY(), kPaperH) << "the fixture's page overflows";
        }
        printer.endDoc();
        printer.completeOutput();
    }
    ASSERT_EQ(pdfPages(pdf), kPages);
    for (int page : {1, 2, 3}) {
        const RuleGaps gaps = ruleGaps(pdf, page);
        EXPECT_EQ(gaps.rules, 4) << "page " << page << ": " << gaps;
        EXPECT_TRUE(gaps.joined()) << "page " << page << ": " << gaps;
    }
}

const JoinCase kCases[] = {
    {"SongTi_9pt", "宋体", 9},       {"SongTi_10pt", "宋体", 10},       {"SongTi_10pt5", "宋体", 10.5},
    {"SongTi_12pt", "宋体", 12},     {"HeiTi_9pt", "黑体", 9},          {"HeiTi_10pt", "黑体", 10},
    {"HeiTi_10pt5", "黑体", 10.5},   {"HeiTi_12pt", "黑体", 12},        {"KaiTi_9pt", "楷体_GB2312", 9},
    {"KaiTi_10pt", "楷体_GB2312", 10}, {"KaiTi_10pt5", "楷体_GB2312", 10.5}, {"KaiTi_12pt", "楷体_GB2312", 12},
};

INSTANTIATE_TEST_SUITE_P(MappedFonts, RuleJoins, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
