#pragma once
// Twips to whole screen pixels for the control's windows; forwards to platform/twips.h, which new
// code should use directly.
#include "platform/twips.h"

namespace velmora {

inline double screenDpi(const QWidget* widget = nullptr) { return platform::logicalDpiX(widget); }
// Horizontal and vertical logical DPI are the same on every screen Qt reports here.
inline int twipsToPixels(double twips, const QWidget* widget = nullptr) { return platform::twipsToPxX(twips, widget); }

}  // namespace velmora
