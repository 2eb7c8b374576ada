#pragma once
// The window's moves over the page: keys that change lonTopLine (the scroll position they give
// VScroll1), Ctrl+Left/Right widening the canvas, and the horizontal scroll bar placing it.
#include <Velmora/velmora_core_export.h>

#include <Velmora/core/key_codes.h>

#include <cstdint>
#include <optional>

namespace velmora::core {

struct CanvasPlacement {
    std::int32_t left = 0;
    std::int32_t width = 0;
    bool operator==(const CanvasPlacement&) const = default;
};

// The new lonTopLine for a vertical move key, or nothing when the key (with these modifiers)
// is not a vertical move. `ctrlAlone`: the shift state is exactly Ctrl.
VELMORA_CORE_EXPORT std::optional<std::int32_t> verticalMove(int key, bool ctrlAlone, std::int32_t lonTopLine, std::int16_t intLine);

// Ctrl+Left: the canvas back to the room at the left edge.
VELMORA_CORE_EXPORT CanvasPlacement ctrlLeft(std::int32_t room);
// Ctrl+Right: 5000 twips wider and further left, or the full 20000 once above 15000.
VELMORA_CORE_EXPORT CanvasPlacement ctrlRight(CanvasPlacement canvas, std::int32_t room);

// HScroll1_Change at position h: widen by h and move left by h, the paper's right edge at most
// at the room's right end.
VELMORA_CORE_EXPORT CanvasPlacement hScrollChange(int h, std::int32_t room, std::int32_t lonPaperW);
// HScroll1_Scroll (thumb dragged): widened only; the move follows with the change.
VELMORA_CORE_EXPORT CanvasPlacement hScrollDrag(int h, std::int32_t room, std::int32_t lonPaperW, CanvasPlacement canvas);

// A position a scroll bar accepts: rounded and clamped into 0..maximum.
VELMORA_CORE_EXPORT int scrollPosition(double wanted, int maximum);

}  // namespace velmora::core
