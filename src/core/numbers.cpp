/*
 * Converts doubles to the window's integer types and reads numbers from box text, where failure is
 * an exception, a clamp, an empty optional or a default of 1, depending on the function.
 */
#include <Velmora/core/numbers.h>

#include <Velmora/platform/error.h>

#include <cmath>
#include <limits>

namespace velmora::core {

namespace {
template <typename Int>
Int roundedInto(double value, const char* what) {
    const double r = roundHalfEven(value);
    // The range is tested after rounding: for 16 bits 32767.4 passes as 32767, while 32767.5
    // becomes 32768 and throws. NaN compares false with both limits, so only isfinite stops it.
    if (!std::isfinite(r) || r < double(std::numeric_limits<Int>::min()) ||
        r > double(std::numeric_limits<Int>::max()))
        throw platform::Error(platform::ErrorCode::NumberOverflow, {QString::fromStdString(std::to_string(value)), QString::fromLatin1(what)});
    return static_cast<Int>(r);
}
}  // namespace

std::int16_t toInt16(double value) { return roundedInto<std::int16_t>(value, "16-bit integer"); }
std::int32_t toInt32(double value) { return roundedInto<std::int32_t>(value, "32-bit integer"); }

int clampInt(double value, int low, int high) {
    // NaN gives low, because the cast below needs a real number within range.
    if (std::isnan(value) || value < low) return low;
    if (value > high) return high;
    return static_cast<int>(value);
}

std::optional<double> boxNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

double pageBoxNumber(const QString& text) { return boxNumber(text).value_or(1.0); }

}  // namespace velmora::core
