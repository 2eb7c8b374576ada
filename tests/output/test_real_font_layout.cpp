// The layout measured on the real printer with the mapped Chinese fonts.
#include <Velmora/core/print_state.h>
#include <Velmora/output/printer.h>
#include <Velmora/core/page_layout.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;

TEST(RealFontLayout, RowsPerPageFollowFromThePrintersLineHeights) {
    core::打印专用 s;
    s.strBtName = "宋体";
    s.intBtSize = 16;
    s.bolBtBold = core::kTrue;
    s.strBrName = "宋体";
    s.intBrSize = 10;
    s.strBbName = "宋体";
    s.intBbSize = 10;
    s.lonPaperW = 21000;
    s.lonPaperH = 16032;
    output::Printer& printer = output::printer();
    const std::string rule = "┠──┼────┨";
    const core::PageLayout l =
        core::computeLayout(printer, core::pageFormat(s), {core::kTitleEachPage, std::int16_t(6 + 100), rule, 9000});

    // A 10 pt line steps by the height of the font's vertical rule glyph, just under its 200-twip
    // em, so that the rules of consecutive lines join; 16 pt bold is taller.
    EXPECT_GE(l.hB, 180);
    EXPECT_LE(l.hB, 200);
    EXPECT_GT(l.hT, l.hB);
    EXPECT_EQ(l.hD, l.hB);
    EXPECT_EQ(l.lonUsableH, 16032 - l.hT - 3 * l.hD);
    EXPECT_EQ(l.lonRows1, std::int32_t(std::floor((l.lonUsableH - 2200.0) / l.hB / 2)));
    EXPECT_EQ(l.lonRowsN, std::int32_t(std::floor((16032 - 1960.0) / l.hB / 2)));
    EXPECT_TRUE(l.fits);
    EXPECT_EQ(l.intPages, std::int16_t(std::ceil(100.0 / l.lonRows1)));
    // The layout leaves the printer in the body font, plain.
    EXPECT_EQ(printer.fontSize(), 10);
    EXPECT_FALSE(printer.fontBold());
    EXPECT_FALSE(printer.fontUnderline());
}
