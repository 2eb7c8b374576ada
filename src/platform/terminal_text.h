#pragma once
// Text from the data (a value, a column name, a title, a driver's message) made harmless before it
// reaches a terminal. A terminal obeys control characters: ESC starts a sequence that can recolour,
// retitle or move the cursor, BEL rings, CR writes over the line, an 8-bit C1 control (U+009B is
// a whole CSI) does what ESC does, and the bidirectional overrides and isolates make the text
// read in another order than it is. These are the controls:
//   C0 (below U+0020), DEL, C1 (U+0080–U+009F), U+061C, U+200E, U+200F, U+2028–U+202E and
//   U+2066–U+2069.
// Messages show them escaped, so the reader sees what the data holds; table text shows each as one
// blank, which takes the same single cell the character was counted with.
#include <Velmora/velmora_platform_export.h>

#include <QString>

#include <string>

namespace velmora::platform {

// True for the characters above.
VELMORA_PLATFORM_EXPORT bool isTerminalControl(char32_t c) noexcept;

// Each control written as readable text: "\e" (ESC), "\n", "\r", "\t", "\x07" (other C0, DEL),
// "\u009b" (C1 and the format characters above). Everything else unchanged.
VELMORA_PLATFORM_EXPORT QString escapeControls(const QString& text);

// A message for one line of a command line's stderr: its own line breaks (the window's texts
// have some) joined with a blank, every other control escaped as escapeControls() does.
VELMORA_PLATFORM_EXPORT QString oneLineMessage(const QString& text);

// Table text in UTF-8: each control (one to three bytes) replaced by one blank.
VELMORA_PLATFORM_EXPORT void blankControls(std::string& utf8);

}  // namespace velmora::platform
