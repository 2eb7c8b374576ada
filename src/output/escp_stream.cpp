#include <Velmora/output/escp_stream.h>

#include <QHash>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace velmora::output::escp {

namespace {

constexpr char kEsc = 0x1B;
constexpr char kFs = 0x1C;
constexpr char kCr = 0x0D;
constexpr char kLf = 0x0A;
constexpr char kFf = 0x0C;

// The printer's yuan sign (GB2312 row 3) and the stand-in for a character it lacks (row 1).
const QByteArray kWideYuanSign("\xA3\xA4", 2);
const QByteArray kStandInBytes("\xA1\xFE", 2);

// The two-byte GB18030 code of `c`, empty when GB18030 writes it in four bytes (or not at all).
QByteArray gb18030TwoBytes(char32_t c) {
    QStringEncoder gb18030("GB18030");
    const char32_t one[] = {c};
    const QByteArray bytes = gb18030.encode(QString::fromUcs4(one, 1));
    if (gb18030.hasError() || bytes.size() != 2 || static_cast<unsigned char>(bytes[0]) < 0x81) return {};
    return bytes;
}

// GB2312 as positions: the cells (0xA1..0xFE) of its rows that hold a character. The printer's
// font is a table of those positions, and GB18030 keeps every one of them where GB2312 has it
// (only a few have other Unicode names, as the middle dot at A1A4).
bool gb2312Position(const QByteArray& bytes) {
    const int row = static_cast<unsigned char>(bytes[0]), cell = static_cast<unsigned char>(bytes[1]);
    if (cell < 0xA1 || cell > 0xFE) return false;
    const auto in = [cell](int from, int to) { return cell >= from && cell <= to; };
    switch (row) {
        case 0xA1: case 0xA3: return true;                                          // symbols, full-width ASCII
        case 0xA2: return in(0xB1, 0xE2) || in(0xE5, 0xEE) || in(0xF1, 0xFC);       // numerals
        case 0xA4: return in(0xA1, 0xF3);                                           // hiragana
        case 0xA5: return in(0xA1, 0xF6);                                           // katakana
        case 0xA6: return in(0xA1, 0xB8) || in(0xC1, 0xD8);                         // Greek
        case 0xA7: return in(0xA1, 0xC1) || in(0xD1, 0xF1);                         // Cyrillic
        case 0xA8: return in(0xA1, 0xBA) || in(0xC5, 0xE9);                         // pinyin, zhuyin
        case 0xA9: return in(0xA4, 0xEF);                                           // box drawing
        case 0xD7: return in(0xA1, 0xF9);                                           // the last of level 1
        default: return row >= 0xB0 && row <= 0xF7;                                 // the hanzi
    }
}

void command(QByteArray& out, char prefix, char letter) {
    out += prefix;
    out += letter;
}
void command(QByteArray& out, char prefix, char letter, int parameter) {
    command(out, prefix, letter);
    out += char(parameter);
}

char pitchCommand(Pitch pitch) {
    switch (pitch) {
        case Pitch::Cpi12:
            return 'M';
        case Pitch::Cpi15:
            return 'g';
        case Pitch::Cpi10:
            break;
    }
    return 'P';
}

// Feeds the paper `dots` down without a carriage return: whole line spacings as LF, the rest
// (and anything when the spacing is not a divisor) as ESC J of at most 255 dots each.
void feed(QByteArray& out, int dots, int spacing) {
    if (spacing > 0) {
        for (; dots >= spacing; dots -= spacing) out += kLf;
    }
    for (; dots > 0; dots -= kMaxSpacing) command(out, kEsc, 'J', std::min(dots, kMaxSpacing));
}

// The commands that take the printer from style `from` to style `to`.
void switchStyle(QByteArray& out, const TextStyle& from, const TextStyle& to) {
    if (from.enlarged != to.enlarged) {
        command(out, kEsc, 'W', to.enlarged ? 1 : 0);
        command(out, kEsc, 'w', to.enlarged ? 1 : 0);
    }
    if (from.bold != to.bold) command(out, kEsc, to.bold ? 'E' : 'F');
    if (from.underline != to.underline) command(out, kEsc, '-', to.underline ? 1 : 0);
}

// The two bytes of a character above code 128 in the character set, empty when the set lacks it;
// looked up once.
const QByteArray& codeIn(char32_t c, Charset charset) {
    static thread_local QHash<char32_t, QByteArray> known[2];
    QHash<char32_t, QByteArray>& cache = known[charset == Charset::Gb18030 ? 1 : 0];
    auto it = cache.find(c);
    if (it == cache.end()) {
        QByteArray bytes = gb18030TwoBytes(c);
        if (!bytes.isEmpty() && charset == Charset::Gb2312 && !gb2312Position(bytes)) bytes.clear();
        it = cache.insert(c, bytes);
    }
    return *it;
}

// What the printer gets for a character above code 128: its code, ￥ for ¥, else the stand-in.
const QByteArray& wideCharacter(char32_t c, Charset charset) {
    const QByteArray& code = codeIn(c, charset);
    if (!code.isEmpty()) return code;
    return c == U'¥' ? kWideYuanSign : kStandInBytes;
}

// A run of blanks this long or longer is skipped with ESC $ (four bytes) instead of sent.
constexpr int kSkippedBlanks = 5;

// The pieces of a text that carry ink, each with the cell it starts at: runs of kSkippedBlanks
// blanks or more and the blanks at its end are left out. The cells are the table's (two above
// code 128, else one), the printer's own.
std::vector<std::pair<int, QString>> inkedPieces(const QString& text) {
    std::vector<std::pair<int, QString>> pieces;
    const QList<uint> chars = text.toUcs4();
    QString piece;
    int start = 0, cell = 0;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        if (chars[i] == ' ') {
            qsizetype end = i;
            while (end < chars.size() && chars[end] == ' ') ++end;
            if (end - i >= kSkippedBlanks || end == chars.size()) {
                if (!piece.isEmpty()) pieces.emplace_back(start, piece);
                piece.clear();
                cell += int(end - i);
                i = end - 1;
                continue;
            }
        }
        if (piece.isEmpty()) start = cell;
        const char32_t c = chars[i];
        piece += QString::fromUcs4(&c, 1);
        cell += c > 128 ? 2 : 1;
    }
    if (!piece.isEmpty()) pieces.emplace_back(start, piece);
    return pieces;
}

