#pragma once
// The table text model: the printed table as lines of text (UTF-8), owned by the preview window
// and shared by the builder, the totals, the sequence-number column, the layout, the preview and
// the print job.
//
// strLines: 0 title, 1 empty, 2 date line, 3 top rule, 4 header row, 5 rule under the header
// (printed above every row), 6.. data rows, intLine bottom rule, then room for a totals line.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace velmora::core {

// A column's running total: a number once the column is chosen, the one-blank text " " otherwise.
using SumValue = std::variant<std::string, double>;

// Values that did not fit their column, as the table is laid out: a right-aligned value wider
// than its column is written whole and pushes the rules of its row to the right; a text longer
// than its column (a fitted one, a left-aligned one) is cut at the column's width (a fitted one
// also at its first line break), and its row keeps its rules. The table is as it must be either
// way; a caller may say so.
struct CellOverflow {
    std::int64_t wider = 0;   // cells written wider than their column
    std::int64_t cut = 0;     // texts cut to their column
    // The first of them: its data row (1 = the first), its column's name and its whole value.
    std::int64_t firstRow = 0;
    std::string firstColumn;
    std::string firstValue;
    bool firstWasCut = false;
    // The totals line's cells wider than their column (the label "合计" included), set whenever
    // the line is made or removed, and the first of them.
    std::int64_t totalsWider = 0;
    std::string firstTotalsColumn;
    std::string firstTotalsValue;

    std::int64_t cells() const { return wider + cut + totalsWider; }
};

struct TableText {
    std::vector<std::string> strLines;
    std::int16_t intLine = 0;  // index of the bottom rule after a build
    std::string strHeadRow;
    std::string strTopRule;
    std::string strMidRule;
    std::string strBottomRule;
    std::vector<SumValue> varSums;         // 0..C
    std::vector<std::int16_t> intSumFlags;  // 0..C, -1 chosen for a total
    CellOverflow overflow;                  // of the latest build
    std::vector<std::size_t> columnWidths;  // W of each column in the latest build, 0..C-1

    bool built() const { return intLine >= 6 && std::size_t(intLine) < strLines.size(); }
};

}  // namespace velmora::core
