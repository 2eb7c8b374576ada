#pragma once
// Twips (1440 per inch) and device units. Windows convert by the screen's logical DPI (15 twips
// a pixel at 96 DPI); surfaces map user coordinates onto their device with AxisScale.
#include <Velmora/velmora_output_export.h>

#include <cmath>

class QWidget;

namespace velmora::platform {

inline constexpr double kTwipsPerInch = 1440;

// The logical DPI of the screen `w` is on (the primary screen when null); 96 without a screen.
VELMORA_OUTPUT_EXPORT double logicalDpiX(const QWidget* w = nullptr);
VELMORA_OUTPUT_EXPORT double logicalDpiY(const QWidget* w = nullptr);

VELMORA_OUTPUT_EXPORT double twipsToPixelsX(double twips, const QWidget* w = nullptr);
VELMORA_OUTPUT_EXPORT double twipsToPixelsY(double twips, const QWidget* w = nullptr);
VELMORA_OUTPUT_EXPORT double pixelsToTwipsX(double pixels, const QWidget* w = nullptr);
VELMORA_OUTPUT_EXPORT double pixelsToTwipsY(double pixels, const QWidget* w = nullptr);
// Rounded to whole pixels, halves to even.
VELMORA_OUTPUT_EXPORT int twipsToPxX(double twips, const QWidget* w = nullptr);
VELMORA_OUTPUT_EXPORT int twipsToPxY(double twips, const QWidget* w = nullptr);

// One axis of a surface's coordinates: user units to device units and back. By default user
// units are twips; setUser makes the span lo..hi cover `devicePixels` device units. Lengths are
// converted by one multiplication and one division, so doubling a length doubles its conversion
// exactly.
class AxisScale {
public:
    explicit AxisScale(double deviceDpi = 96) { setTwips(deviceDpi); }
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
    double deviceSpan_ = 96;
};

}  // namespace velmora::platform
