#pragma once
// The logic of the font settings dialog 字体设置, free of widgets: the texts of its value labels,
// the font chooser's preset and flags per font, taking a choice back into the print state,
// restoring the fonts the preview window was opened with, and the sample table.
#include <Velmora/velmora_session_export.h>

#include <Velmora/core/print_state.h>
#include <Velmora/session/ui.h>

#include <QString>

#include <cstdint>

namespace velmora::core {
class TextSurface;
}  // namespace velmora::core

namespace velmora::session {

// The three fonts, in the order of the dialog's "改 变" buttons Command3(0..2).
enum class FontKind { Title = 0, DateLine = 1, Table = 2 };
inline constexpr int kFontKinds = 3;

// What one font frame's three value labels show.
struct FontLabelTexts {
    QString name;
    QString size;
    QString style;
};

// "粗体,下划线", "粗体", "下划线" or "正常字体".
VELMORA_SESSION_EXPORT QString styleText(bool bold, bool underline);
VELMORA_SESSION_EXPORT FontLabelTexts labelTexts(const core::打印专用& state, FontKind kind);

// A chooser's size in points as a whole 16-bit point size: nearest, halves to the even
// neighbour (10.5 -> 10, 11.5 -> 12); out-of-range values are clamped.
VELMORA_SESSION_EXPORT std::int16_t wholePoints(double points);

// Chooser flags: title 258 (printer fonts, effects), date line 2 (printer fonts),
// table 1048578 (printer fonts, no style selection).
VELMORA_SESSION_EXPORT int chooserFlags(FontKind kind);
// The chooser's preset from the print state: only the attributes the font takes back.
VELMORA_SESSION_EXPORT FontChoice chooserPreset(const core::打印专用& state, FontKind kind);
// Stores what the font takes from a confirmed choice: title name, size, bold, underline;
// date line name, size, bold; table name and size.
VELMORA_SESSION_EXPORT void takeBack(core::打印专用& state, FontKind kind, const FontChoice& choice);

// Copies the nine as-launched font fields back into the working ones.
VELMORA_SESSION_EXPORT void restoreLaunchFonts(core::打印专用& state);

// The sample table in the three fonts, from the top-left corner of a freshly cleared surface.
VELMORA_SESSION_EXPORT void drawFontSample(core::TextSurface& surface, const core::打印专用& state);

// The sample's texts, in drawing order (for tests and for the dialog's accessibility text).
inline constexpr const char* kSampleTitle = " 标题 ";
inline constexpr const char* kSampleDate = " 打印日期: 1998.1.1";
inline constexpr const char* kSampleTable[] = {
    "┏━━┯━━━┯━━┓",
    "┃表格│ 列一 │列二┃",
    "┠──┼───┼──┨",
    "┃ 1  │张  三│1234┃",
    "┗━━┷━━━┷━━┛",
    "             第 1 页",
};
inline constexpr double kSampleTitleX = 800;  // twips

}  // namespace velmora::session
