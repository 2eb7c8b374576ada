// The font mapping: every name a table asks for draws an installed family in which the table lines
// up, checked by measurement on the printer device.
#include <Velmora/output/fonts.h>
#include <Velmora/output/qt_printer.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace velmora::output;

namespace {

struct Expected {
    const char* label;
    const char* name;
    const char* family;  // the preferred family; the Debian packages the tests install provide it
};

class FontMappingTest : public ::testing::TestWithParam<Expected> {};

TEST_P(FontMappingTest, NameDrawsThePreferredPassingFamily) {
    const Expected& e = GetParam();
    EXPECT_EQ(mappedFamily(QString::fromUtf8(e.name)).toStdString(), e.family);
    QFont font(QString::fromUtf8(e.name));
    // The same face as the preferred family, by whatever name the locale gives it (under
    // zh_CN.UTF-8 Qt names WenQuanYi Zen Hei Mono 文泉驿等宽正黑).
    EXPECT_EQ(QFontInfo(font).family().toStdString(), QFontInfo(QFont(QString::fromUtf8(e.family))).family().toStdString())
        << "the substitution is not in force";
    EXPECT_TRUE(fitsCellGrid(QString::fromUtf8(e.family))) << gridFontFault(QString::fromUtf8(e.family)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Names, FontMappingTest,
                         ::testing::Values(Expected{"Songti", "宋体", "AR PL UMing CN"},
                                           Expected{"NewSongti", "新宋体", "AR PL UMing CN"},
                                           Expected{"SimSun", "SimSun", "AR PL UMing CN"},
                                           Expected{"NSimSun", "NSimSun", "AR PL UMing CN"},
                                           Expected{"FangsongGB2312", "仿宋_GB2312", "AR PL UMing CN"},
                                           Expected{"KaitiGB2312", "楷体_GB2312", "AR PL UKai CN"},
                                           Expected{"Kaiti", "楷体", "AR PL UKai CN"},
                                           Expected{"Heiti", "黑体", "WenQuanYi Zen Hei Mono"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Measured through the printer itself, at every size the check uses: what the print job's font
// check and the table's alignment rely on.
class PrinterGridTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PrinterGridTest, DigitIsHalfAndBoxCharactersAreFullOfTian) {
    QtPrinter printer;
    printer.setFontName(QString::fromUtf8(GetParam()));
    for (double size : gridCheckSizes()) {
        printer.setFontSize(size);
        const double tian = printer.textWidth(QStringLiteral("田"));
        EXPECT_EQ(2 * printer.textWidth(QStringLiteral("2")), tian) << size << " pt";
        for (QChar box : boxDrawingCharacters()) EXPECT_EQ(printer.textWidth(box), tian) << size << " pt " << QString(box).toStdString();
        // The same in user coordinates, as the print job measures after its page setup.
        printer.setScale(-567, 0, 21000, 16032);
        EXPECT_EQ(2 * printer.textWidth(QStringLiteral("2")), printer.textWidth(QStringLiteral("田"))) << size << " pt scaled";
        printer.setScale(0, 0, printer.pageWidth(), printer.pageHeight());
    }
}

INSTANTIATE_TEST_SUITE_P(Names, PrinterGridTest,
                         ::testing::Values("宋体", "新宋体", "SimSun", "NSimSun", "仿宋_GB2312", "楷体_GB2312", "楷体", "黑体"),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

TEST(GridFontFault, RefusesFamiliesThatDoNotLineUp) {
    // Noto's digit misses half of "田" at 10.5 pt by a fraction of a device unit.
    EXPECT_NE(gridFontFault(QStringLiteral("Noto Sans Mono CJK SC")).indexOf(QStringLiteral("10.5 pt")), -1)
        << gridFontFault(QStringLiteral("Noto Sans Mono CJK SC")).toStdString();
    EXPECT_FALSE(fitsCellGrid(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(gridFontFault(QStringLiteral("No Such Family Velmora")).toStdString(), "No Such Family Velmora is not installed");
}

TEST(EnsureFonts, IsIdempotent) {
    ensureFonts();
    const auto before = fontMapping();
    ensureFonts();
    const auto after = fontMapping();
    ASSERT_EQ(before.size(), after.size());
    ASSERT_EQ(after.size(), std::size_t(gridFontNames().size()));
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(before[i].family, after[i].family);
        EXPECT_EQ(QFont::substitutes(after[i].name).size(), 1) << after[i].name.toStdString();
    }
}

TEST(EnsureFonts, UnmappedNamesAreLeftToFontconfig) {
    EXPECT_TRUE(mappedFamily(QStringLiteral("Arial")).isEmpty());
}

}  // namespace
