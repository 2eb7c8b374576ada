#pragma once
// Twips on the screen: windows convert by the logical DPI of the screen they are on (15 twips a
// pixel at 96 DPI).
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/output/twips.h>

class QWidget;

namespace velmora::widgets {

// The logical DPI of the screen `w` is on (the primary screen when null); 96 without a screen.
VELMORA_WIDGETS_EXPORT double logicalDpiX(const QWidget* w = nullptr);
VELMORA_WIDGETS_EXPORT double logicalDpiY(const QWidget* w = nullptr);

VELMORA_WIDGETS_EXPORT double twipsToPixelsX(double twips, const QWidget* w = nullptr);
VELMORA_WIDGETS_EXPORT double twipsToPixelsY(double twips, const QWidget* w = nullptr);
VELMORA_WIDGETS_EXPORT double pixelsToTwipsX(double pixels, const QWidget* w = nullptr);
VELMORA_WIDGETS_EXPORT double pixelsToTwipsY(double pixels, const QWidget* w = nullptr);
// Rounded to whole pixels, halves to even.
VELMORA_WIDGETS_EXPORT int twipsToPxX(double twips, const QWidget* w = nullptr);
VELMORA_WIDGETS_EXPORT int twipsToPxY(double twips, const QWidget* w = nullptr);

}  // namespace velmora::widgets
