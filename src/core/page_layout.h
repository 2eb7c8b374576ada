#pragma once
// The page layout (cmd预览_Click's arithmetic): line heights measured on the printer, rows per
// page, page count for the three table styles, and the set-up of the paging controls. Free of
// widgets: the window applies the result to its controls.
#include <Velmora/velmora_core_export.h>

#include <Velmora/core/page_format.h>
#include <Velmora/core/surface.h>

#include <QString>

#include <cstdint>
#include <string>

namespace velmora::core {
struct 打印专用;
}  // namespace velmora::core

namespace velmora::core {

// Table styles, the index of the selected Option1 button.
inline constexpr int kUnpaged = 0;       // 不分页
inline constexpr int kSingleTitle = 1;   // 分页单标题
inline constexpr int kTitleEachPage = 2;  // 分页多标题

inline constexpr const char* kHeightSample = "文本行高";
inline constexpr const char* kPaperTooSmall = "纸张设置太小，无法打印，请重设！";

struct ScrollSetup {
    bool visible = true;
    int maximum = 0;
    int smallStep = 1;
    int largeStep = 1;
};

struct LayoutInput {
    int style = kUnpaged;
    std::int16_t intLine = 0;
    std::string ruleLine;           // strLines(5)
    std::int32_t windowWidth = 0;   // W, the window's outer width in twips
};

// How far one line end moves down in each of the three fonts, in twips as measured on the printer
// and not rounded: the preview steps its lines by these, so that its rows lie where the printer
// puts them. Zero: the surface's own step.
struct LineSteps {
    double title = 0, date = 0, body = 0;
};

struct PageLayout {
    std::int16_t hT = 0, hD = 0, hB = 0;  // the steps below, rounded
    LineSteps steps;
    std::int32_t lonUsableH = 0;
    std::int32_t lonRows1 = 0;
    std::int32_t lonRowsN = 0;
    // False when the paper holds no row on the first page: only the figures above and the
    // horizontal bar are valid, the page count and the controls keep their previous state.
    bool fits = false;
    std::int16_t intPages = 0;
    ScrollSetup hScroll;
    ScrollSetup vScroll;
    int upDown2Maximum = 1;
    QString pagesCaption;  // Label4(1)
    QString strIndent;
};

// The canvas room left of the vertical scroll bar: W - 255 - 150 - 20.
constexpr std::int32_t canvasRoom(std::int32_t windowWidth) { return windowWidth - 425; }

// HScroll1 for the paper width and the window width: hidden when the room plus 99 reaches the
// paper, otherwise its maximum is the part of the paper the room does not show.
VELMORA_CORE_EXPORT ScrollSetup horizontalScroll(std::int32_t lonPaperW, std::int32_t windowWidth);
// Large step of VScroll1: lonRows1 / 5 rounded, at least 1.
VELMORA_CORE_EXPORT int verticalLargeStep(std::int32_t lonRows1);
// "页/共 N页", the count right-aligned in two characters.
VELMORA_CORE_EXPORT QString pagesCaption(int pages);
// Blanks in front of the page-number line for a rule line of that many characters.
VELMORA_CORE_EXPORT QString pageNumberIndent(const std::string& ruleLine);
// Pages the table takes in a style, for n data rows.
VELMORA_CORE_EXPORT std::int16_t pageCount(int style, std::int32_t n, std::int32_t lonRows1, std::int32_t lonRowsN);

// Measures the three fonts of the format on the printer (leaving it in the body font, plain) and
// computes the layout for its paper. Throws platform::Error when a measured height does not fit
// 16 bits.
VELMORA_CORE_EXPORT PageLayout computeLayout(TextSurface& printer, const PageFormat& format, const LayoutInput& input);

// Print range reset after a layout that fits: pages, from 1, to the last page, one copy.
VELMORA_CORE_EXPORT void applyPrintRange(打印专用& state, const PageLayout& layout);

}  // namespace velmora::core
