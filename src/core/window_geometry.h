#pragma once
// Form_Resize's numbers: where the canvas, the scroll bars, the frame lines and the lower
// controls go for a window of outer size W x H (twips), in normal and in simple mode.
#include <Velmora/velmora_core_export.h>

#include <array>
#include <cstdint>

namespace velmora::core {

struct TwipsRect {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect&) const = default;
};

struct TwipsLine {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const TwipsLine&) const = default;
};

struct WindowGeometry {
    TwipsRect Picture1, HScroll1, VScroll1;
    TwipsLine Line1, Line5, Line2, Line3;
    std::array<TwipsLine, 4> Line4{};
    // Lower controls. In simple mode Frame1, Frame3 and Frame4 are hidden and keep their design places.
    TwipsRect Frame1, Frame3, Frame4, Frame2, Frame6, Frame7, Frame8;
};

// The frames as designed, and their heights in each mode.
WindowGeometry designedGeometry(bool simple);

// Everything Form_Resize places, for the paper width and mode.
VELMORA_CORE_EXPORT WindowGeometry resizeGeometry(std::int32_t W, std::int32_t H, std::int32_t lonPaperW, bool simple);

}  // namespace velmora::core
