#pragma once
// Qt's keys as the windows' key handlers take them (core/key_codes.h): one table from Qt keys to
// the system's key numbers, for the KeyDown handlers, and the character a key press types, for
// the KeyPress handlers.
#include <Velmora/velmora_widgets_export.h>

#include <cstdint>

class QKeyEvent;

namespace velmora::widgets {

// The key number of a Qt key: the table's, else the key's own code below 0x7F (letters, digits,
// space), else 0xFF (none of the system's).
VELMORA_WIDGETS_EXPORT std::int16_t virtualKeyOf(int qtKey);

// The character code a key press hands to a KeyPress handler: Backspace and Enter as their key
// numbers, else the character typed; -1 for keys that type nothing (arrows, Delete, Home, ...)
// and for shortcuts, which keep their normal meaning.
VELMORA_WIDGETS_EXPORT int characterCodeOf(const QKeyEvent& event);

}  // namespace velmora::widgets
