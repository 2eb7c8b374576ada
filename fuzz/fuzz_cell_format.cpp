// Fuzzes the cell formatter and the fitting of a text into a column with arbitrary bytes.
// Input: one byte for the width, then a template and a text separated by the first NUL byte
// (all text when there is none). Checks: no crash or sanitizer report; a fitted cell is always
// exactly the width in cells; an all-"@" run gives max(run, characters) characters.
#include <Velmora/core/cell_format.h>
#include <Velmora/core/cells.h>
#include <Velmora/core/number_text.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace velmora::core;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t width = data[0] % 64;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string_view tmpl = nul == std::string_view::npos ? std::string_view() : rest.substr(0, nul);
    const std::string_view text = nul == std::string_view::npos ? rest : rest.substr(nul + 1);

    const std::string fitted = fitCell(text, width);
    if (cellWidth(fitted) != width) std::abort();
    if (fitted.size() > text.size() + width) std::abort();  // blanks and a prefix of the text

    (void)formatCell(text, tmpl);

    const std::string run(width, '@');
    const std::size_t chars = charCount(text);
    const std::size_t expected = chars > width ? chars : width;
    if (charCount(formatCell(text, run)) != expected) std::abort();
    if (charCount(formatCell(text, "!" + run)) != expected) std::abort();
    std::string fast;
    appendRightAligned(fast, text, width);
    if (width > 0 && fast != formatCell(text, run)) std::abort();

    const double n = leadingNumber(text);
    (void)generalText(n);
    (void)fixedPointText(n);
    (void)textAsNumber(text);
    return 0;
}
