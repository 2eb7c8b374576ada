/*
 * Computes control positions as plain arithmetic on the window size, touching no real window.
 * resizeGeometry starts from the designed values, then derives the canvas, the scroll bars from
 * the canvas, the frame lines from the scroll bars, and last the lower controls for the mode. Each
 * step reads results of the one before, so the order matters.
 */
#include <Velmora/core/window_geometry.h>

#include <Velmora/core/page_layout.h>

namespace velmora::core {

WindowGeometry designedGeometry(bool simple) {
    WindowGeometry g;
    g.Picture1 = {30, 60, 7935, 2655};
    g.VScroll1 = {8280, 120, 255, 2595};
    g.HScroll1 = {-180, 2700, 7815, 255};
    g.Frame1 = {90, 3990, 1545, 1065};
    g.Frame3 = {1830, 4080, 3735, 645};
    g.Frame4 = {1815, 4740, 1965, 450};
    g.Frame2 = {3900, 4830, 5415, 555};
    g.Frame6 = {5685, 4140, 1140, simple ? 555 : 675};
    g.Frame7 = {6855, 4140, 1965, simple ? 555 : 645};
    g.Frame8 = {1125, 5010, 660, simple ? 450 : 645};
    return g;
}

WindowGeometry resizeGeometry(std::int32_t W, std::int32_t H, std::int32_t lonPaperW, bool simple) {
    WindowGeometry g = designedGeometry(simple);
    const std::int32_t R = canvasRoom(W);

    // The width is the smaller of room and paper. For H = 6000 the height is 4050, or 4685 in
    // simple mode.
    g.Picture1 = {0, 0, R >= lonPaperW ? lonPaperW : R, simple ? H - 1315 : H - 1950};
    const auto& pic = g.Picture1;
    // Only the height is still the designed one (255).
    g.HScroll1 = {0, pic.height + 20, pic.width, g.HScroll1.height};
    const auto& hs = g.HScroll1;
    g.Line1 = {hs.left, hs.top + 260, hs.left + hs.width, hs.top + 260};
    g.Line5 = {hs.left, hs.top + 245, hs.left + hs.width, hs.top + 245};
    g.VScroll1 = {pic.width + 20, 0, g.VScroll1.width, pic.height};
    const auto& vs = g.VScroll1;
    g.Line2 = {vs.left + 265, vs.top, vs.left + 265, vs.top + vs.height};
    g.Line3 = {vs.left + 250, vs.top, vs.left + 250, vs.top + vs.height};

    // Line4 closes the corner between the scroll bars: [1] and [0] continue Line1 and Line5 to the
    // right, [3] and [2] continue Line2 and Line3 downwards.
    const std::int32_t X2 = g.Line1.x2, Y1 = g.Line1.y1, Xv = g.Line2.x1, Yb = g.Line2.y2;
    g.Line4[1] = {X2, Y1, Xv + 10, Y1};
    g.Line4[0] = {X2, Y1 - 15, Xv, Y1 - 15};
    g.Line4[3] = {Xv, Yb, Xv, Y1 + 10};
    g.Line4[2] = {Xv - 15, Yb, Xv - 15, Y1};

    if (simple) {
        // Each left builds on the one before: W = 12000 gives 1642, 2197, 3262 and 5302.
        g.Frame8.left = (W - 8715) / 2;
        g.Frame6.left = g.Frame8.left + 555;
        g.Frame7.left = g.Frame6.left + 1065;
        g.Frame2.left = g.Frame7.left + 2040;
        g.Frame2.top = H - 960;
        g.Frame6.top = g.Frame7.top = g.Frame8.top = g.Frame2.top;
    } else {
        g.Frame1.left = (W - 8805) / 2;
        g.Frame3.left = g.Frame1.left + 1650;
        g.Frame4.left = g.Frame3.left;
        g.Frame2.left = g.Frame4.left + 2100;
        g.Frame7.left = g.Frame1.left + 6720;
        g.Frame6.left = g.Frame1.left + 5490;
        g.Frame1.top = g.Frame3.top = g.Frame6.top = g.Frame7.top = H - 1595;
        g.Frame2.top = H - 960;
        g.Frame4.top = g.Frame2.top - 15;
        // Replaces the designed 675 with 645.
        g.Frame6.height = g.Frame3.height;
    }
    return g;
}

}  // namespace velmora::core
