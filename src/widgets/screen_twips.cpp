#include "widgets/screen_twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora::platform {

namespace {
const QScreen* screenOf(const QWidget* w) {
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}
DeviceUnits screenX(const QWidget* w) { return {logicalDpiX(w)}; }
DeviceUnits screenY(const QWidget* w) { return {logicalDpiY(w)}; }
}  // namespace

double logicalDpiX(const QWidget* w) {
    const QScreen* s = screenOf(w);
    return s ? s->logicalDotsPerInchX() : 96;
}
double logicalDpiY(const QWidget* w) {
    const QScreen* s = screenOf(w);
    return s ? s->logicalDotsPerInchY() : 96;
}

double twipsToPixelsX(double twips, const QWidget* w) { return screenX(w).fromTwips(twips); }
double twipsToPixelsY(double twips, const QWidget* w) { return screenY(w).fromTwips(twips); }
double pixelsToTwipsX(double pixels, const QWidget* w) { return screenX(w).toTwips(pixels); }
double pixelsToTwipsY(double pixels, const QWidget* w) { return screenY(w).toTwips(pixels); }
int twipsToPxX(double twips, const QWidget* w) { return screenX(w).wholeFromTwips(twips); }
int twipsToPxY(double twips, const QWidget* w) { return screenY(w).wholeFromTwips(twips); }

}  // namespace velmora::platform
