#pragma once
// Reading numbers out of value texts and writing the two number texts of the table: the
// general form (at most fifteen significant digits) and the four-decimal fixed-point form.
// Independent of the C locale: the decimal point is always '.'.
#include <Velmora/velmora_core_export.h>

#include <optional>
#include <string>
#include <string_view>

namespace velmora::core {

// The leading number of a text: digits with an optional sign, one '.' and an optional
// exponent; what follows is ignored; a text that does not start with a number reads as 0.
VELMORA_CORE_EXPORT double leadingNumber(std::string_view text);

// The whole text as a number (blanks around allowed), or "True"/"False" in any case as -1/0.
VELMORA_CORE_EXPORT std::optional<double> textAsNumber(std::string_view text);

// General text: no thousands separators, at most fifteen significant digits, an exponent
// ("1E+20", "1E-05") where a plain form would need more digits.
VELMORA_CORE_EXPORT std::string generalText(double value);

// The value rounded to four decimals as a 64-bit fixed-point number scaled by 10000 (halves to
// even), as plain decimal text without trailing zeros; nullopt beyond ±922337203685477.5807.
VELMORA_CORE_EXPORT std::optional<std::string> fixedPointText(double value);

}  // namespace velmora::core
