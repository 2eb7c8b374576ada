#include <Velmora/output/escp_stream.h>

#include <QHash>
#include <QStringEncoder>

#include <algorithm>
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

// The printer's own Chinese question mark and yuan sign, GB2312 row 3.
const QByteArray kWideQuestionMark("\xA3\xBF", 2);
const QByteArray kWideYuanSign("\xA3\xA4", 2);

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

// The two bytes of a character above code 128, looked up once.
const QByteArray& wideCharacter(char32_t c) {
    static thread_local QStringEncoder gb18030("GB18030");
    static thread_local QHash<char32_t, QByteArray> known;
    auto it = known.find(c);
    if (it == known.end()) {
        const char32_t one[] = {c};
        QByteArray bytes = gb18030.encode(QString::fromUcs4(one, 1));
        if (bytes.size() != 2) bytes = c == U'¥' ? kWideYuanSign : kWideQuestionMark;
        it = known.insert(c, bytes);
    }
    return *it;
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

QByteArray encodeText(const QString& text) {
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
            out += wideCharacter(c);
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
    const PageLines length = pageLengthInLines(setup.pageLength);
    command(out, kEsc, '3', length.spacing);
    command(out, kEsc, 'C', length.lines);
    command(out, kEsc, '3', spacing);

    TextStyle style;
    for (const Page& page : pages) {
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
                out += encodeText(pieces[i].second);
            }
        }
        if (lineOpen) out += kCr;
        out += kFf;
    }
    switchStyle(out, style, TextStyle{});
    return out;
}

}  // namespace velmora::output::escp
