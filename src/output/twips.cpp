#include "output/twips.h"

#include "core/numbers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora::platform {

namespace {
const QScreen* screenOf(const QWidget* w) {
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}
}  // namespace

double logicalDpiX(const QWidget* w) {
    const QScreen* s = screenOf(w);
    return s ? s->logicalDotsPerInchX() : 96;
}
double logicalDpiY(const QWidget* w) {
    const QScreen* s = screenOf(w);
    return s ? s->logicalDotsPerInchY() : 96;
}

double twipsToPixelsX(double twips, const QWidget* w) { return twips * logicalDpiX(w) / kTwipsPerInch; }
double twipsToPixelsY(double twips, const QWidget* w) { return twips * logicalDpiY(w) / kTwipsPerInch; }
double pixelsToTwipsX(double pixels, const QWidget* w) { return pixels * kTwipsPerInch / logicalDpiX(w); }
double pixelsToTwipsY(double pixels, const QWidget* w) { return pixels * kTwipsPerInch / logicalDpiY(w); }
int twipsToPxX(double twips, const QWidget* w) { return int(preview::roundHalfEven(twipsToPixelsX(twips, w))); }
int twipsToPxY(double twips, const QWidget* w) { return int(preview::roundHalfEven(twipsToPixelsY(twips, w))); }

}  // namespace velmora::platform
