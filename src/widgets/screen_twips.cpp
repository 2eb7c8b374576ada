/*
 * Converts between twips and pixels, each axis on its own. Every call builds its converter afresh
 * from the DPI of the widget's current screen, so nothing goes stale when the widget moves to
 * another screen.
 */
#include <Velmora/widgets/screen_twips.h>

#include <QWidget>

namespace velmora::widgets {

namespace {
output::DeviceUnits screenX(const QWidget* w) { return {logicalDpiX(w)}; }
output::DeviceUnits screenY(const QWidget* w) { return {logicalDpiY(w)}; }
}  // namespace

double logicalDpiX(const QWidget* w) { return output::screenDpiX(w ? w->screen() : nullptr); }
double logicalDpiY(const QWidget* w) { return output::screenDpiY(w ? w->screen() : nullptr); }

double twipsToPixelsX(double twips, const QWidget* w) { return screenX(w).fromTwips(twips); }
double twipsToPixelsY(double twips, const QWidget* w) { return screenY(w).fromTwips(twips); }
double pixelsToTwipsX(double pixels, const QWidget* w) { return screenX(w).toTwips(pixels); }
double pixelsToTwipsY(double pixels, const QWidget* w) { return screenY(w).toTwips(pixels); }
// At 96 DPI 37.5 twips are 2.5 pixels, which become 2.
int twipsToPxX(double twips, const QWidget* w) { return screenX(w).wholeFromTwips(twips); }
int twipsToPxY(double twips, const QWidget* w) { return screenY(w).wholeFromTwips(twips); }

}  // namespace velmora::widgets
