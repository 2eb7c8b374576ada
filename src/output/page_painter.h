#pragma once
// PagePainter: the lines of a planned page drawn on a text surface, in the fonts of a page format
// (core::pageFormat of the print state); the preview canvas and the printer (and test recorders)
// draw pages with it.
// drawPreview: one preview page, the planned page with the preview's ruler, colours and scrolling.
#include <Velmora/velmora_output_export.h>

#include <Velmora/core/page_format.h>
#include <Velmora/core/page_layout.h>
#include <Velmora/core/surface.h>
#include <Velmora/core/table_text.h>
#include <Velmora/output/page_plan.h>

#include <QString>

#include <cstdint>
#include <functional>

namespace velmora::output {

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

// Where a page goes. The two differ only in the spacing of the title block: on paper an empty
// line in the date font follows the title and the date block comes under it unchanged; on screen
// the date line starts one blank in, right under the blank line.
enum class Medium { Screen, Paper };

class VELMORA_OUTPUT_EXPORT PagePainter {
public:
    PagePainter(core::TextSurface& surface, const core::TableText& table, const core::PageFormat& format, Medium medium);

    // The width the title is centred over: the rule line's width in the body font.
    void setTableWidth(double width) { tableWidth_ = width; }
    // The text of the page-number line of the page being drawn.
    void setFooterText(const QString& text) { footer_ = text; }
    // Steps each line end by the printer's step of the font in use instead of the surface's own
    // (a screen's font steps by whole pixels), so that the lines land where the printer puts them.
    void setLineSteps(const core::LineSteps& steps) { steps_ = steps; }
    void bodyFont();
    // Width of the rule line (entry 5) in the current font, unrounded.
    double ruleLineWidth();

    // Draws the lines in order. A line whose entry is not in the table throws platform::Error
    // after the lines before it were drawn.
    void draw(const PlannedLine& line);
    void draw(const std::vector<PlannedLine>& lines);

private:
    QString entry(std::int32_t index) const;
    void titleFont();
    void dateFont();
    void title();
    // Prints a whole line and moves down by the line step in force.
    void printLine(const QString& text);

    core::TextSurface& s_;
    const core::TableText& table_;
    const core::PageFormat format_;
    const Medium medium_;
    double tableWidth_ = 0;
    QString footer_;
    enum class Font { Other, Title, Date, Body };
    core::LineSteps steps_;
    Font font_ = Font::Other;  // the font last set by the painter
};

// The surface with what the text model lacks: its size in twips, clearing, the text colour.
struct PreviewTarget {
    core::TextSurface& surface;
    double width = 0;   // twips
    double height = 0;  // twips
    std::function<void()> clear;
    std::function<void(std::uint32_t colour)> setTextColour;
};

struct PreviewInput {
    core::TableText& table;  // strLines(0) is rewritten from the title box
    core::PageFormat format;  // core::pageFormat of the print state
    int style = 0;
    QString titleBox;    // Text2
    QString pageBox;     // Text3 as typed
    int scroll = 0;      // VScroll1 position v
    // The window's layout record: rows per page, the footer's indent, and the printer's line
    // steps the lines follow (zero steps: each line steps by the surface's own font height).
    const core::PageLayout& layout;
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

// Line 0 as the title box gives it: empty, or the trimmed title between two blanks.
VELMORA_OUTPUT_EXPORT QString titleLine(const QString& titleBox);
// The page-number line under the bottom rule, "共N页  第n页" after the footer's indent. `page` is the
// page number, or on screen the preview page box as typed; the screen's line ends in six blanks.
VELMORA_OUTPUT_EXPORT QString footerText(const QString& strIndent, int pages, const QString& page, Medium medium);

}  // namespace velmora::output