void position(QByteArray& out, int column) {
    column = std::clamp(column, 0, 0xFFFF);
    command(out, kEsc, '$', column & 0xFF);
    out += char(column >> 8);
}

// Where the head prints a text: its top, or one glyph height lower for an enlarged text, whose
// upper half the printer draws above the baseline.
int headOf(const PlacedText& t) { return t.top + (t.style.enlarged ? kGlyphDots : 0); }

}  // namespace

PageLines pageLengthInLines(int dots) {
    dots = std::clamp(dots, 1, kMaxPageDots);
    PageLines best;
    int bestError = -1;
    for (int lines = kMaxPageLines; lines >= 1; --lines) {
        const int spacing = std::clamp((dots + lines / 2) / lines, 1, kMaxSpacing);
        for (const int m : {spacing, std::min(spacing + 1, kMaxSpacing)}) {
            const int error = std::abs(m * lines - dots);
            const bool longer = m * lines >= dots;
            const bool bestLonger = best.dots() >= dots;
            if (bestError < 0 || error < bestError || (error == bestError && longer && !bestLonger)) {
                best = {m, lines};
                bestError = error;
            }
        }
        if (bestError == 0) break;
    }
    return best;
}

std::vector<PageLines> formsOf(double paperDots, int pages) {
    paperDots = std::clamp(paperDots, 1.0, double(kMaxPageDots));
    std::vector<PageLines> forms;
    forms.reserve(std::size_t(std::max(pages, 0)));
    std::map<int, PageLines> nearest;  // by the length asked for: a few values recur
    long long fed = 0;
    for (int i = 0; i < pages; ++i) {
        const long long end = std::llround((i + 1) * paperDots);
        const int wanted = int(std::clamp<long long>(end - fed, 1, kMaxPageDots));
        auto it = nearest.find(wanted);
        if (it == nearest.end()) it = nearest.emplace(wanted, pageLengthInLines(wanted)).first;
        forms.push_back(it->second);
        fed += it->second.dots();
    }
    return forms;
}

