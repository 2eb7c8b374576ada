/*
 * Converts between value texts and doubles. Both readers let numberLength find where a number ends
 * and hand just that stretch to parseNumber; they differ in what they do with the rest of the
 * text. The writers are independent of each other: generalText works in significant digits,
 * fixedPointText in integers scaled by 10000.
 */
#include <Velmora/core/number_text.h>

#include <Velmora/core/round_half_even.h>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora::core {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at the start of `text`, 0 when there is none.
std::size_t numberLength(std::string_view text) {
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    std::size_t digits = 0;
    while (p < text.size() && isDigit(text[p])) ++p, ++digits;
    if (p < text.size() && text[p] == '.') {
        ++p;
        while (p < text.size() && isDigit(text[p])) ++p, ++digits;
    }
    // A sign or point without a digit is no number, while "5." and ".5" both are.
    if (digits == 0) return 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        // The exponent is scanned with a second index and taken only if a digit follows, so "12e"
        // and "12e+" yield the length of "12".
        std::size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
        if (q < text.size() && isDigit(text[q])) {
            while (q < text.size() && isDigit(text[q])) ++q;
            p = q;
        }
    }
    return p;
}

// Expects a stretch measured by numberLength. The sign is removed first because std::from_chars
// rejects a leading '+'.
double parseNumber(std::string_view number) {
    bool negative = false;
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
        negative = number[0] == '-';
        number.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // too large or too small for a double: infinity, or zero for a large negative exponent
        const auto e = number.find_first_of("eE");
        // from_chars leaves the value untouched when out of range, so the exponent's sign decides:
        // "1e-400" becomes 0 and "1e400" infinity.
        const bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[k]) != lower(b[k])) return false;
    }
    return true;
}

}  // namespace

// Leading blanks are not skipped: "12 kg" gives 12, but " 12" gives 0.
double leadingNumber(std::string_view text) {
    const std::size_t n = numberLength(text);
    return n == 0 ? 0.0 : parseNumber(text.substr(0, n));
}

std::optional<double> textAsNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (equalsIgnoringCase(text, "true")) return -1.0;
    if (equalsIgnoringCase(text, "false")) return 0.0;
    const std::size_t n = numberLength(text);
    // Leftover characters reject the text, so "12 kg" is no number here although leadingNumber
    // reads 12 from it. Only spaces were trimmed above; a tab counts as leftover.
    if (n == 0 || n != text.size()) return std::nullopt;
    return parseNumber(text);
}

std::string generalText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    (void)ec;  // 64 characters always hold 15 digits, sign, point and exponent
    std::string text(buffer, end);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::optional<std::string> fixedPointText(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    // Whole part and fraction apart: value * 10000 in one step would lose the last digits of
    // large totals.
    const double whole = std::floor(value);
    // floor keeps the fraction non-negative for negative values too: -1.25 splits into -2 and
    // 7500, which add up to -12500. Rounding may reach 10000, as for 1.99999, and the sum below
    // then carries it into the whole part, giving "2".
    const double fraction4 = core::roundHalfEven((value - whole) * 10000.0);
    // This must come before the cast, as converting a double outside the int64 range is undefined.
    // The lower bound is one further out because floor moves negative values down.
    if (whole > 922337203685477.0 || whole < -922337203685478.0) return std::nullopt;
    // At the lower bound the product alone passes the int64 minimum before the fraction brings it
    // back, so the sum needs 128 bits.
    const __int128 scaled = static_cast<__int128>(static_cast<std::int64_t>(whole)) * 10000 +
                            static_cast<std::int64_t>(fraction4);
    if (scaled > std::numeric_limits<std::int64_t>::max() || scaled < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    const auto fixed = static_cast<std::int64_t>(scaled);
    const bool negative = fixed < 0;
    // magnitude as unsigned so that the most negative value does not overflow
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(fixed) : static_cast<std::uint64_t>(fixed);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // The leading zeros carry the place value: a fraction of 500 becomes "0500" and then "05",
        // so 1.05 doesn't turn into 1.5.
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += '.';
        text += digits;
    }
    return text;
}

}  // namespace velmora::core
