#pragma once
// How wide a character is in the table, in half-width cells: a character whose code is greater
// than 128 is wide and takes two; any other takes one. The table's columns, the lines drawn on
// paper and screen, the dot-matrix stream and the column sizes a result set measures all count
// by this one rule.
#include <Velmora/velmora_platform_export.h>

#include <QString>

#include <cstdint>
#include <string_view>

namespace velmora::platform {

inline constexpr bool isWide(char32_t c) { return c > 128; }
inline constexpr int cellsOfCharacter(char32_t c) { return isWide(c) ? 2 : 1; }

// Cells of a text.
VELMORA_PLATFORM_EXPORT std::int64_t cellsOfText(const QString& text);
// Cells of a UTF-8 text. A sequence cut short by the end counts as one wide character.
VELMORA_PLATFORM_EXPORT std::int64_t cellsOfUtf8(std::string_view text);

}  // namespace velmora::platform
