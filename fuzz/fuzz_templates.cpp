// Fuzzes the column templates: a type code and a declared size of either type table give a
// template, which the cell formatter then applies to an arbitrary text.
// Input: table (1 byte), type code (2), declared size (4), a boolean template width (1), the text.
// Checks: no crash or sanitizer report; sizes round to even widths; the by-kind helpers agree with
// the shape; a run template is all "@" and places a text in max(run, characters) characters; a
// boolean template gives one character per cell of its width for a number, the false section for
// zero and above and the true section below zero.
#include <Velmora/core/cell_format.h>
#include <Velmora/core/cells.h>
#include <Velmora/core/number_text.h>
#include <Velmora/core/templates.h>
#include "fuzz_input.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace velmora::core;

namespace {

// Wider runs are checked by their shape only: a template text that long is never built in one
// piece by the table builder either (it refuses such a column first).
constexpr std::int64_t kLongestRenderedRun = 4096;

void check(bool ok) {
    if (!ok) std::abort();
}

void checkBoolean(const std::string& tmpl, std::int64_t width, const std::string& text) {
    const std::string falseText = formatCell("0", tmpl);
    const std::string trueText = formatCell("-1", tmpl);
    const std::size_t cells = std::size_t(std::max<std::int64_t>(width, 1));
    check(charCount(falseText) == cells && charCount(trueText) == cells);
    check(falseText.back() == '0' && trueText.back() == '1');
    const std::string formatted = formatCell(text, tmpl);
    if (const auto n = textAsNumber(text); n && !(*n != *n))
        check(formatted == (*n < 0 ? trueText : falseText));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzzing::FuzzInput in(data, size);
    const TemplateTable table = in.byte() % 2 == 0 ? TemplateTable::Rdo : TemplateTable::Dao;
    const auto type = std::int16_t(in.u16());
    const auto declared = std::int32_t(in.u32());
    const std::int64_t booleanWidth = in.byte() % 64;
    const std::string text = in.rest();

    const std::int64_t rounded = sizeRule(declared);
    check(rounded >= 0 && rounded % 2 == 0);
    if (declared >= 2) check(rounded >= std::int64_t(declared) - 1 && rounded <= std::int64_t(declared) + 1);
    else check(rounded == 0);

    const TemplateShape shape = templateShape(table, type, declared);
    check(shape.width >= 0);
    if (shape.kind == TemplateShape::Kind::Empty) {
        check(templateText(shape).empty());
        check(formatCell(text, "") == text);
    } else if (shape.width <= kLongestRenderedRun) {
        const std::string tmpl = templateText(shape);
        check(tmpl == (table == TemplateTable::Rdo ? rdoTemplate(type, declared) : daoTemplate(type, declared)));
        if (shape.kind == TemplateShape::Kind::Run) {
            check(tmpl.size() == std::size_t(shape.width) && tmpl.find_first_not_of('@') == std::string::npos);
            const std::size_t chars = charCount(text);
            check(charCount(formatCell(text, tmpl)) == std::max(chars, std::size_t(shape.width)));
        } else {
            checkBoolean(tmpl, shape.width, text);
        }
    }
    checkBoolean(booleanTemplate(booleanWidth), booleanWidth, text);
    return 0;
}
