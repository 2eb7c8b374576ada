#pragma once
// The cell formatter: a text placed into a cell template, and the fitting of a text into a
// column of a fixed number of cells. Positions in a template count characters (code points),
// not cells; the builder makes up for wide characters by shortening the run.
//
// Templates:
//   "@"      one character position; the text fills the positions from the right (blanks on
//            the left), or from the left (blanks on the right) when the template holds "!";
//            a text longer than the positions is shown whole
//   "\x"     the literal character x ("\ " a blank, "\0", "\1")
//   ";"      separates two sections: the text is read as a number (true = -1, false = 0);
//            zero and positive numbers take the first section, negative ones the second, and
//            no sign is shown. A text that is not a number is right-aligned in the width of
//            the first section (a null's single blank gives blanks, not a false).
//   ""       no template: the text as it is
#include <Velmora/velmora_core_export.h>

#include <Velmora/core/cells.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::core {

void appendFormatted(std::string& out, std::string_view text, std::string_view tmpl);
VELMORA_CORE_EXPORT std::string formatCell(std::string_view text, std::string_view tmpl);

inline void appendBlanks(std::string& out, std::size_t count) { out.append(count, ' '); }
// The text in a run of `positions` "@": blanks first, then the text (whole when longer).
// `chars`: the text's number of characters, when the caller has counted them.
inline void appendRightAligned(std::string& out, std::string_view text, std::size_t positions, std::size_t chars) {
    if (chars < positions) appendBlanks(out, positions - chars);
    out += text;
}
inline void appendRightAligned(std::string& out, std::string_view text, std::size_t positions) {
    appendRightAligned(out, text, positions, measure(text).chars);
}
// The same with "!" in front: the text, then blanks.
inline void appendLeftAligned(std::string& out, std::string_view text, std::size_t positions, std::size_t chars) {
    out += text;
    if (chars < positions) appendBlanks(out, positions - chars);
}
inline void appendLeftAligned(std::string& out, std::string_view text, std::size_t positions) {
    appendLeftAligned(out, text, positions, measure(text).chars);
}

// Fits a text into exactly `width` cells: cut at its first tab, line feed or carriage return
// and at the width, right-aligned, one leading blank more where a wide character would stick
// out by a cell. A width of 0 gives an empty cell. True when the whole text went in.
bool appendFitted(std::string& out, std::string_view text, std::size_t width);
// Places a text left-aligned into exactly `width` cells: the characters that fit, then blanks. A
// longer text is cut after its last whole character that fits (a wide character that would
// stick out by a cell gives way to a blank). True when the whole text went in.
bool appendLeftFitted(std::string& out, std::string_view text, std::size_t width);
VELMORA_CORE_EXPORT std::string fitCell(std::string_view text, std::size_t width);

}  // namespace velmora::core
