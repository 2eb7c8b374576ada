/*
 * Places a cell's text into a template, or fits it into a fixed number of cells, appending to the
 * caller's string. For a template, the text is split into sections of tokens, one section is
 * picked by the text's numeric value when there are several, and that section is written token by
 * token. The fitting functions use no template: they walk the code points and add up cells until
 * the width is reached.
 */
#include <Velmora/core/cell_format.h>

#include <Velmora/core/cells.h>
#include <Velmora/core/number_text.h>

#include <vector>

namespace velmora::core {
namespace {

struct Token {
    bool placeholder = false;
    char32_t literal = 0;
};

struct Section {
    std::vector<Token> tokens;
    std::size_t placeholders = 0;
    bool leftAligned = false;
};

// Splits a template into its sections (at most two are used; later ones are ignored).
std::vector<Section> parseTemplate(std::string_view tmpl) {
    std::vector<Section> sections(1);
    for (std::size_t pos = 0; pos < tmpl.size();) {
        const char32_t c = nextCodePoint(tmpl, pos);
        Section& s = sections.back();
        if (c == U'\\') {
            // The escaped character is consumed here, so "\;" and "\@" are literals; a backslash
            // at the very end adds no token.
            if (pos < tmpl.size()) s.tokens.push_back({false, nextCodePoint(tmpl, pos)});
        } else if (c == U'@') {
            s.tokens.push_back({true, 0});
            ++s.placeholders;
        } else if (c == U'!') {
            s.leftAligned = true;
        } else if (c == U';') {
            // This may move the sections, so s must not be used after it; the next pass fetches it
            // again.
            sections.emplace_back();
        } else {
            s.tokens.push_back({false, c});
        }
    }
    return sections;
}

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> chars;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        nextCodePoint(text, pos);
        chars.push_back(text.substr(start, pos - start));
    }
    return chars;
}

void appendSection(std::string& out, const Section& s, std::string_view text, bool showTextWithoutPlaceholders) {
    const auto chars = characters(text);
    const std::size_t P = s.placeholders, L = chars.size();
    // At most one of pad and excess is above zero. Right-aligned, "abcde" in "@@@" has excess 2,
    // so "ab" goes out ahead of the first placeholder's "c"; "ab" in "@@@@" has pad 2 and starts
    // with two blanks.
    const std::size_t pad = P > L ? P - L : 0;      // placeholders without a character
    const std::size_t excess = L > P ? L - P : 0;   // characters without a placeholder
    std::size_t k = 0;                              // placeholder number
    for (const Token& t : s.tokens) {
        if (!t.placeholder) {
            appendUtf8(out, t.literal);
            continue;
        }
        if (s.leftAligned) {
            if (k < L) out += chars[k];
            else out += ' ';
            // The last placeholder also takes the characters left over, so literals after it
            // follow the whole text.
            if (k + 1 == P)
                for (std::size_t j = P; j < L; ++j) out += chars[j];
        } else {
            if (k == 0)
                for (std::size_t j = 0; j < excess; ++j) out += chars[j];
            if (k < pad) out += ' ';
            else out += chars[excess + k - pad];
        }
        ++k;
    }
    if (P == 0 && showTextWithoutPlaceholders) out += text;
}

}  // namespace

void appendFormatted(std::string& out, std::string_view text, std::string_view tmpl) {
    if (tmpl.empty()) {
        out += text;
        return;
    }
    const auto sections = parseTemplate(tmpl);
    if (sections.size() == 1) {
        appendSection(out, sections[0], text, true);
        return;
    }
    const auto number = textAsNumber(text);
    if (!number) {
        appendRightAligned(out, text, sections[0].tokens.size());
        return;
    }
    std::string_view unsigned_ = text;
    while (!unsigned_.empty() && unsigned_.front() == ' ') unsigned_.remove_prefix(1);
    // The choice of section already carries the sign: "-5" puts "5" into the second section.
    if (!unsigned_.empty() && (unsigned_.front() == '-' || unsigned_.front() == '+')) unsigned_.remove_prefix(1);
    appendSection(out, *number < 0 ? sections[1] : sections[0], unsigned_, false);
}

std::string formatCell(std::string_view text, std::string_view tmpl) {
    std::string out;
    appendFormatted(out, text, tmpl);
    return out;
}

bool appendFitted(std::string& out, std::string_view text, std::size_t width) {
    // Without this, a one-cell character would reach width + 1 below and put a blank into an empty
    // cell.
    if (width == 0) return text.empty();
    std::size_t used = 0;  // cells of the characters before position pos
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t next = pos;
        const char32_t c = nextCodePoint(text, next);
        if (c == U'\t' || c == U'\n' || c == U'\r') {
            appendBlanks(out, width - used);
            out += text.substr(0, pos);
            return false;
        }
        used += isWide(c) ? 2 : 1;
        if (used == width) {
            out += text.substr(0, next);
            return next == text.size();
        }
        // A character adds at most 2 to a sum below width, so nothing exceeds width + 1. Three
        // wide characters in 5 cells count 2, 4, 6: one blank, then the first two.
        if (used == width + 1) {
            // a wide character that no longer fits: one leading blank more instead
            out += ' ';
            out += text.substr(0, pos);
            return false;
        }
        pos = next;
    }
    // Past the end every empty position counts one cell: the whole text, right-aligned.
    appendBlanks(out, width - used);
    out += text;
    return true;
}

bool appendLeftFitted(std::string& out, std::string_view text, std::size_t width) {
    const TextMeasure m = measure(text);
    if (m.chars + m.wide <= width) {
        // Positions count characters, so each wide one takes a position off: "中a" in 6 cells has 5
        // positions, hence 3 blanks.
        appendLeftAligned(out, text, width - m.wide, m.chars);
        return true;
    }
    std::size_t used = 0, pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const std::size_t cells = isWide(nextCodePoint(text, next)) ? 2 : 1;
        if (used + cells > width) break;
        used += cells;
        pos = next;
    }
    out += text.substr(0, pos);
    appendBlanks(out, width - used);
    return false;
}

std::string fitCell(std::string_view text, std::size_t width) {
    std::string out;
    appendFitted(out, text, width);
    return out;
}

}  // namespace velmora::core
