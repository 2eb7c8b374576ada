/*
 * Interprets an ESC/P byte stream as a printer would, turning it into pages of positioned texts
 * and glyphs, and measures or dumps the result for tests. Reader takes one command or character at
 * a time: commands change the shared position and style state, put() places characters by it, and
 * FF finishes a page. The first error stops the reading and is returned with the pages finished
 * before it. The functions after the class work on finished pages: lines() regroups texts by their
 * top, ruleGaps() measures whether table strokes meet, and the two text functions write out what
 * lines() gives.
 */
#include "support/escp_reader.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <optional>

namespace velmora::testing {

namespace {

constexpr int kGlyphDots = 24;
constexpr int kInch = 180;

QString hex(unsigned char byte) { return QStringLiteral("0x") + QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper(); }

// Holds the printer's state while reading. Whatever moves the head or changes the cell width must
// call closeRun() first, because an open run stores only its start, its summed width and one
// style.
class Reader {
public:
    Reader(const QByteArray& bytes, int rightMargin) : in_(bytes), rightMargin_(rightMargin) { out_.rightMargin = rightMargin; }

    // Each step consumes at least one byte or sets an error, so the loop ends. The spacing, page
    // length and widths reported are those in force when reading stopped, not those of each page.
    EscpReading read() {
        while (at_ < in_.size() && out_.error.isEmpty()) step();
        // The last run has to reach the page before the check below, or text without a final FF
        // could go unnoticed.
        closeRun();
        if (out_.error.isEmpty() && !page_.texts.empty())
            fail(QStringLiteral("the stream ends inside a page (no FF after its last text)"));
        out_.lineSpacing = spacing_;
        out_.pageLength = pageLength_;
        out_.cellDots = cell_;
        out_.fullWidthDots = kGlyphDots + left_ + right_;
        return out_;
    }

private:
    // char may be signed; without the cast, bytes from 0x80 up would be negative and miss the
    // range checks in step().
    unsigned char byte(qsizetype i) const { return static_cast<unsigned char>(in_[i]); }

    // Keeps the first error only. The offset is start_, the first byte of the command or character
    // being read, not the byte where the check failed.
    void fail(const QString& why) {
        if (out_.error.isEmpty()) out_.error = QStringLiteral("offset %1: %2").arg(start_).arg(why);
    }

    // The parameter bytes of the command read now; false (and an error) when the stream ends first.
    bool take(int count, std::vector<int>& params) {
        // Takes all the bytes or none. They are appended, so a second call for the same command
        // continues the list, as ESC C NUL does with p[1].
        if (at_ + count > in_.size()) {
            fail(QStringLiteral("the stream ends inside %1").arg(name_));
            return false;
        }
        for (int i = 0; i < count; ++i) params.push_back(byte(at_++));
        return true;
    }

    void record(const std::vector<int>& params) {
        QString text = name_;
        for (int p : params) text += QLatin1Char(' ') + QString::number(p);
        out_.commands << text;
    }

    // Switch parameters may come as the number or as the ASCII digit, so 1 and 49 both switch on.
    static bool isSwitch(int n) { return n == 0 || n == 1 || n == '0' || n == '1'; }
    static bool on(int n) { return n == 1 || n == '1'; }

    // Restores the same defaults as the field initialisers, so a stream without ESC @ starts in
    // the same state. Texts already on the page stay there.
    void initialise() {
        closeRun();
        ++out_.documents;
        spacing_ = 30;
        cell_ = 18;
        left_ = 0;
        right_ = 3;
        pageLength_ = 11 * kInch;
        y_ = 0;
        x_ = 0;
        chinese_ = false;
        doubleWidth_ = doubleHeight_ = quadruple_ = bold_ = underline_ = chineseUnderline_ = false;
    }

