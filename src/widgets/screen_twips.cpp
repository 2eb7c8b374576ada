#include "widgets/screen_twips.h"

#include <QWidget>

namespace velmora::platform {

namespace {
DeviceUnits screenX(const QWidget* w) { return {logicalDpiX(w)}; }
DeviceUnits screenY(const QWidget* w) { return {logicalDpiY(w)}; }
}  // namespace

double logicalDpiX(const QWidget* w) { return screenDpiX(w ? w->screen() : nullptr); }
double logicalDpiY(const QWidget* w) { return screenDpiY(w ? w->screen() : nullptr); }

double twipsToPixelsX(double twips, const QWidget* w) { return screenX(w).fromTwips(twips); }
double twipsToPixelsY(double twips, const QWidget* w) { return screenY(w).fromTwips(twips); }
double pixelsToTwipsX(double pixels, const QWidget* w) { return screenX(w).toTwips(pixels); }
double pixelsToTwipsY(double pixels, const QWidget* w) { return screenY(w).toTwips(pixels); }
int twipsToPxX(double twips, const QWidget* w) { return screenX(w).wholeFromTwips(twips); }
int twipsToPxY(double twips, const QWidget* w) { return screenY(w).wholeFromTwips(twips); }

}  // namespace velmora::platform
