#pragma once
// Characters and cells of table text (UTF-8). A character whose code is greater than 128 is wide
// and takes two half-width cells; any other takes one. "Characters" are Unicode code points.
#include <Velmora/velmora_core_export.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::core {

// Decodes the code point at `pos` and advances `pos` past it. An invalid byte, or a sequence cut
// short (by the end or by a byte that does not continue it), decodes as one U+FFFD.
char32_t nextCodePointSlow(std::string_view text, std::size_t& pos);
inline char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // Chinese characters and box-drawing characters: three bytes
    if ((lead & 0xF0) == 0xE0 && pos + 2 < text.size()) {
        const auto b1 = static_cast<unsigned char>(text[pos + 1]);
        const auto b2 = static_cast<unsigned char>(text[pos + 2]);
        if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
            pos += 3;
            return (char32_t(lead & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | char32_t(b2 & 0x3F);
        }
    }
    return nextCodePointSlow(text, pos);
}

inline bool isWide(char32_t c) { return c > 128; }

// Number of code points.
VELMORA_CORE_EXPORT std::size_t charCount(std::string_view text);
// Sum of the cells of the characters.
VELMORA_CORE_EXPORT std::size_t cellWidth(std::string_view text);
// Number of wide characters.
std::size_t wideCount(std::string_view text);
// Characters and wide characters in one pass (a fast path for plain ASCII).
struct TextMeasure {
    std::size_t chars = 0;
    std::size_t wide = 0;
};
VELMORA_CORE_EXPORT TextMeasure measure(std::string_view text);
// Byte offset of the first `n` characters (the whole text when it has fewer).
VELMORA_CORE_EXPORT std::size_t byteOffsetOfChar(std::string_view text, std::size_t n);
// The first n characters.
inline std::string_view leftChars(std::string_view text, std::size_t n) {
    return text.substr(0, byteOffsetOfChar(text, n));
}
// The text without its first n characters.
inline std::string_view dropChars(std::string_view text, std::size_t n) {
    return text.substr(byteOffsetOfChar(text, n));
}
// A tab or line break inside a value, a column name or the title would break its table line in
// two on paper, and on a terminal (--lines) an ESC, a C1 control or a bidi override would act:
// each control character (platform::isTerminalControl) stands as one blank, which takes the same
// single cell.
VELMORA_CORE_EXPORT void blankControlCharacters(std::string& line);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t c);
// `count` copies of a text.
std::string repeat(std::string_view piece, std::size_t count);

}  // namespace velmora::core