    void feedBy(int dots) {
        closeRun();
        y_ += dots;
        // Landing exactly on the end counts as crossing it. With 30-dot spacing on a 1980-dot
        // form, 65 feeds reach 1950 and the 66th fails; only FF may end a page.
        if (y_ >= pageLength_)
            fail(QStringLiteral("a feed crosses the end of the page (%1 dots of %2)").arg(y_).arg(pageLength_));
    }

    void escape() {
        ++at_;
        if (at_ >= in_.size()) {
            fail(QStringLiteral("the stream ends after ESC"));
            return;
        }
        const unsigned char c = byte(at_++);
        name_ = QStringLiteral("ESC ") + QChar(c);
        std::vector<int> p;
        switch (c) {
            case '@':
                initialise();
                break;
            case 'P':
            case 'M':
            case 'g':
                closeRun();
                // Cell widths in dots at 180 to the inch: 18, 15 and 12 give 10, 12 and 15
                // characters per inch.
                cell_ = c == 'P' ? 18 : c == 'M' ? 15 : 12;
                break;
            case '3':
                if (!take(1, p)) return;
                // No run is closed here: the spacing affects only later line feeds, wraps and ESC
                // C, not the text already placed.
                spacing_ = p[0];
                break;
            case 'J':
                if (!take(1, p)) return;
                // Feeds by its own distance and leaves x_ alone, whereas LF also returns to the
                // left edge.
                feedBy(p[0]);
                break;
            case 'C': {
                if (!take(1, p)) return;
                // A first byte of 0 means the length follows in inches; otherwise the byte is a
                // count of lines.
                if (p[0] == 0) {
                    if (!take(1, p)) return;
                    if (p[1] < 1 || p[1] > 22) return fail(QStringLiteral("ESC C NUL %1: inches must be 1 to 22").arg(p[1]));
                    pageLength_ = p[1] * kInch;
                } else {
                    if (p[0] > 127) return fail(QStringLiteral("ESC C %1: lines must be 1 to 127").arg(p[0]));
                    if (spacing_ == 0) return fail(QStringLiteral("ESC C with a line spacing of 0 is ignored by the printer"));
                    // The length is fixed with the spacing valid now: 66 lines at 30 dots make
                    // 1980, and a later ESC 3 does not change it. The spacing must therefore be
                    // sent before ESC C.
                    pageLength_ = p[0] * spacing_;
                }
                if (!page_.texts.empty() || y_ != 0)
                    return fail(QStringLiteral("ESC C away from the top of the form makes the current line the new top"));
                page_.formLength = pageLength_;
                break;
            }
            case '$': {
                if (!take(2, p)) return;
                closeRun();
                // The position is a 16-bit value, low byte first, in steps of 3 dots (1/60 inch):
                // bytes 44 and 1 give 300, so x becomes 900. At or past the right margin the head
                // stays where it was and the command is only counted.
                const int x = (p[0] + 256 * p[1]) * 3;
                if (x >= rightMargin_)
                    ++out_.ignoredPositions;
                else
                    x_ = x;
                break;
            }
            case 'W':
            case 'w':
            case '-':
                if (!take(1, p)) return;
                if (!isSwitch(p[0])) return fail(QStringLiteral("%1 %2: the parameter must be 0, 1, 48 or 49").arg(name_).arg(p[0]));
                closeRun();
                (c == 'W' ? doubleWidth_ : c == 'w' ? doubleHeight_ : underline_) = on(p[0]);
                break;
            case 'E':
            case 'F':
                closeRun();
                bold_ = c == 'E';
                break;
            default:
                // An unknown command ends the reading, since without its parameter count the start
                // of the next command cannot be found.
                return fail(QStringLiteral("unknown command ESC %1 (%2)").arg(QChar(c)).arg(hex(c)));
        }
        // Reached only through a break; commands refused with a return above are not listed.
        record(p);
    }

