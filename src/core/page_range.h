#pragma once
// setPageRange: which table lines a preview page may draw, for the style, the page number p (the
// page box read as a number) and the vertical scroll position v.
#include <Velmora/velmora_core_export.h>

#include <cstdint>

namespace velmora::core {

struct PageRangeInput {
    int style = 0;
    double page = 1;  // p
    int scroll = 0;   // v
    std::int32_t lonRows1 = 0;
    std::int32_t lonRowsN = 0;
    std::int16_t intLine = 0;
};

struct PageRange {
    std::int32_t lonTopLine = 0;  // first table line the page may draw
    std::int32_t lonEndLine = 0;  // rows are the lines before it; bottom rule and page number at it
};

// Results rounded to 32-bit integers (halves to even); throws platform::Error when one does not fit.
VELMORA_CORE_EXPORT PageRange setPageRange(const PageRangeInput& in);

// A continuation page of the single-title style: drawn without title and date line.
VELMORA_CORE_EXPORT bool isContinuationPage(int style, double page);

}  // namespace velmora::core
