#include <Velmora/core/cells.h>

#include <Velmora/platform/terminal_text.h>

#include <cstring>

namespace velmora::core {

char32_t nextCodePointSlow(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // A sequence cut short by the end of the text or by a byte that does not continue it is
    // one replacement character covering the bytes read so far (the maximal invalid subpart),
    // so a prefix cut after any character decodes to the same characters as the whole text.
    for (int k = 1; k <= extra; ++k) {
        if (pos + k >= text.size() || (byte(pos + k) & 0xC0) != 0x80) {
            pos += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(pos + k) & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

std::size_t charCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        nextCodePoint(text, pos);
        ++n;
    }
    return n;
}

std::size_t cellWidth(std::string_view text) {
    std::size_t cells = 0;
    for (std::size_t pos = 0; pos < text.size();) cells += isWide(nextCodePoint(text, pos)) ? 2 : 1;
    return cells;
}

std::size_t wideCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size();) n += isWide(nextCodePoint(text, pos)) ? 1 : 0;
    return n;
}

TextMeasure measure(std::string_view text) {
    std::size_t pos = 0;
    // plain ASCII eight bytes at a time, then byte by byte up to the first other character
    for (std::uint64_t word; pos + 8 <= text.size(); pos += 8) {
        std::memcpy(&word, text.data() + pos, 8);
        if (word & 0x8080808080808080ULL) break;
    }
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80) ++pos;
    TextMeasure m{pos, 0};
    while (pos < text.size()) {
        ++m.chars;
        m.wide += isWide(nextCodePoint(text, pos)) ? 1 : 0;
    }
    return m;
}

std::size_t byteOffsetOfChar(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t k = 0; k < n && pos < text.size(); ++k) nextCodePoint(text, pos);
    return pos;
}

void blankControlCharacters(std::string& line) { platform::blankControls(line); }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string repeat(std::string_view piece, std::size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t k = 0; k < count; ++k) out += piece;
    return out;
}

}  // namespace velmora::core
