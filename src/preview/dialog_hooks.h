#pragma once
// Where the preview window's buttons hand over to the other windows: the font settings dialog,
// the print command and the print settings dialog. The font dialog installs its entry point; the
// print buttons call the print command unless a hook stands in for it.
#include "platform/resultset.h"

#include <QString>

#include <functional>

namespace velmora {
class PreviewWindow;
namespace capture {
struct TableText;
}

namespace preview {

using WindowHook = std::function<void(PreviewWindow&)>;

// Replace a hook; returns the previous one.
WindowHook setFontSettingsHook(WindowHook hook);
WindowHook setPrintHook(WindowHook hook);
WindowHook setPrintSettingsHook(WindowHook hook);

// 字 体: shows the font settings dialog without waiting (the window is already hidden).
void openFontSettings(PreviewWindow& window);
bool hasPrintHook();
bool hasPrintSettingsHook();
// 打 印: the print command (settings dialog, then the print job).
void runPrintCommand(PreviewWindow& window);
// 打印设置: the print settings dialog alone.
void runPrintSettings(PreviewWindow& window);

// A replacement for the table builder (rdoDy/daoDy of the capture), for tests that need tables
// of their own: `title` is the title box, `seqNo` the sequence-number box. Empty: the capture's
// builder. Throws platform::Error on failure.
using TableBuilder = std::function<void(capture::TableText& table, platform::ResultSet& set,
                                        const QString& title, bool seqNo)>;
TableBuilder setTableBuilder(TableBuilder builder);
const TableBuilder& tableBuilder();

}  // namespace preview
}  // namespace velmora
