// Whole points from a font size, as the print state keeps font sizes.
#include <Velmora/session/velmora_properties.h>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    EXPECT_EQ(core::roundHalfEven(10.5), 10);
    EXPECT_EQ(core::roundHalfEven(11.5), 12);
    EXPECT_EQ(core::roundHalfEven(7.5), 8);
    EXPECT_EQ(core::roundHalfEven(0.5), 0);
    EXPECT_EQ(core::roundHalfEven(-2.5), -2);
    EXPECT_EQ(core::roundHalfEven(-3.5), -4);
    EXPECT_EQ(core::roundHalfEven(10.51), 11);
    EXPECT_EQ(core::roundHalfEven(10.49), 10);
}

TEST(WholePoints, SizeWithFourDecimals) {
    QFont f;
    f.setPointSizeF(10.50001);  // four decimals: 10.5000, a tie
    EXPECT_EQ(session::wholePoints(f), 10);
    f.setPointSizeF(10.5001);
    EXPECT_EQ(session::wholePoints(f), 11);
}

TEST(WholePoints, PixelSizedFontConvertsByDpi) {
    QFont f;
    f.setPixelSize(16);  // 12 pt at 96 DPI
    EXPECT_EQ(session::wholePoints(f, 96), 12);
    EXPECT_EQ(session::wholePoints(f, 192), 6);
}

TEST(WholePoints, HugeSizesStayIn16Bits) {
    QFont f;
    f.setPointSizeF(100000);
    EXPECT_EQ(session::wholePoints(f), 32767);
}

}  // namespace
}  // namespace velmora
