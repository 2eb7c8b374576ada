#pragma once
// The characters of a table the printer's Chinese font lacks, found before it is printed in text
// mode: each prints as escp::kStandIn, and a person reading the paper should know where to look.
#include <Velmora/velmora_output_export.h>

#include <Velmora/output/escp_stream.h>

#include <cstdint>
#include <string>

namespace velmora::core {
struct TableText;
}  // namespace velmora::core

namespace velmora::output {

struct MissingCharacters {
    std::int64_t count = 0;  // characters the character set lacks, every occurrence
    // The first of them: the data row (1 = the first; 0 for a line that is no data row), the
    // column's name (or what the line is: "title", "date line", "header", "totals row") and the
    // value holding it, trimmed.
    std::int64_t firstRow = 0;
    std::string firstColumn;
    std::string firstValue;
};

// The table's printed lines (title, date line, header, rows, totals) read in the character set.
VELMORA_OUTPUT_EXPORT MissingCharacters missingCharacters(const core::TableText& table, escp::Charset charset);

}  // namespace velmora::output
