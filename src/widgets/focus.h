#pragma once
#include <Velmora/velmora_widgets_export.h>

class QWidget;

namespace velmora::widgets {
// Gives the focus to the next control in the Tab chain after `from` (enabled, visible, accepting
// Tab focus), as the Tab key would.
VELMORA_WIDGETS_EXPORT void focusNext(QWidget* from);
}  // namespace velmora::widgets
