/*
 * Checks the arithmetic behind the preview window: where its parts go for a given window and paper
 * size, how the canvas moves and widens sideways, and which top line a key leads to. The functions
 * take plain numbers and return placements, so no window is needed. Sideways, a canvas placement
 * is a left edge, zero or negative, and a width; the tests feed one result into the next call to
 * show that keys and scroll bar agree.
 */
#include <Velmora/core/navigation.h>
#include <Velmora/core/window_geometry.h>

#include <gtest/gtest.h>

using namespace velmora::core;

namespace {

TEST(Resize, NormalModeAtTheDesignedSize) {
    // 8880 x 5550, paper wider than the room R = 8455
    const auto g = resizeGeometry(8880, 5550, 12000, false);
    // The room is the window width less 425: 8880 - 425 = 8455. The paper is wider, so the canvas
    // takes the whole room; the bars then start 20 twips beyond its edges, at 3620 and 8475.
    EXPECT_EQ(g.Picture1, (TwipsRect{0, 0, 8455, 3600}));
    EXPECT_EQ(g.HScroll1, (TwipsRect{0, 3620, 8455, 255}));
    EXPECT_EQ(g.Line1, (TwipsLine{0, 3880, 8455, 3880}));
    EXPECT_EQ(g.Line5, (TwipsLine{0, 3865, 8455, 3865}));
    EXPECT_EQ(g.VScroll1, (TwipsRect{8475, 0, 255, 3600}));
    EXPECT_EQ(g.Line2, (TwipsLine{8740, 0, 8740, 3600}));
    EXPECT_EQ(g.Line3, (TwipsLine{8725, 0, 8725, 3600}));
    // The four Line4 pieces carry the border lines on around the corner: [1] continues Line1, [0]
    // Line5, [3] Line2 and [2] Line3, each starting where that line ends.
    EXPECT_EQ(g.Line4[1], (TwipsLine{8455, 3880, 8750, 3880}));
    EXPECT_EQ(g.Line4[0], (TwipsLine{8455, 3865, 8740, 3865}));
    EXPECT_EQ(g.Line4[3], (TwipsLine{8740, 3600, 8740, 3890}));
    EXPECT_EQ(g.Line4[2], (TwipsLine{8725, 3600, 8725, 3880}));
    // The row of frames, 8805 wide, centred in the window.
    EXPECT_EQ(g.Frame1.left, 37);
    // Centring gives (8880 - 8805) / 2 = 37.5, cut to 37 for Frame1. The other frames keep fixed
    // distances from it, here 1650.
    EXPECT_EQ(g.Frame3.left, 1687);
    EXPECT_EQ(g.Frame4.left, 1687);
    EXPECT_EQ(g.Frame2.left, 3787);
    EXPECT_EQ(g.Frame7.left, 6757);
    EXPECT_EQ(g.Frame6.left, 5527);
    EXPECT_EQ(g.Frame1.top, 3955);
    EXPECT_EQ(g.Frame3.top, 3955);
    EXPECT_EQ(g.Frame6.top, 3955);
    EXPECT_EQ(g.Frame7.top, 3955);
    EXPECT_EQ(g.Frame2.top, 4590);
    EXPECT_EQ(g.Frame4.top, 4575);
    EXPECT_EQ(g.Frame6.height, 645);
}

TEST(Resize, SimpleModeCanvasIs635Taller) {
    // Both calls differ only in the mode flag, so the height difference comes from the mode alone.
    const auto normal = resizeGeometry(10000, 6000, 8000, false);
    const auto simple = resizeGeometry(10000, 6000, 8000, true);
    EXPECT_EQ(simple.Picture1.height - normal.Picture1.height, 635);
    // R = 9575 >= paper: the canvas is as wide as the paper
    EXPECT_EQ(simple.Picture1.width, 8000);
    // The simple mode's row of frames, centred: 8715 wide in a window 10000 wide.
    EXPECT_EQ(simple.Frame8.left, 642);
    // The row starts at (10000 - 8715) / 2 = 642.5, cut to 642, and Frame6 stands 555 further
    // right.
    EXPECT_EQ(simple.Frame6.left, 1197);
    EXPECT_EQ(simple.Frame7.left, 2262);
    EXPECT_EQ(simple.Frame2.left, 4302);
    EXPECT_EQ(simple.Frame2.top, 5040);
    EXPECT_EQ(simple.Frame6.top, 5040);
    EXPECT_EQ(simple.Frame7.top, 5040);
    EXPECT_EQ(simple.Frame8.top, 5040);
    EXPECT_EQ(simple.Frame6.height, 555);
}

TEST(CtrlArrows, RightThreeTimesThenLeft) {
    const std::int32_t R = 9000;  // the room for the canvas
    CanvasPlacement c{0, R};
    c = ctrlRight(c, R);
    // Each press adds 5000 to the width and takes 5000 from the left edge, so the right edge stays
    // at the room's end: -5000 + 14000 = 9000.
    EXPECT_EQ(c, (CanvasPlacement{-5000, 14000}));
    c = ctrlRight(c, R);
    EXPECT_EQ(c, (CanvasPlacement{-10000, 19000}));
    c = ctrlRight(c, R);
    // A width of 24000 would pass the limit, so it stops at 20000 and the left edge becomes 9000 -
    // 20000 = -11000.
    EXPECT_EQ(c, (CanvasPlacement{-11000, 20000}));  // at most 20000 wide, its right edge at the room's
    EXPECT_EQ(ctrlLeft(R), (CanvasPlacement{0, 9000}));
    // the horizontal bar then follows: position -left gives the same placement back
    EXPECT_EQ(hScrollChange(-c.left, R, 25000), c);
}

TEST(HorizontalBar, DraggedToItsEndPutsThePaperEdgeAtTheRoomsEnd) {
    const std::int32_t R = 9000, paper = 12000;
    EXPECT_EQ(hScrollChange(1000, R, paper), (CanvasPlacement{-1000, 10000}));
    EXPECT_EQ(hScrollChange(3000, R, paper), (CanvasPlacement{-3000, 12000}));
    // The furthest useful position is paper - R = 3000; one more twip changes nothing.
    EXPECT_EQ(hScrollChange(3001, R, paper), (CanvasPlacement{-3000, 12000}));
    // dragging widens without moving
    EXPECT_EQ(hScrollDrag(1000, R, paper, {0, R}), (CanvasPlacement{0, 10000}));
    // Beyond the end, dragging does move the canvas: 9000 + 5000 exceeds the paper, so the width
    // stops at 12000 and the left edge goes to -3000.
    EXPECT_EQ(hScrollDrag(5000, R, paper, {0, R}), (CanvasPlacement{-3000, 12000}));
}

struct MoveCase {
    const char* name;
    int key;
    bool ctrlAlone;
    std::int32_t top;
    std::int16_t intLine;
    std::optional<std::int32_t> result;
};
class VerticalMove : public ::testing::TestWithParam<MoveCase> {};
TEST_P(VerticalMove, MovesTheTopLine) {
    const auto& c = GetParam();
    EXPECT_EQ(verticalMove(c.key, c.ctrlAlone, c.top, c.intLine), c.result);
}
// A page is 28 lines and an arrow with Ctrl two, kept within 0 and intLine: 60 - 28 = 32, 10 - 28
// becomes 0, and 99 + 2 becomes 100.
INSTANTIATE_TEST_SUITE_P(
    Keys, VerticalMove,
    ::testing::Values(MoveCase{"page_down_capped_at_intLine", kKeyPageDown, false, 0, 20, 20},
                      MoveCase{"page_down", kKeyPageDown, false, 0, 100, 28},
                      MoveCase{"page_up_not_below_zero", kKeyPageUp, false, 10, 100, 0},
                      MoveCase{"page_up", kKeyPageUp, true, 60, 100, 32},
                      MoveCase{"home", kKeyHome, false, 57, 100, 0},
                      MoveCase{"ctrl_down", kKeyDown, true, 5, 100, 7},
                      MoveCase{"ctrl_down_capped", kKeyDown, true, 99, 100, 100},
                      MoveCase{"ctrl_up", kKeyUp, true, 1, 100, 0},
                      MoveCase{"down_without_ctrl_is_the_controls", kKeyDown, false, 5, 100, std::nullopt},
                      MoveCase{"end_is_not_handled", kKeyEnd, false, 5, 100, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScrollPosition, KeptInsideTheBarsRange) {
    EXPECT_EQ(scrollPosition(-3, 25), 0);
    EXPECT_EQ(scrollPosition(52, 25), 25);
    // A fractional position comes out whole, here as 12 rather than 13.
    EXPECT_EQ(scrollPosition(12.5, 25), 12);
    EXPECT_EQ(scrollPosition(1e9, 32767), 32767);
}

}  // namespace
