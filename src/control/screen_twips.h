#pragma once
// Twips (1440 per inch) to device pixels by the screen's logical DPI: 15 twips a pixel at 96 DPI.
class QWidget;

namespace velmora {

// Logical DPI of the screen `widget` is on (the primary screen without a widget or screen).
double screenDpi(const QWidget* widget = nullptr);
// Rounded to the nearest pixel.
int twipsToPixels(double twips, const QWidget* widget = nullptr);

}  // namespace velmora
