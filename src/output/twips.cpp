#include <Velmora/output/twips.h>

#include <QGuiApplication>
#include <QScreen>

namespace velmora::output {

namespace {
const QScreen* orPrimary(const QScreen* screen) { return screen ? screen : QGuiApplication::primaryScreen(); }
}  // namespace

double screenDpiX(const QScreen* screen) {
    const QScreen* s = orPrimary(screen);
    return s ? s->logicalDotsPerInchX() : 96;
}
double screenDpiY(const QScreen* screen) {
    const QScreen* s = orPrimary(screen);
    return s ? s->logicalDotsPerInchY() : 96;
}

}  // namespace velmora::output
