#pragma once
// Reads a dot-matrix printer's byte stream back as the printer would put it on paper: pages of
// text with their positions. Written from the Epson ESC/P command reference (24-pin printers)
// and the Chinese commands of ESC/P-K; it knows each command below with its parameter bytes,
// and anything else ends the reading with an error naming the byte and its offset, so a test
// fails on a command the printer would not understand.
//
//   ESC @          initialise: line spacing 1/6 inch, 10 cpi, page length 11 inches with the top
//                  of the form here, plain characters, Chinese mode off, Chinese spacing 0 and 3
//   ESC P, M, g    10, 12, 15 cpi                ESC 3 n   line spacing n/180 inch
//   ESC J n        feed n/180 inch now           ESC C n   page length n lines (n 1..127); the
//   ESC C NUL n    page length n inches (1..22)            top of the form is the current line
//   ESC $ nL nH    horizontal position (nL + 256 nH)/60 inch from the left margin
//   ESC W n        double width (n 0, 1, '0', '1')   ESC w n   double height, grown upward
//                                                            from the baseline
//   ESC E, ESC F   bold on, off                  ESC - n   underline (n 0, 1, '0', '1')
//   FS &, FS .     Chinese mode on, off: in it a byte from 0x81 and the byte after it are one
//                  GB18030 character (two-byte forms only)
//   FS S n1 n2     blank left and right of a Chinese character, in 1/180 inch
//   FS W n         Chinese characters at double width and height (bit 0)
//   FS - n         Chinese underline (n 0, 1, 2, '0', '1', '2')
//   CR             to the left margin            LF        one line down (and to the margin)
//   FF             to the top of the next form: the page ends
// A feed that crosses the end of the page, text below it or a glyph reaching past it, a character
// outside Chinese mode or a four-byte GB18030 sequence are errors too.
//
// It models the paper as the printer does: every character is a cell, a Chinese one its 24-dot
// glyph with the FS S spacing on either side (doubled by double width), a half-width one the cell
// of the pitch; the carriage's right margin, where a character that does not fit is printed on
// the next line instead (the printer's automatic wrap) and an ESC $ past it is ignored; and the
// form length of ESC C, from the top of the form where it is set (a page may set its own).
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

namespace velmora::testing {

// One run of characters printed in one go, in dots of 1/180 inch.
struct EscpText {
    int top = 0;   // top of its line from the top of the form (an enlarged run's top is one glyph
                   // height above the head that printed it)
    int x = 0;     // left edge from the left margin
    int width = 0;
    QString text;
    bool doubleWidth = false;
    bool doubleHeight = false;
    bool bold = false;
    bool underline = false;
    int cellDots = 18;  // the half-width cell of the pitch it was printed at
};

// The runs on one top, joined left to right: gaps become blanks of the runs' half-width cell.
struct EscpLine {
    int top = 0;
    int x = 0;
    QString text;
    bool enlarged = false;  // every run of it double width and height
};

// A character where the head puts its glyph: the box its ink may fill, in dots.
struct EscpGlyph {
    char32_t c = 0;
    int left = 0, right = 0;   // a Chinese character's glyph without the FS S spacing beside it;
                               // a half-width one's cell
    int top = 0, bottom = 0;
    bool bold = false;
};

struct EscpPage {
    std::vector<EscpText> texts;
    std::vector<EscpGlyph> glyphs;
    int formLength = 0;  // dots, the form this page was printed on
    std::vector<EscpLine> lines() const;
};

// The strokes of a box-drawing character from its cell's centre: 0 none, 1 light, 2 heavy. All
// zero for any other character.
struct BoxArms {
    int left = 0, right = 0, up = 0, down = 0;
};
BoxArms boxArms(char32_t c);

// The unprinted dots of a page's table lines as the head prints them: along every horizontal
// rule between a glyph's right arm and its neighbour's left arm, and in every vertical rule
// between a glyph's down arm and the up arm of the glyph below it in the same column.
struct RuleGaps {
    int horizontalJoins = 0;    // neighbouring arms looked at
    int horizontalGapDots = 0;  // unprinted dots between them, summed
    int verticalJoins = 0;
    int verticalGapDots = 0;
    int firstGapTop = -1;       // the top of the first glyph with a gap after it, -1 when none
};
RuleGaps ruleGaps(const EscpPage& page);

struct EscpReading {
    std::vector<EscpPage> pages;  // every FF ends one
    QString error;                // empty when every byte was understood
    int documents = 0;            // ESC @ seen
    int lineSpacing = 0;          // dots, as last set
    int pageLength = 0;           // dots, as last set
    int cellDots = 0;             // half-width cell at the pitch last selected
    int fullWidthDots = 0;        // a Chinese character with its spacing
    QStringList commands;         // every command as read, e.g. "ESC 3 28", "FS S 6 6"
    int rightMargin = 0;          // dots, the carriage read with
    int wraps = 0;                // characters the printer moved to a new line (past the margin)
    int ignoredPositions = 0;     // ESC $ past the right margin, which the printer ignores
    int rightmost = 0;            // dots, the right edge of the furthest character printed

    bool ok() const { return error.isEmpty(); }
};

// Dots of the printing width of a carriage of `columns` columns of 10 cpi.
constexpr int escpCarriageDots(int columns) { return columns * 18; }

// The stream as a printer with a carriage `rightMarginDots` wide prints it (136 columns unless
// told).
EscpReading readEscp(const QByteArray& bytes, int rightMarginDots = escpCarriageDots(136));

// The pages as "--- page" and one line a row, blanks collapsed and trimmed, empty lines left
// out: the form pdfLines() gives a PDF's pages in.
std::string escpPagesText(const EscpReading& reading);
// Every line of every page as "top x text" (dots), the text exactly as printed.
std::string escpLinesWithPositions(const EscpReading& reading);

std::ostream& operator<<(std::ostream& os, const EscpReading& reading);

}  // namespace velmora::testing
