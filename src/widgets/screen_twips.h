#pragma once
// Twips on the screen: windows convert by the logical DPI of the screen they are on (15 twips a
// pixel at 96 DPI).
#include "output/twips.h"

class QWidget;

namespace velmora::platform {

// The logical DPI of the screen `w` is on (the primary screen when null); 96 without a screen.
double logicalDpiX(const QWidget* w = nullptr);
double logicalDpiY(const QWidget* w = nullptr);

double twipsToPixelsX(double twips, const QWidget* w = nullptr);
double twipsToPixelsY(double twips, const QWidget* w = nullptr);
double pixelsToTwipsX(double pixels, const QWidget* w = nullptr);
double pixelsToTwipsY(double pixels, const QWidget* w = nullptr);
// Rounded to whole pixels, halves to even.
int twipsToPxX(double twips, const QWidget* w = nullptr);
int twipsToPxY(double twips, const QWidget* w = nullptr);

}  // namespace velmora::platform
