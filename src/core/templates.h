#pragma once
// Column width templates: a column's type code and declared size give a cell template, a short
// text that fixes the column's width in half-width cells and says how a value sits in the cell
// (see cell_format.h for how a template is applied).
#include <Velmora/velmora_core_export.h>

#include <cstdint>
#include <string>

namespace velmora::core {

// The shape of a type template before it is written out as text.
struct TemplateShape {
    enum class Kind { Empty, Run, Boolean };
    Kind kind = Kind::Empty;
    std::int64_t width = 0;  // "@" count of a run; 4 for the boolean template
};

enum class TemplateTable { Rdo, Dao };

// n = twice size / 2 rounded to the nearest integer, halves to the even neighbour
// (1 -> 0, 3 -> 4, 5 -> 4, 7 -> 8); sizes below 2 give 0.
VELMORA_CORE_EXPORT std::int64_t sizeRule(std::int32_t size);

// The template shape of a column from the type table of its kind.
TemplateShape templateShape(TemplateTable table, std::int16_t type, std::int32_t size);

// The template text of a shape: n "@", the boolean template "\ \ \ \0;\ \ \ \1", or empty.
std::string templateText(const TemplateShape& shape);

// The two-section boolean template w cells wide: w - 1 times "\ ", "\0;", w - 1 times "\ ", "\1".
VELMORA_CORE_EXPORT std::string booleanTemplate(std::int64_t width);

// RDO column types (ODBC SQL type codes) and DAO field types.
VELMORA_CORE_EXPORT std::string rdoTemplate(std::int16_t type, std::int32_t size);
VELMORA_CORE_EXPORT std::string daoTemplate(std::int16_t type, std::int32_t size);

}  // namespace velmora::core
