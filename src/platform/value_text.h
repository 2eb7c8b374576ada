#pragma once
// Text forms of cell values shared by the SQLite and ODBC result sets. All of them work on
// caller-owned buffers so that reading a row costs no allocation once the buffers have grown.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::platform::valuetext {

using NumberBuffer = char[40];

// C's "%.15G", independent of the C locale (always '.' as decimal point).
std::string_view formatDouble(double value, NumberBuffer& buffer);
std::string_view formatInteger(std::int64_t value, NumberBuffer& buffer);

// True when `text` is valid UTF-8 without NUL bytes, i.e. can be handed out as it is.
bool isCleanUtf8(std::string_view text);
// Appends `text` with every invalid UTF-8 sequence (maximal invalid subpart) and every NUL
// byte replaced by U+FFFD.
void appendCleanUtf8(std::string& out, std::string_view text);
// `text` itself when clean, otherwise its cleaned copy in `scratch`.
std::string_view cleanUtf8(std::string_view text, std::string& scratch);

// Upper-case hexadecimal, two digits a byte.
void assignHex(std::string& out, const void* bytes, std::size_t size);

// How a binary value shows in a table: its size, "(二进制 1,234 字节)", the byte count with
// thousands separators. Every result set gives binary values this way, whatever the driver.
std::string binarySizeText(std::size_t bytes);

// The texts a Boolean column reads as true: true, t, yes, y, 1, -1 in any case, blanks around
// ignored.
bool isTrueText(std::string_view text);

inline constexpr std::string_view kTrue = "-1";
inline constexpr std::string_view kFalse = "0";

}  // namespace velmora::platform::valuetext

namespace velmora::platform::valuetext {
// Appends UTF-16 text as UTF-8; unpaired surrogates and U+0000 become U+FFFD.
void appendUtf16(std::string& out, const char16_t* text, std::size_t units);
}  // namespace velmora::platform::valuetext
