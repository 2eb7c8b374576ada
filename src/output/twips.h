#pragma once
// Twips (1440 per inch, 20 per point) and device units. DeviceUnits is the one conversion between
// them at a device's resolution; surfaces map user coordinates onto their device with AxisScale.
// Windows convert at the screen's logical DPI (widgets/screen_twips.h).
#include <Velmora/velmora_output_export.h>

#include <Velmora/core/numbers.h>
#include <Velmora/platform/units.h>

#include <QPointF>

#include <cmath>

class QScreen;

namespace velmora::output {

using platform::kPointsPerInch;
using platform::kStandardDpi;
using platform::kTwipsPerInch;
using platform::kTwipsPerPoint;

// The logical DPI of `screen` (the primary screen when null), 96 when there is none: what a window
// on that screen converts twips by.
VELMORA_OUTPUT_EXPORT double screenDpiX(const QScreen* screen = nullptr);
VELMORA_OUTPUT_EXPORT double screenDpiY(const QScreen* screen = nullptr);

// Twips and points to device units at `dpi` device units per inch, and back.
struct DeviceUnits {
    double dpi = kStandardDpi;
    double fromTwips(double twips) const { return twips * dpi / kTwipsPerInch; }
    double toTwips(double units) const { return units * kTwipsPerInch / dpi; }
    double fromPoints(double points) const { return points * dpi / kPointsPerInch; }
    // Rounded to whole device units, halves to even.
    int wholeFromTwips(double twips) const { return static_cast<int>(core::roundHalfEven(fromTwips(twips))); }
};

// One axis of a surface's coordinates: user units to device units and back. By default user
// units are twips; setUser makes the span lo..hi cover `devicePixels` device units. Lengths are
// converted by one multiplication and one division, so doubling a length doubles its conversion
// exactly.
class AxisScale {
public:
    explicit AxisScale(double deviceDpi = kStandardDpi) { setTwips(deviceDpi); }
    void setTwips(double deviceDpi) {
        lo_ = 0;
        userSpan_ = kTwipsPerInch;
        deviceSpan_ = deviceDpi;
    }
    void setUser(double lo, double hi, double devicePixels) {
        lo_ = lo;
        userSpan_ = hi - lo;
        deviceSpan_ = devicePixels;
    }
    bool valid() const { return userSpan_ != 0 && deviceSpan_ != 0 && std::isfinite(userSpan_); }
    double toDevice(double user) const { return (user - lo_) * deviceSpan_ / userSpan_; }
    double lengthToUser(double device) const { return device * userSpan_ / deviceSpan_; }
    double lengthToDevice(double user) const { return user * deviceSpan_ / userSpan_; }
    double lo() const { return lo_; }

private:
    double lo_ = 0;
    double userSpan_ = kTwipsPerInch;
    double deviceSpan_ = kStandardDpi;
};

// Throws platform::Error unless left..right and top..bottom each span a finite length other than 0:
// the user scale of a surface has to cover an area.
VELMORA_OUTPUT_EXPORT void requireScaleArea(double left, double top, double right, double bottom);

// The current position of a text surface in user units and the two axes that place it on the
// device: where a text is drawn and how far drawing it moves the position on.
struct TextCursor {
    AxisScale xs, ys;
    double x = 0, y = 0;

    QPointF device() const { return {xs.toDevice(x), ys.toDevice(y)}; }
    // User units left..right and top..bottom over `deviceWidth` × `deviceHeight` device units, the
    // position at (left, top). Throws platform::Error (and changes nothing) when either axis spans
    // no length.
    VELMORA_OUTPUT_EXPORT void setUserArea(double left, double top, double right, double bottom, double deviceWidth,
                                           double deviceHeight);
    // Past a text `deviceWidth` wide: on along the line, or with a line end to the start of the
    // next line, `deviceLineStep` further down (both in device units).
    void advance(double deviceWidth, double deviceLineStep, bool lineEnd) {
        if (lineEnd) {
            x = 0;
            y += ys.lengthToUser(deviceLineStep);
        } else {
            x += xs.lengthToUser(deviceWidth);
        }
    }
};

}  // namespace velmora::output
