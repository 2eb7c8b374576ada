#include <Velmora/platform/character_cells.h>

#include <QList>

#include <algorithm>

namespace velmora::platform {

std::int64_t cellsOfText(const QString& text) {
    std::int64_t cells = 0;
    for (const char32_t c : text.toUcs4()) cells += cellsOfCharacter(c);
    return cells;
}

std::int64_t cellsOfUtf8(std::string_view text) {
    std::int64_t cells = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 1) {
            cells += 1;
        } else if (length == 2 && i + 1 < text.size()) {
            // Two bytes hold codes from 0x80: only 0x80 itself is narrow.
            const char32_t code = (char32_t(lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            cells += cellsOfCharacter(code);
        } else {
            cells += 2;  // three and four bytes: codes from 0x800
        }
        i += std::min(length, text.size() - i);
    }
    return cells;
}

}  // namespace velmora::platform
