/*
 * Computes scroll positions and canvas placements as plain values, without touching a window.
 * Moves are clamped to their limits here, so the results need no further trimming by those rules.
 */
#include <Velmora/core/navigation.h>

#include <Velmora/core/numbers.h>

#include <algorithm>

namespace velmora::core {

std::optional<std::int32_t> verticalMove(int key, bool ctrlAlone, std::int32_t top, std::int16_t intLine) {
    switch (key) {
    // The page keys and Home act whatever ctrlAlone says; only the arrow keys depend on it.
    case kKeyPageUp: return std::max(top - 28, 0);
    case kKeyPageDown: return std::min<std::int32_t>(top + 28, intLine);
    case kKeyHome: return 0;
    case kKeyUp:
        if (ctrlAlone) return std::max(top - 2, 0);
        break;
    case kKeyDown:
        if (ctrlAlone) return std::min<std::int32_t>(top + 2, intLine);
        break;
    default: break;
    }
    return std::nullopt;
}

CanvasPlacement ctrlLeft(std::int32_t room) { return {0, room}; }

CanvasPlacement ctrlRight(CanvasPlacement c, std::int32_t room) {
    // Both results keep a right edge in place: the full width ends at the room's right end, the
    // smaller step at the canvas's present right edge.
    if (c.width > 15000) return {room - 20000, 20000};
    return {c.left - 5000, c.width + 5000};
}

// Left plus width equals the room in both branches. With room 9000 and paper 12000, h = 1000 gives
// {-1000, 10000} and h = 4000 gives {-3000, 12000}.
CanvasPlacement hScrollChange(int h, std::int32_t room, std::int32_t lonPaperW) {
    const std::int32_t width = room + h;
    if (width > lonPaperW) return {room - lonPaperW, lonPaperW};
    return {-h, width};
}

CanvasPlacement hScrollDrag(int h, std::int32_t room, std::int32_t lonPaperW, CanvasPlacement c) {
    const std::int32_t width = room + h;
    if (width > lonPaperW) return {room - lonPaperW, lonPaperW};
    return {c.left, width};
}

int scrollPosition(double wanted, int maximum) { return clampInt(roundHalfEven(wanted), 0, std::max(maximum, 0)); }

}  // namespace velmora::core
