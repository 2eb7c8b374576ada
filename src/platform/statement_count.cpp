#include <Velmora/platform/statement_count.h>

#include <algorithm>
#include <initializer_list>

namespace velmora::platform {
namespace {

struct Lexing {
    bool backslashEscapes;   // '\'' does not end a '...' string
    bool postgres;           // E'...', $tag$...$tag$, nested /* */, "--" always a comment
    bool mysql;              // `...`, # comments, "-- " needs a blank, "..." takes backslashes, /*! */ is code
};

bool isIdentifierByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c >= 0x80;
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Ends a quoted run that started just before `i` with `quote`; returns the index after it (or the
// end of the text for a run that is never closed: the server refuses that one itself).
std::size_t skipQuoted(std::string_view s, std::size_t i, char quote, bool backslashes) {
    while (i < s.size()) {
        const char c = s[i];
        if (backslashes && c == '\\') {
            i += 2;
            continue;
        }
        if (c == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return s.size();
}

// The tag of a dollar quote starting at `i` ("$$", "$body$"), empty when none starts there.
std::string_view dollarTag(std::string_view s, std::size_t i) {
    if (s[i] != '$') return {};
    std::size_t j = i + 1;
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') return {};  // $1 is a parameter
    while (j < s.size() && s[j] != '$' && isIdentifierByte(static_cast<unsigned char>(s[j]))) ++j;
    if (j >= s.size() || s[j] != '$') return {};
    return s.substr(i, j - i + 1);
}

std::size_t count(std::string_view s, const Lexing& how) {
    std::size_t statements = 0;
    bool content = false;  // the current statement holds something besides blanks and comments
    int execComments = 0;  // MySQL /*! ... */ runs open, whose text is code
    std::size_t i = 0;
    const auto mark = [&] { content = true; };
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const bool afterIdentifier = i > 0 && isIdentifierByte(static_cast<unsigned char>(s[i - 1]));
        if (c == ';') {
            if (content) ++statements;
            content = false;
            ++i;
        } else if (isBlank(c)) {
            ++i;
        } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-' &&
                   (!how.mysql || i + 2 >= s.size() || isBlank(static_cast<unsigned char>(s[i + 2])) ||
                    static_cast<unsigned char>(s[i + 2]) < 0x20)) {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '#' && how.mysql) {
            while (i < s.size() && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            if (how.mysql && i + 2 < s.size() && (s[i + 2] == '!' || (s[i + 2] == 'M' && i + 3 < s.size() && s[i + 3] == '!'))) {
                i += s[i + 2] == '!' ? 3 : 4;
                ++execComments;
                mark();
                continue;
            }
            int depth = 1;
            i += 2;
            while (i < s.size() && depth > 0) {
                if (s[i] == '*' && i + 1 < s.size() && s[i + 1] == '/') {
                    --depth;
                    i += 2;
                } else if (how.postgres && s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                    ++depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (c == '*' && execComments > 0 && i + 1 < s.size() && s[i + 1] == '/') {
            --execComments;
            i += 2;
        } else if (c == '\'') {
            mark();
            i = skipQuoted(s, i + 1, '\'', how.backslashEscapes);
        } else if ((c == 'E' || c == 'e') && how.postgres && !afterIdentifier && i + 1 < s.size() && s[i + 1] == '\'') {
            mark();
            i = skipQuoted(s, i + 2, '\'', true);
        } else if (c == '"') {
            mark();
            i = skipQuoted(s, i + 1, '"', how.mysql && how.backslashEscapes);
        } else if (c == '`' && how.mysql) {
            mark();
            i = skipQuoted(s, i + 1, '`', false);
        } else if (c == '$' && how.postgres && !afterIdentifier && !dollarTag(s, i).empty()) {
            mark();
            const std::string_view tag = dollarTag(s, i);
            const std::size_t end = s.find(tag, i + tag.size());
            i = end == std::string_view::npos ? s.size() : end + tag.size();
        } else {
            mark();
            // A whole word at once, so that a '$' or an 'E' inside it starts nothing.
            if (isIdentifierByte(c))
                while (i < s.size() && isIdentifierByte(static_cast<unsigned char>(s[i]))) ++i;
            else
                ++i;
        }
    }
    return statements + (content ? 1 : 0);
}

}  // namespace

std::size_t countStatements(std::string_view sql, SqlDialect dialect, Backslashes known) {
    std::size_t most = 0;
    for (const bool backslashes : {false, true}) {
        if ((known == Backslashes::Escape && !backslashes) || (known == Backslashes::Literal && backslashes)) continue;
        if (dialect != SqlDialect::MySQL) most = std::max(most, count(sql, {backslashes, true, false}));
        if (dialect != SqlDialect::PostgreSQL) most = std::max(most, count(sql, {backslashes, false, true}));
    }
    return most;
}

}  // namespace velmora::platform
