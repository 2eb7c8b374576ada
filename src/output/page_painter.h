#pragma once
// drawPreview: one page of the table drawn on a text surface, the preview canvas or any other
// (a recording printer in tests), so the canvas and the printer draw the same lines.
#include <Velmora/velmora_output_export.h>

#include "core/table_text.h"
#include "core/surface.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace velmora {
struct 打印专用;
}

namespace velmora::preview {

// Colours 0x00BBGGRR.
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kBlue = 0xFF0000;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;
inline constexpr std::uint32_t kBlack = 0x000000;

inline constexpr const char* kNarrowPaperRuler =
    "|<------------------------ 窄行打印纸宽度界限 ------->|<---------------------------------------------------->|";
inline constexpr const char* kWidePaperRuler =
    "|<======================== 宽行打印纸宽度界限 =======================================>|";
inline constexpr const char* kWidePaperRulerTail =
    "<====================================================================================>|";
inline constexpr const char* kSheetRuler = "纸张 -->|<-- 中点";

// The surface with what the text model lacks: its size in twips, clearing, the text colour.
struct PreviewTarget {
    platform::TextSurface& surface;
    double width = 0;   // twips
    double height = 0;  // twips
    std::function<void()> clear;
    std::function<void(std::uint32_t colour)> setTextColour;
};

struct PreviewInput {
    capture::TableText& table;  // strLines(0) is rewritten from the title box
    打印专用& state;             // lonI is the drawing loop's counter
    int style = 0;
    QString titleBox;    // Text2
    QString pageBox;     // Text3 as typed
    int scroll = 0;      // VScroll1 position v
    std::int32_t lonRows1 = 0;
    std::int32_t lonRowsN = 0;
    QString strIndent;
};

struct PreviewResult {
    bool drawn = false;  // false: no built table, nothing was touched
    std::int32_t lonTopLine = 0;
    std::int32_t lonEndLine = 0;
    std::int32_t lonTableW = 0;
};

// The whole page: range, clear, margin shift, paper ruler, heading, visible rows, bottom rule
// and page-number line. Only the rows within one canvas height of lonTopLine are drawn, so the
// cost does not grow with the table.
VELMORA_OUTPUT_EXPORT PreviewResult drawPreview(PreviewTarget& target, PreviewInput& in);

// Heading of a page with the title (lines 0 to 4, the first v of them hidden).
void drawTitleLines(platform::TextSurface& s, PreviewInput& in, std::int32_t lonTableW);
// Heading of a continuation page: top rule and header row, the first v of them hidden.
void drawHeadRows(platform::TextSurface& s, const PreviewInput& in);

// Line 0 as the title box gives it: empty, or the trimmed title between two blanks.
QString titleLine(const QString& titleBox);
// The page-number line under the bottom rule.
QString pageNumberLine(const QString& strIndent, int pages, const QString& pageBox);

}  // namespace velmora::preview
