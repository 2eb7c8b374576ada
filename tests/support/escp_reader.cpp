/*
 * Interprets a stream of printer commands and text as a strict state machine, yielding pages of
 * positioned text runs, the list of commands and the first error. Each step consumes one command
 * or character; text collects in an open run, and commands that move the head or change the style
 * close that run first. A form feed moves the finished page into the result. Reading stops at the
 * first error, so the bytes after it are not interpreted. The functions at the end regroup the
 * runs into lines and print them for comparison in tests.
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

// The byte is padded to two digits and just the digits are made upper case, so 10 becomes "0x0A".
QString hex(unsigned char byte) { return QStringLiteral("0x") + QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper(); }

// Keeps a reference to the bytes, which must outlive the object, and is meant for a single read(),
// as its state is not reset in between.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : in_(bytes) {}

    EscpReading read() {
        while (at_ < in_.size() && out_.error.isEmpty()) step();
        // The open run is closed before the check, so that text still being collected also counts
        // as an unfinished page. Such a page is reported but not added to the pages.
        closeRun();
        if (out_.error.isEmpty() && !page_.texts.empty())
            fail(QStringLiteral("the stream ends inside a page (no FF after its last text)"));
        // These are the settings in force when reading stopped, not those of each page.
        out_.lineSpacing = spacing_;
        out_.pageLength = pageLength_;
        out_.cellDots = cell_;
        out_.fullWidthDots = kGlyphDots + left_ + right_;
        return out_;
    }

private:
    unsigned char byte(qsizetype i) const { return static_cast<unsigned char>(in_[i]); }

    // Keeps the first error alone, as later ones would be consequences of it. The offset is that
    // of the command's first byte, where step() began, not of the byte that was wrong.
    void fail(const QString& why) {
        if (out_.error.isEmpty()) out_.error = QStringLiteral("offset %1: %2").arg(start_).arg(why);
    }

    // The parameter bytes of the command read now; false (and an error) when the stream ends first.
    bool take(int count, std::vector<int>& params) {
        // Parameters are appended, so a second call for the same command continues the list: the
        // inches of ESC C NUL end up in p[1].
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

    static bool isSwitch(int n) { return n == 0 || n == 1 || n == '0' || n == '1'; }
    static bool on(int n) { return n == 1 || n == '1'; }

    // Resets the printer's state to the same values as the member initialisers below, so the two
    // must be changed together. A spacing of 30 dots is 6 lines an inch, which gives 1980 / 30 =
    // 66 lines on the 11-inch page. Each reset also counts as a new document.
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
        // Reaching the end exactly is an error too. With the defaults, the 65th line feed brings
        // the head to 1950, and the 66th would bring it to 1980, the page length; a form feed is
        // expected there.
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
                // Cells of 18, 15 and 12 dots are 10, 12 and 15 characters an inch.
                cell_ = c == 'P' ? 18 : c == 'M' ? 15 : 12;
                break;
            case '3':
                if (!take(1, p)) return;
                // The open run is left alone because the spacing takes effect at the next line
                // feed, or in a later ESC C given in lines.
                spacing_ = p[0];
                break;
            case 'J':
                if (!take(1, p)) return;
                feedBy(p[0]);
                break;
            case 'C': {
                if (!take(1, p)) return;
                // A zero means that a length in inches follows; other values count lines at the
                // spacing in force now. ESC 3 must therefore come before ESC C: 66 lines at 30
                // dots give 1980, and a later change of spacing does not alter that.
                if (p[0] == 0) {
                    if (!take(1, p)) return;
                    if (p[1] < 1 || p[1] > 22) return fail(QStringLiteral("ESC C NUL %1: inches must be 1 to 22").arg(p[1]));
                    pageLength_ = p[1] * kInch;
                } else {
                    if (p[0] > 127) return fail(QStringLiteral("ESC C %1: lines must be 1 to 127").arg(p[0]));
                    if (spacing_ == 0) return fail(QStringLiteral("ESC C with a line spacing of 0 is ignored by the printer"));
                    pageLength_ = p[0] * spacing_;
                }
                if (!page_.texts.empty() || y_ != 0)
                    return fail(QStringLiteral("ESC C away from the top of the form makes the current line the new top"));
                break;
            }
            case '$':
                if (!take(2, p)) return;
                closeRun();
                // The position is a 16-bit number, low byte first, in units of 3 dots (1/60 inch):
                // the bytes 44 and 1 give 300, which is 900 dots or 5 inches.
                x_ = (p[0] + 256 * p[1]) * 3;
                break;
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
                // An unknown command has to end the reading, because the number of its parameter
                // bytes is unknown and they could be taken for text. Returning here also skips
                // record(), so a rejected command is not listed.
                return fail(QStringLiteral("unknown command ESC %1 (%2)").arg(QChar(c)).arg(hex(c)));
        }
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
                left_ = p[0];
                right_ = p[1];
                break;
            case 'W':
                if (!take(1, p)) return;
                closeRun();
                // The lowest bit decides, which covers both the byte 1 and the digit '1' (49); 0
                // and '0' (48) switch it off.
                quadruple_ = p[0] & 1;
                break;
            case '-':
                if (!take(1, p)) return;
                if (!(isSwitch(p[0]) || p[0] == 2 || p[0] == '2'))
                    return fail(QStringLiteral("FS - %1: the parameter must be 0, 1, 2, 48, 49 or 50").arg(p[0]));
                closeRun();
                // The three modes are reduced to on and off, so 1 and 2 both read as underlined.
                chineseUnderline_ = !(p[0] == 0 || p[0] == '0');
                break;
            default:
                return fail(QStringLiteral("unknown command FS %1 (%2)").arg(QChar(c)).arg(hex(c)));
        }
        record(p);
    }

    // Starts a run, or continues the open one when it has the same head and style.
    void put(const QString& character, int width, bool wide) {
        // The FS settings affect full-width characters alone, while the ESC ones affect both
        // kinds. Mixed text can therefore split into several runs although no command stands
        // between the characters.
        const bool dw = doubleWidth_ || (wide && quadruple_);
        const bool dh = doubleHeight_ || (wide && quadruple_);
        const bool ul = underline_ || (wide && chineseUnderline_);
        if (y_ >= pageLength_) return fail(QStringLiteral("text below the end of the page"));
        // Comparing the style is enough here, since commands that move the head have already
        // closed the run.
        if (run_ && (run_->doubleWidth != dw || run_->doubleHeight != dh || run_->underline != ul || run_->bold != bold_))
            closeRun();
        if (!run_) {
            run_ = EscpText{};
            // Double height grows upwards from the line: with the head at 30 the run's top is 30 -
            // 24 = 6. On the first line it would be -24, above the paper, which is reported as an
            // error.
            run_->top = y_ - (dh ? kGlyphDots : 0);
            run_->x = x_;
            run_->doubleWidth = dw;
            run_->doubleHeight = dh;
            run_->bold = bold_;
            run_->underline = ul;
            if (run_->top < 0) return fail(QStringLiteral("double height on the first line of the form is not doubled"));
        }
        const int w = width * (dw ? 2 : 1);
        run_->text += character;
        run_->width += w;
        x_ += w;
    }

    void closeRun() {
        if (run_) page_.texts.push_back(*run_);
        run_.reset();
    }

    void step() {
        // Remembered for fail(). Each path below must either advance at_ or report an error, or
        // the loop in read() would not end.
        start_ = at_;
        const unsigned char c = byte(at_);
        if (c == 0x1B) return escape();
        if (c == 0x1C) return fileSeparator();
        if (c == 0x0D) {
            ++at_;
            closeRun();
            x_ = 0;
            out_.commands << QStringLiteral("CR");
            return;
        }
        if (c == 0x0A) {
            ++at_;
            x_ = 0;
            feedBy(spacing_);
            out_.commands << QStringLiteral("LF");
            return;
        }
        if (c == 0x0C) {
            ++at_;
            closeRun();
            // The page is added even when it has no text, so blank pages count. A form feed resets
            // the position but leaves the style, spacing and Chinese mode as they are.
            out_.pages.push_back(std::move(page_));
            page_ = EscpPage{};
            x_ = y_ = 0;
            out_.commands << QStringLiteral("FF");
            return;
        }
        if (c >= 0x20 && c < 0x7F) {
            ++at_;
            put(QString(QChar(c)), cell_, false);
            return;
        }
        if (c >= 0x81 && c <= 0xFE) {
            if (!chinese_) return fail(QStringLiteral("byte %1 outside Chinese mode (FS & was not sent)").arg(hex(c)));
            if (at_ + 1 >= in_.size()) return fail(QStringLiteral("the stream ends inside a Chinese character"));
            const unsigned char trail = byte(at_ + 1);
            // In GB18030 a second byte from 0x30 to 0x39 marks a four-byte character. This is
            // tested before the general range check to give the more precise message.
            if (trail >= 0x30 && trail <= 0x39)
                return fail(QStringLiteral("a four-byte GB18030 character (%1 %2 ...): the printer prints two-byte ones only")
                                .arg(hex(c), hex(trail)));
            if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
                return fail(QStringLiteral("%1 %2 is no GB18030 character").arg(hex(c), hex(trail)));
            QStringDecoder gb18030("GB18030");
            const QString character = gb18030.decode(in_.mid(at_, 2));
            at_ += 2;
            // The width is the glyph plus the space on both sides: 24 + 0 + 3 = 27 dots by
            // default, which put() doubles for double-width text.
            put(character, kGlyphDots + left_ + right_, true);
            return;
        }
        fail(QStringLiteral("unknown control byte %1").arg(hex(c)));
    }

    const QByteArray& in_;
    qsizetype at_ = 0;
    qsizetype start_ = 0;
    QString name_;
    EscpReading out_;
    EscpPage page_;
    std::optional<EscpText> run_;

    int spacing_ = 30, cell_ = 18, left_ = 0, right_ = 3, pageLength_ = 11 * kInch;
    int x_ = 0, y_ = 0;
    bool chinese_ = false;
    bool doubleWidth_ = false, doubleHeight_ = false, quadruple_ = false;
    bool bold_ = false, underline_ = false, chineseUnderline_ = false;
};

}  // namespace

std::vector<EscpLine> EscpPage::lines() const {
    // The map yields the lines from top to bottom. Runs are grouped by their upper edge, so
    // double-height text forms a line apart from normal text printed at the same head position.
    // The pointers stay valid because `texts` is not changed here.
    std::map<int, std::vector<const EscpText*>> byTop;
    for (const EscpText& t : texts) byTop[t.top].push_back(&t);
    std::vector<EscpLine> out;
    for (auto& [top, runs] : byTop) {
        // The stable sort keeps runs that start at the same x in the order they were printed.
        std::stable_sort(runs.begin(), runs.end(), [](const EscpText* a, const EscpText* b) { return a->x < b->x; });
        EscpLine line;
        line.top = top;
        line.x = runs.front()->x;
        line.enlarged = true;
        int end = line.x;
        for (const EscpText* run : runs) {
            // Gaps become blanks in units of 18 dots whatever the cell width in use, rounded down:
            // 40 dots give two blanks, 17 give none.
            if (run->x > end) line.text += QString((run->x - end) / 18, QLatin1Char(' '));
            line.text += run->text;
            // The maximum keeps a short run printed over a longer one from moving the end back,
            // which would add blanks that are not on the paper.
            end = std::max(end, run->x + run->width);
            line.enlarged = line.enlarged && run->doubleWidth && run->doubleHeight;
        }
        out.push_back(line);
    }
    return out;
}

EscpReading readEscp(const QByteArray& bytes) { return Reader(bytes).read(); }

std::string escpPagesText(const EscpReading& reading) {
    static const QRegularExpression blanks(QStringLiteral(" +"));
    std::string out;
    for (const EscpPage& page : reading.pages) {
        out += "--- page\n";
        for (const EscpLine& line : page.lines()) {
            QString text = line.text;
            // Runs of blanks shrink to one and lines without text vanish, so the result does not
            // depend on horizontal spacing. The page marker is written even for a blank page.
            text.replace(blanks, QStringLiteral(" "));
            text = text.trimmed();
            if (!text.isEmpty()) out += text.toStdString() + "\n";
        }
    }
    return out;
}

// Unlike escpPagesText(), this keeps the blanks and puts each line's top and x, in dots, in front
// of it, so a shift in layout changes the result.
std::string escpLinesWithPositions(const EscpReading& reading) {
    std::string out;
    for (const EscpPage& page : reading.pages) {
        out += "--- page\n";
        for (const EscpLine& line : page.lines())
            out += std::to_string(line.top) + " " + std::to_string(line.x) + " " + line.text.toStdString() + "\n";
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const EscpReading& reading) {
    os << reading.pages.size() << " page(s), " << reading.documents << " document(s)";
    if (!reading.ok()) os << ", error: " << reading.error.toStdString();
    return os;
}

}  // namespace velmora::testing
