/*
 * Turns twips into whole pixels at the logical DPI of the widget's screen, else the primary
 * screen's, else 96.
 */
#include "control/screen_twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace velmora {

double screenDpi(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

int twipsToPixels(double twips, const QWidget* widget) {
    // 1440 twips make an inch: 450 twips at 96 DPI give 30 pixels.
    return static_cast<int>(std::lround(twips * screenDpi(widget) / 1440.0));
}

}  // namespace velmora
