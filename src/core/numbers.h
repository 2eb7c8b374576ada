#pragma once
// Number conversions of the window's arithmetic: rounding halves to even, the 16- and 32-bit
// integer ranges of its fields and scroll bars, and reading a box's text as a number.
#include <Velmora/velmora_core_export.h>

#include <Velmora/core/round_half_even.h>

#include <QString>

#include <cstdint>
#include <optional>

namespace velmora::core {

// Rounded into a 16-bit / 32-bit signed integer; throws platform::Error when it does not fit.
VELMORA_CORE_EXPORT std::int16_t toInt16(double value);
VELMORA_CORE_EXPORT std::int32_t toInt32(double value);
// Clamped into [low, high] (scroll bar positions and maxima).
VELMORA_CORE_EXPORT int clampInt(double value, int low, int high);

// The number a box holds ("12.5", " 3 "), or nothing for an empty box or one holding letters.
VELMORA_CORE_EXPORT std::optional<double> boxNumber(const QString& text);
// The page a page box means: its number, page 1 when it holds none.
VELMORA_CORE_EXPORT double pageBoxNumber(const QString& text);

}  // namespace velmora::core