    void fileSeparator() {
        ++at_;
        if (at_ >= in_.size()) {
            fail(QStringLiteral("the stream ends after FS"));
            return;
        }
        const unsigned char c = byte(at_++);
        name_ = QStringLiteral("FS ") + QChar(c);
        std::vector<int> p;
        switch (c) {
            case '&':
                closeRun();
                chinese_ = true;
                break;
            case '.':
                closeRun();
                chinese_ = false;
                break;
            case 'S':
                if (!take(2, p)) return;
                closeRun();
                // Blank dots before and after each Chinese character. They widen the advance but
                // not the glyph box, so nonzero values separate neighbouring table characters.
                left_ = p[0];
                right_ = p[1];
                break;
            case 'W':
                if (!take(1, p)) return;
                closeRun();
                // The low bit serves both forms of the switch: 48 is even and means off, 49 is odd
                // and means on.
                quadruple_ = p[0] & 1;
                break;
            case '-':
                if (!take(1, p)) return;
                if (!(isSwitch(p[0]) || p[0] == 2 || p[0] == '2'))
                    return fail(QStringLiteral("FS - %1: the parameter must be 0, 1, 2, 48, 49 or 50").arg(p[0]));
                closeRun();
                // Both 1 and 2 count as underlined; the reader does not keep the line's weight.
                chineseUnderline_ = !(p[0] == 0 || p[0] == '0');
                break;
            default:
                return fail(QStringLiteral("unknown command FS %1 (%2)").arg(QChar(c)).arg(hex(c)));
        }
        record(p);
    }

    // Starts a run, or continues the open one when it has the same head and style.
    void put(const QString& character, int width, bool wide) {
        // FS W and FS - affect only the two-byte characters, while ESC W, ESC w and ESC - affect
        // both kinds.
        const bool dw = doubleWidth_ || (wide && quadruple_);
        const bool dh = doubleHeight_ || (wide && quadruple_);
        const bool ul = underline_ || (wide && chineseUnderline_);
        // A character that does not fit before the right margin goes onto the next line.
        if (x_ + width * (dw ? 2 : 1) > rightMargin_) {
            // Filling the line exactly is no wrap: with a margin of 1440 and 18-dot cells, 80
            // characters fit and the 81st wraps.
            ++out_.wraps;
            closeRun();
            x_ = 0;
            feedBy(spacing_);
            // The wrap's feed may have run off the form; the character must not be placed then.
            if (!out_.error.isEmpty()) return;
        }
        if (y_ >= pageLength_) return fail(QStringLiteral("text below the end of the page"));
        // A feed may stop inside the form and still leave too little room: at y 1960 of 1980, a
        // 24-dot glyph would end at 1984.
        if (y_ + kGlyphDots > pageLength_) return fail(QStringLiteral("a glyph reaches past the end of the form"));
        // Only style is compared. Position and cell width need no check, as every change of them
        // closes the run itself.
        if (run_ && (run_->doubleWidth != dw || run_->doubleHeight != dh || run_->underline != ul || run_->bold != bold_))
            closeRun();
        if (!run_) {
            run_ = EscpText{};
            // Double height grows upwards from the line: at y 24 the glyph spans 0 to 48, and at y
            // 0 its top would be -24, which is refused below.
            run_->top = y_ - (dh ? kGlyphDots : 0);
            run_->x = x_;
            run_->doubleWidth = dw;
            run_->doubleHeight = dh;
            run_->bold = bold_;
            run_->underline = ul;
            run_->cellDots = cell_;
            if (run_->top < 0) return fail(QStringLiteral("double height on the first line of the form is not doubled"));
        }
        const int w = width * (dw ? 2 : 1);
        const int scale = dw ? 2 : 1;
        const char32_t c = character.toUcs4().value(0);
        const int glyphTop = y_ - (dh ? kGlyphDots : 0);
        // The box leaves out the FS S spacing, scaled with the character. At x 0 with spacing 0
        // and 3 it spans 0 to 24 and the next character starts at 27; at double width it spans 0
        // to 48 and the next starts at 54.
        if (wide)
            page_.glyphs.push_back({c, x_ + left_ * scale, x_ + (left_ + kGlyphDots) * scale, glyphTop, y_ + kGlyphDots, bold_});
        else
            page_.glyphs.push_back({c, x_, x_ + w, glyphTop, y_ + kGlyphDots, bold_});
        run_->text += character;
        run_->width += w;
        x_ += w;
        out_.rightmost = std::max(out_.rightmost, x_);
    }

