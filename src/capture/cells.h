#pragma once
// Characters and cells of table text (UTF-8). A character whose code is greater than 128 is wide
// and takes two half-width cells; any other takes one. "Characters" are Unicode code points.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::capture {

// Decodes the code point at `pos` and advances `pos` past it. An invalid byte, or a sequence cut
// short (by the end or by a byte that does not continue it), decodes as one U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& pos);

inline bool isWide(char32_t c) { return c > 128; }

// Number of code points.
std::size_t charCount(std::string_view text);
// Sum of the cells of the characters.
std::size_t cellWidth(std::string_view text);
// Number of wide characters.
std::size_t wideCount(std::string_view text);
// Characters and wide characters in one pass (a fast path for plain ASCII).
struct TextMeasure {
    std::size_t chars = 0;
    std::size_t wide = 0;
};
TextMeasure measure(std::string_view text);
// Byte offset of the first `n` characters (the whole text when it has fewer).
std::size_t byteOffsetOfChar(std::string_view text, std::size_t n);
// The first n characters.
inline std::string_view leftChars(std::string_view text, std::size_t n) {
    return text.substr(0, byteOffsetOfChar(text, n));
}
// The text without its first n characters.
inline std::string_view dropChars(std::string_view text, std::size_t n) {
    return text.substr(byteOffsetOfChar(text, n));
}
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t c);
// `count` copies of a text.
std::string repeat(std::string_view piece, std::size_t count);

}  // namespace velmora::capture
