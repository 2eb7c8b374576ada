#pragma once
// A layout record holding only the figures the print job and the preview read from it.
#include <Velmora/core/page_layout.h>

#include <QString>

#include <cstdint>

namespace velmora::testing {

// Rows per page and the footer's indent; no line steps (lines step by the surface's own fonts).
inline core::PageLayout pageFigures(std::int32_t lonRows1, std::int32_t lonRowsN,
                                       const QString& strIndent = QStringLiteral("  ")) {
    core::PageLayout figures;
    figures.lonRows1 = lonRows1;
    figures.lonRowsN = lonRowsN;
    figures.strIndent = strIndent;
    return figures;
}

}  // namespace velmora::testing