    void closeRun() {
        // Does nothing when no run is open, so commands can call it unconditionally.
        if (run_) page_.texts.push_back(*run_);
        run_.reset();
    }

    void step() {
        start_ = at_;
        const unsigned char c = byte(at_);
        if (c == 0x1B) return escape();
        if (c == 0x1C) return fileSeparator();
        if (c == 0x0D) {
            ++at_;
            closeRun();
            // Returns the head without feeding, so text that follows overprints the same line.
            x_ = 0;
            out_.commands << QStringLiteral("CR");
            return;
        }
        if (c == 0x0A) {
            ++at_;
            // Can come before feedBy() closes the run, because the run keeps its own x and width.
            x_ = 0;
            feedBy(spacing_);
            out_.commands << QStringLiteral("LF");
            return;
        }
        if (c == 0x0C) {
            ++at_;
            closeRun();
            // Still 0 only on a first page without ESC C; later pages get their length as soon as
            // they are begun.
            if (page_.formLength == 0) page_.formLength = pageLength_;
            // Every FF yields a page, even one with no text, so blank pages show up in the count.
            out_.pages.push_back(std::move(page_));
            page_ = EscpPage{};
            // The form length and the style state carry over to the next page; only the position
            // returns to the origin.
            page_.formLength = pageLength_;
            x_ = y_ = 0;
            out_.commands << QStringLiteral("FF");
            return;
        }
        if (c >= 0x20 && c < 0x7F) {
            ++at_;
            // ASCII takes one cell in Chinese mode too; the mode matters only for bytes from 0x81
            // up.
            put(QString(QChar(c)), cell_, false);
            return;
        }
        if (c >= 0x81 && c <= 0xFE) {
            if (!chinese_) return fail(QStringLiteral("byte %1 outside Chinese mode (FS & was not sent)").arg(hex(c)));
            if (at_ + 1 >= in_.size()) return fail(QStringLiteral("the stream ends inside a Chinese character"));
            // The second byte tells the forms apart: a digit byte belongs to a four-byte character
            // and gets its own message, so it is tested before the general range check, which
            // would also catch it.
            const unsigned char trail = byte(at_ + 1);
            if (trail >= 0x30 && trail <= 0x39)
                return fail(QStringLiteral("a four-byte GB18030 character (%1 %2 ...): the printer prints two-byte ones only")
                                .arg(hex(c), hex(trail)));
            if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
                return fail(QStringLiteral("%1 %2 is no GB18030 character").arg(hex(c), hex(trail)));
            QStringDecoder gb18030("GB18030");
            const QString character = gb18030.decode(in_.mid(at_, 2));
            // start_ still points at the first byte, so an error from put() names the character's
            // beginning.
            at_ += 2;
            put(character, kGlyphDots + left_ + right_, true);
            return;
        }
        // Left for this are the other control codes and the bytes 0x7F, 0x80 and 0xFF.
        fail(QStringLiteral("unknown control byte %1").arg(hex(c)));
    }

    const QByteArray& in_;
    const int rightMargin_;
    // at_ is the next unread byte, start_ the first byte of the item being read.
    qsizetype at_ = 0;
    qsizetype start_ = 0;
    QString name_;
    EscpReading out_;
    EscpPage page_;
    std::optional<EscpText> run_;

