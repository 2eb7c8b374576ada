/*
 * Looks up screen resolution with a fallback, and sets a text cursor's user scale after rejecting
 * unusable spans through refuseScale(), which reports the four user bounds.
 */
#include <Velmora/output/twips.h>

#include <Velmora/platform/error.h>

#include <QGuiApplication>
#include <QScreen>

namespace velmora::output {

namespace {
const QScreen* orPrimary(const QScreen* screen) { return screen ? screen : QGuiApplication::primaryScreen(); }

[[noreturn]] void refuseScale(double left, double top, double right, double bottom) {
    const auto n = [](double v) { return QString::number(v); };
    throw platform::Error(platform::ErrorCode::ScaleSpansNoArea, {n(left), n(top), n(right), n(bottom)});
}
}  // namespace

double screenDpiX(const QScreen* screen) {
    const QScreen* s = orPrimary(screen);
    return s ? s->logicalDotsPerInchX() : kStandardDpi;
}
double screenDpiY(const QScreen* screen) {
    const QScreen* s = orPrimary(screen);
    return s ? s->logicalDotsPerInchY() : kStandardDpi;
}

void requireScaleArea(double left, double top, double right, double bottom) {
    const double width = right - left, height = bottom - top;
    // NaN passes the comparisons with 0 and is caught by isfinite. A negative span is accepted and
    // reverses the axis: top 100, bottom 0 over 300 device units puts y 50 at 150.
    if (!(width != 0) || !(height != 0) || !std::isfinite(width) || !std::isfinite(height)) refuseScale(left, top, right, bottom);
}

void TextCursor::setUserArea(double left, double top, double right, double bottom, double deviceWidth, double deviceHeight) {
    requireScaleArea(left, top, right, bottom);
    AxisScale across, down;
    across.setUser(left, right, deviceWidth);
    down.setUser(top, bottom, deviceHeight);
    // This also rejects a device size of 0; testing both local axes before assigning members keeps
    // the old scale on a throw.
    if (!across.valid() || !down.valid()) refuseScale(left, top, right, bottom);
    xs = across;
    ys = down;
    x = left;
    y = top;
}

}  // namespace velmora::output
