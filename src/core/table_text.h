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

struct TableText {
    std::vector<std::string> strLines;
    std::int16_t intLine = 0;  // index of the bottom rule after a build
    std::string strHeadRow;
    std::string strTopRule;
    std::string strMidRule;
    std::string strBottomRule;
    std::vector<SumValue> varSums;         // 0..C
    std::vector<std::int16_t> intSumFlags;  // 0..C, -1 chosen for a total

    bool built() const { return intLine >= 6 && std::size_t(intLine) < strLines.size(); }
};

}  // namespace velmora::core
