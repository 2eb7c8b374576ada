#pragma once
// The box-drawing pieces of the table lines (each one character, two cells) and small edits on
// lines shared by the builder, the totals and the sequence-number column.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::core::lines {

inline constexpr std::string_view kTopLeft = "┏", kHeavyFill = "━", kTopJoint = "┯", kTopRight = "┓";
inline constexpr std::string_view kBorder = "┃", kSeparator = "│";
inline constexpr std::string_view kMidLeft = "┠", kLightFill = "─", kMidJoint = "┼", kMidRight = "┨";
inline constexpr std::string_view kBottomLeft = "┗", kBottomJoint = "┷", kBottomRight = "┛";
inline constexpr std::string_view kRow = "┃";

// Line starts with the sequence-number column.
inline constexpr std::string_view kSeqTop = "┏━━┯", kSeqHead = "┃序号│", kSeqMid = "┠──┼", kSeqBottom = "┗━━┷";
inline constexpr std::string_view kTotalsLabel = "合计";
inline constexpr std::string_view kSeqTotals = "┃合计│";

}  // namespace velmora::core::lines

namespace velmora::core {

// Replaces the last character (code point) of a line; appends to an empty line.
void replaceLastChar(std::string& line, std::string_view replacement);
// Appends the row number right-aligned in four positions and the separator "│".
void appendSeqNumber(std::string& row, std::int64_t number);

}  // namespace velmora::core