    int spacing_ = 30, cell_ = 18, left_ = 0, right_ = 3, pageLength_ = 11 * kInch;
    // The head's position in dots; y_ is the top of a single-height glyph on the current line.
    int x_ = 0, y_ = 0;
    bool chinese_ = false;
    bool doubleWidth_ = false, doubleHeight_ = false, quadruple_ = false;
    bool bold_ = false, underline_ = false, chineseUnderline_ = false;
};

}  // namespace

std::vector<EscpLine> EscpPage::lines() const {
    // The map orders lines from top to bottom. Double-height text has its top 24 dots higher than
    // normal text printed at the same y_, so the two land in different lines.
    std::map<int, std::vector<const EscpText*>> byTop;
    for (const EscpText& t : texts) byTop[t.top].push_back(&t);
    std::vector<EscpLine> out;
    for (auto& [top, runs] : byTop) {
        // The stable sort keeps texts overprinted at the same x in printing order.
        std::stable_sort(runs.begin(), runs.end(), [](const EscpText* a, const EscpText* b) { return a->x < b->x; });
        EscpLine line;
        line.top = top;
        line.x = runs.front()->x;
        line.enlarged = true;
        int end = line.x;
        for (const EscpText* run : runs) {
            // A gap becomes as many spaces as whole cells fit: from 54 to 108 at 18 dots a cell
            // gives 3, and less than one cell gives none.
            if (run->x > end) line.text += QString((run->x - end) / run->cellDots, QLatin1Char(' '));
            line.text += run->text;
            // The maximum keeps a short run printed over a longer one from pulling the end back
            // and adding false spaces.
            end = std::max(end, run->x + run->width);
            line.enlarged = line.enlarged && run->doubleWidth && run->doubleHeight;
        }
        out.push_back(line);
    }
    return out;
}

EscpReading readEscp(const QByteArray& bytes, int rightMarginDots) { return Reader(bytes, rightMarginDots).read(); }

BoxArms boxArms(char32_t c) {
    // Arms are listed left, right, up, down, with 1 for a light stroke and 2 for a heavy one: ┠ is
    // {0, 1, 2, 2}, a heavy vertical with a light arm to the right.
    static const std::map<char32_t, BoxArms> arms = {
        {U'─', {1, 1, 0, 0}}, {U'━', {2, 2, 0, 0}}, {U'│', {0, 0, 1, 1}}, {U'┃', {0, 0, 2, 2}}, {U'┌', {0, 1, 0, 1}},
        {U'┐', {1, 0, 0, 1}}, {U'└', {0, 1, 1, 0}}, {U'┘', {1, 0, 1, 0}}, {U'├', {0, 1, 1, 1}}, {U'┤', {1, 0, 1, 1}},
        {U'┬', {1, 1, 0, 1}}, {U'┴', {1, 1, 1, 0}}, {U'┼', {1, 1, 1, 1}}, {U'┏', {0, 2, 0, 2}}, {U'┓', {2, 0, 0, 2}},
        {U'┗', {0, 2, 2, 0}}, {U'┛', {2, 0, 2, 0}}, {U'┯', {2, 2, 0, 1}}, {U'┷', {2, 2, 1, 0}}, {U'┠', {0, 1, 2, 2}},
        {U'┨', {1, 0, 2, 2}}, {U'┳', {2, 2, 0, 2}}, {U'┻', {2, 2, 2, 0}}, {U'┣', {0, 2, 2, 2}}, {U'┫', {2, 0, 2, 2}},
        {U'╋', {2, 2, 2, 2}}, {U'┿', {2, 2, 1, 1}}, {U'╂', {1, 1, 2, 2}}};
    const auto it = arms.find(c);
    return it == arms.end() ? BoxArms{} : it->second;
}

RuleGaps ruleGaps(const EscpPage& page) {
    RuleGaps gaps;
    const auto noteGap = [&](int dots, int top) {
        if (dots <= 0) return;
        // Horizontal joins are checked first, so a horizontal gap is reported even when a vertical
        // one lies higher on the page.
        if (gaps.firstGapTop < 0) gaps.firstGapTop = top;
    };
    // Along each line: a glyph and the next one to its right on the same top.
    std::map<int, std::vector<const EscpGlyph*>> byTop;
    // Up arms by the column of their centre, for the vertical joins.
    std::map<int, std::vector<const EscpGlyph*>> upByCentre;
    for (const EscpGlyph& g : page.glyphs) {
        byTop[g.top].push_back(&g);
        // left + right is twice the centre, which avoids halves and lets glyphs of different
        // widths match if they share a centre.
        if (boxArms(g.c).up) upByCentre[g.left + g.right].push_back(&g);
    }
    for (auto& [top, glyphs] : byTop) {
        std::sort(glyphs.begin(), glyphs.end(), [](const EscpGlyph* a, const EscpGlyph* b) { return a->left < b->left; });
        for (std::size_t i = 1; i < glyphs.size(); ++i) {
            // A join is expected only where both neighbours point at each other. A printed space
            // has no arms and so separates two table pieces, but a jump by ESC $ leaves no glyph
            // and counts as a gap.
            if (!boxArms(glyphs[i - 1]->c).right || !boxArms(glyphs[i]->c).left) continue;
            ++gaps.horizontalJoins;
            const int gap = glyphs[i]->left - glyphs[i - 1]->right;
            // Overlaps count as 0, so they cannot offset a real gap elsewhere.
            gaps.horizontalGapDots += std::max(gap, 0);
            noteGap(gap, top);
        }
    }
    for (auto& [centre, ups] : upByCentre)
        std::sort(ups.begin(), ups.end(), [](const EscpGlyph* a, const EscpGlyph* b) { return a->top < b->top; });
    for (const EscpGlyph& g : page.glyphs) {
        if (!boxArms(g.c).down) continue;
        const auto column = upByCentre.find(g.left + g.right);
        if (column == upByCentre.end()) continue;
        // The list is sorted by top, so the first match is the nearest up arm below. A column's
        // last down arm finds none and makes no join.
        const auto below = std::find_if(column->second.begin(), column->second.end(), [&](const EscpGlyph* u) { return u->top > g.top; });
        if (below == column->second.end()) continue;
        ++gaps.verticalJoins;
        // With 30-dot line spacing, a glyph from 0 to 24 and the next at 30 leave 6 dots; with
        // 24-dot spacing they touch and the gap is 0.
        const int gap = (*below)->top - g.bottom;
        gaps.verticalGapDots += std::max(gap, 0);
        noteGap(gap, g.top);
    }
    return gaps;
}

std::string escpPagesText(const EscpReading& reading) {
    static const QRegularExpression blanks(QStringLiteral(" +"));
    std::string out;
    for (const EscpPage& page : reading.pages) {
        out += "--- page\n";
        for (const EscpLine& line : page.lines()) {
            QString text = line.text;
            // Collapsing spaces, trimming and dropping blank lines make the text independent of
            // column padding and line positions, so layouts that differ only there compare equal.
            text.replace(blanks, QStringLiteral(" "));
            text = text.trimmed();
            if (!text.isEmpty()) out += text.toStdString() + "\n";
        }
    }
    return out;
}

// Keeps what escpPagesText() drops: each line has its top and x in dots, its spaces unchanged, and
// blank lines remain.
std::string escpLinesWithPositions(const EscpReading& reading) {
    std::string out;
    for (const EscpPage& page : reading.pages) {
        out += "--- page\n";
        for (const EscpLine& line : page.lines())
            out += std::to_string(line.top) + " " + std::to_string(line.x) + " " + line.text.toStdString() + "\n";
    }
    return out;
}

// Lets a failed test assertion print a short summary of the reading.
std::ostream& operator<<(std::ostream& os, const EscpReading& reading) {
    os << reading.pages.size() << " page(s), " << reading.documents << " document(s)";
    if (!reading.ok()) os << ", error: " << reading.error.toStdString();
    return os;
}

}  // namespace velmora::testing
