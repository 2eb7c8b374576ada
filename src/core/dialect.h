#pragma once
// The points where RDO result sets and DAO recordsets differ for the table capture: the type
// table of the templates and which type codes are binary, boolean, left-aligned, fitted, or
// offered for totals. Everything else the builder and the totals do is the same for both kinds.
#include <Velmora/velmora_core_export.h>

#include <Velmora/core/templates.h>
#include <Velmora/platform/resultset.h>

#include <algorithm>
#include <cstdint>
#include <span>

namespace velmora::core {

struct Dialect {
    const char* name;
    TemplateTable templates;
    std::span<const std::int16_t> binaryTypes;  // values show as their size; width from the values
    std::int16_t booleanType;                // the two-section template
    std::span<const std::int16_t> leftAlignedTypes;
    std::span<const std::int16_t> fittedTypes;  // right-aligned and cut to the width
    std::span<const std::int16_t> totalTypes;   // offered in the totals list

    static bool holds(std::span<const std::int16_t> types, std::int16_t type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    }
    bool isBinary(std::int16_t type) const { return holds(binaryTypes, type); }
    bool isBoolean(std::int16_t type) const { return type == booleanType; }
    bool isLeftAligned(std::int16_t type) const { return holds(leftAlignedTypes, type); }
    bool isFitted(std::int16_t type) const { return holds(fittedTypes, type); }
    bool isOfferedForTotals(std::int16_t type) const { return holds(totalTypes, type); }
    TemplateShape templateOf(std::int16_t type, std::int32_t size) const {
        return templateShape(templates, type, size);
    }
};

extern VELMORA_CORE_EXPORT const Dialect kRdoDialect;
extern VELMORA_CORE_EXPORT const Dialect kDaoDialect;

VELMORA_CORE_EXPORT const Dialect& dialectFor(platform::ResultSet::Kind kind);

}  // namespace velmora::core
