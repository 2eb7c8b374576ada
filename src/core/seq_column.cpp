#include <Velmora/core/seq_column.h>

#include <Velmora/core/cell_format.h>
#include <Velmora/core/cells.h>
#include <Velmora/core/number_text.h>
#include <Velmora/core/table_lines.h>

namespace velmora::core {
namespace {

// The line with its first `dropped` characters replaced by `start`, changed in place.
void replaceStart(std::string& line, std::size_t dropped, std::string_view start) {
    line.replace(0, byteOffsetOfChar(line, dropped), start);
}

void numberRow(std::string& line, std::int64_t number) {
    std::string prefix(lines::kRow);
    appendSeqNumber(prefix, number);
    replaceStart(line, 1, prefix);
}

// Characters of a row's number column: the border, the blanks and digits, the separator
// ("┃   1│" six; "┃10000│" seven, a number wider than its four cells).
std::size_t numberColumnChars(std::string_view line) {
    std::size_t pos = 0, chars = 0;
    if (pos < line.size()) nextCodePoint(line, pos), ++chars;
    while (pos < line.size() && (line[pos] == ' ' || (line[pos] >= '0' && line[pos] <= '9'))) ++pos, ++chars;
    return chars + 1;
}

// Character position (from 1) of the first "│" at or after `from`, else of the first "┃" there
// (the right border of a line with a single cell), else one past the end.
struct Separator {
    std::size_t pos;
    std::string_view text;
};
Separator findSeparator(std::string_view line, std::size_t from) {
    std::size_t border = 0, p = 0;
    for (std::size_t byte = 0; byte < line.size();) {
        const char32_t c = nextCodePoint(line, byte);
        if (++p < from) continue;
        if (c == U'│') return {p, lines::kSeparator};
        if (c == U'┃' && border == 0) border = p;
    }
    if (border != 0) return {border, lines::kBorder};
    return {p + 1, {}};
}

// The total's plain text when it reads as a number that is not negative, else nothing.
bool showsTotal(const std::string& text) {
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') return true;
    return text.size() >= 2 && text[0] == '.' && text[1] >= '0' && text[1] <= '9';
}

std::string plainText(const SumValue& sum) {
    if (const auto* text = std::get_if<std::string>(&sum)) return *text;
    return generalText(std::get<double>(sum));
}

}  // namespace

void rewriteSeqColumn(TableText& table, bool seqNo, bool totals, const SumValue& firstSum) {
    if (!table.built()) return;
    auto& L = table.strLines;
    const auto bottom = std::size_t(table.intLine);
    const std::size_t last = bottom - 1;  // the last row or the totals line, when 6 or more
    if (seqNo) {
        replaceStart(L[3], 1, lines::kSeqTop);
        replaceStart(L[4], 1, lines::kSeqHead);
        replaceStart(L[5], 1, lines::kSeqMid);
        replaceStart(L[bottom], 1, lines::kSeqBottom);
        for (std::size_t i = 6; i + 1 < bottom; ++i) numberRow(L[i], std::int64_t(i) - 5);
        if (last < 6) return;
        if (totals) {
            const Separator sep = findSeparator(L[last], 2);  // after the left border
            const std::string text = plainText(firstSum);
            std::string out(lines::kSeqTotals);
            if (showsTotal(text)) appendRightAligned(out, text, sep.pos);
            else appendBlanks(out, sep.pos);
            out += dropChars(L[last], sep.pos - 1);
            L[last] = std::move(out);
        } else {
            numberRow(L[last], std::int64_t(last) - 5);
        }
    } else {
        replaceStart(L[3], 4, lines::kTopLeft);
        replaceStart(L[4], 4, lines::kRow);
        replaceStart(L[5], 4, lines::kMidLeft);
        replaceStart(L[bottom], 4, lines::kBottomLeft);
        for (std::size_t i = 6; i + 1 < bottom; ++i) replaceStart(L[i], numberColumnChars(L[i]), lines::kRow);
        if (last < 6) return;
        if (totals) {
            const Separator sep = findSeparator(L[last], 5);
            std::string out(lines::kBorder);
            appendRightAligned(out, lines::kTotalsLabel, sep.pos >= 7 ? sep.pos - 7 : 0);
            out += sep.text.empty() ? lines::kBorder : sep.text;
            out += dropChars(L[last], sep.pos);
            L[last] = std::move(out);
        } else {
            replaceStart(L[last], numberColumnChars(L[last]), lines::kRow);
        }
    }
}

}  // namespace velmora::core
