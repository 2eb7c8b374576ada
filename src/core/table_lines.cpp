/*
 * Edits line ends by character, not by byte, as the box pieces are multi-byte UTF-8.
 */
#include <Velmora/core/table_lines.h>

#include <Velmora/core/cell_format.h>

namespace velmora::core {

void replaceLastChar(std::string& line, std::string_view replacement) {
    std::size_t start = line.size();
    while (start > 0) {
        --start;
        // Bytes of the form 10xxxxxx continue a character; stepping over them finds its first
        // byte.
        if ((static_cast<unsigned char>(line[start]) & 0xC0) != 0x80) break;
    }
    line.resize(start);
    line += replacement;
}

void appendSeqNumber(std::string& row, std::int64_t number) {
    appendRightAligned(row, std::to_string(number), 4);
    row += lines::kSeparator;
}

}  // namespace velmora::core
