/*
 * Produces the text of numbers, binary data and strings, mostly in storage the caller supplies.
 * Returned views point into that storage, into the input or at a literal, so they last no longer
 * than what they point to. Both the check and the repair of UTF-8 rest on validSequence(), which
 * keeps them agreed on what is valid; appendUtf16() encodes its own output and needs no repair.
 */
#include <Velmora/platform/value_text.h>

#include <charconv>
#include <cmath>

namespace velmora::platform::valuetext {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the valid UTF-8 sequence at the start of `s` (1-4), or 0 when it is invalid; then
// `skip` is the length of the maximal invalid subpart to replace (at least 1).
std::size_t validSequence(std::string_view s, std::size_t& skip) {
    // Reads s[0] unchecked, so `s` must not be empty; the loops that call this stop before the
    // end.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    skip = 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // NUL is reported as invalid although it is legal UTF-8, which is how it comes to be replaced.
    if (c < 0x80) return c == 0 ? 0 : 1;
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;   // overlong
        if (c == 0xED) hi = 0x9F;   // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;   // overlong
        if (c == 0xF4) hi = 0x8F;   // above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < len; ++i) {
        if (i >= s.size()) return 0;
        const unsigned char x = b(i);
        if (i == 1 ? (x < lo || x > hi) : (x < 0x80 || x > 0xBF)) return 0;
        // Each accepted byte joins the part to replace: E2 82 followed by 'A' leaves skip at 2, so
        // the pair becomes one U+FFFD and 'A' is read afresh. E0 80 fails at its second byte,
        // leaving skip at 1.
        skip = i + 1;
    }
    return len;
}

}  // namespace

std::string_view formatDouble(double value, NumberBuffer& buffer) {
    if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads "0.3". 1e20 comes out as
    // "1e+20", and the loop below raises its 'e'.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(NumberBuffer), value, std::chars_format::general, 15);
    if (ec != std::errc{}) return "0";
    for (char* p = buffer; p != end; ++p)
        if (*p == 'e') *p = 'E';
    // to_chars writes no terminating NUL, so the length must travel with the view.
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

std::string_view formatInteger(std::int64_t value, NumberBuffer& buffer) {
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(NumberBuffer), value);
    (void)ec;  // 40 bytes always suffice
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

bool isCleanUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        // Fast path over plain ASCII.
        while (i < n && static_cast<unsigned char>(text[i]) - 1u < 0x7Fu) ++i;
        if (i == n) break;
        std::size_t skip;
        // The fast path stops at NUL as well, because 0 - 1u wraps to the largest unsigned value;
        // validSequence() then rejects it.
        const std::size_t len = validSequence(text.substr(i), skip);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

void appendCleanUtf8(std::string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t skip;
        const std::size_t len = validSequence(text.substr(i), skip);
        if (len) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            out.append(kReplacement);
            i += skip;
        }
    }
}

std::string_view cleanUtf8(std::string_view text, std::string& scratch) {
    // Clean text comes back uncopied and `scratch` keeps its old content. `text` must not view
    // `scratch` itself, since clear() would destroy the source before it is read.
    if (isCleanUtf8(text)) return text;
    scratch.clear();
    appendCleanUtf8(scratch, text);
    return scratch;
}

void assignHex(std::string& out, const void* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto* p = static_cast<const unsigned char*>(bytes);
    out.resize(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: 0x4F becomes "4F".
        out[2 * i] = kDigits[p[i] >> 4];
        out[2 * i + 1] = kDigits[p[i] & 0x0F];
    }
}

std::string binarySizeText(std::size_t bytes) {
    const std::string digits = std::to_string(bytes);
    std::string text = "(二进制 ";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes wherever the digits still to come form whole groups of three: 1234 has
        // three left at i = 1, giving "1,234". The i > 0 test keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    text += " 字节)";
    return text;
}

bool isTrueText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // Nothing accepted is longer than "true", and this check also keeps the copy below within
    // lower[4].
    if (text.size() > 4) return false;
    char lower[4];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    const std::string_view t(lower, text.size());
    return t == "true" || t == "t" || t == "yes" || t == "y" || t == "1" || t == "-1";
}

void appendUtf16(std::string& out, const char16_t* text, std::size_t units) {
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = text[i];
        // A high surrogate counts only with a low one right behind it. D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600, and the extra ++i consumes the second unit.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0) {
            c = 0xFFFD;
        }
        // The code point's size picks one to four bytes, six bits in each continuation byte:
        // U+20AC becomes E2 82 AC.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}


}  // namespace velmora::platform::valuetext