bool inRepertoire(char32_t c, Charset charset) { return c > 0x80 && !codeIn(c, charset).isEmpty(); }

QByteArray encodeText(const QString& text, Charset charset) {
    QByteArray out;
    out.reserve(text.size() * 2);
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c < 0x80) {
            out += char(c);
        } else if (c == 0x80) {
            out += '?';  // counts one cell but has no glyph
        } else {
            out += wideCharacter(c, charset);
        }
    }
    return out;
}

int commonLineStep(const std::vector<Page>& pages, int fallback) {
    std::map<int, int> counts;
    for (const Page& page : pages) {
        std::vector<int> tops;
        tops.reserve(page.texts.size());
        for (const PlacedText& t : page.texts) tops.push_back(t.top);
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        for (std::size_t i = 1; i < tops.size(); ++i) ++counts[tops[i] - tops[i - 1]];
    }
    int step = fallback, seen = 0;
    for (const auto& [delta, count] : counts)
        if (count > seen && delta >= 1 && delta <= kMaxSpacing) {
            step = delta;
            seen = count;
        }
    return std::clamp(step, 1, kMaxSpacing);
}

QByteArray encodeDocument(const DocumentSetup& setup, const std::vector<Page>& pages) {
    QByteArray out;
    const int spacing = std::clamp(setup.lineSpacing, 1, kMaxSpacing);
    command(out, kEsc, '@');
    command(out, kFs, '&');
    command(out, kEsc, pitchCommand(setup.pitch));
    const int side = fullWidthSpacing(setup.pitch);
    command(out, kFs, 'S', side);
    out += char(side);
    const std::vector<PageLines> forms = formsOf(setup.pageLength, std::max(int(pages.size()), 1));
    const auto setForm = [&](const PageLines& form) {
        command(out, kEsc, '3', form.spacing);
        command(out, kEsc, 'C', form.lines);
        command(out, kEsc, '3', spacing);
    };
    setForm(forms.front());

    TextStyle style;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        const Page& page = pages[n];
        // At the top of the form: a form of another length begins here.
        if (n > 0 && (forms[n].spacing != forms[n - 1].spacing || forms[n].lines != forms[n - 1].lines)) setForm(forms[n]);
        std::vector<const PlacedText*> texts;
        texts.reserve(page.texts.size());
        for (const PlacedText& t : page.texts) texts.push_back(&t);
        std::stable_sort(texts.begin(), texts.end(), [](const PlacedText* a, const PlacedText* b) {
            return std::make_tuple(headOf(*a), a->column) < std::make_tuple(headOf(*b), b->column);
        });
        int head = 0;
        bool lineOpen = false;
        for (const PlacedText* t : texts) {
            const auto pieces = inkedPieces(t->text);
            if (pieces.empty()) continue;
            const int next = headOf(*t);
            if (lineOpen && next != head) {
                out += kCr;  // the line end
                feed(out, next - head, spacing);
            } else if (!lineOpen) {
                feed(out, next, spacing);
            }
            head = next;
            lineOpen = true;
            const int columnsPerCell = kColumnsPerInch / int(setup.pitch) * (t->style.enlarged ? 2 : 1);
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                position(out, t->column + pieces[i].first * columnsPerCell);
                if (i == 0) {
                    switchStyle(out, style, t->style);
                    style = t->style;
                }
                out += encodeText(pieces[i].second, setup.charset);
            }
        }
        if (lineOpen) out += kCr;
        out += kFf;
    }
    switchStyle(out, style, TextStyle{});
    return out;
}

}  // namespace velmora::output::escp
