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
// A feed that crosses the end of the page, text below it, a character outside Chinese mode or a
// four-byte GB18030 sequence are errors too.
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
};

// The runs on one top, joined left to right: gaps become blanks of the 10-cpi cell.
struct EscpLine {
    int top = 0;
    int x = 0;
    QString text;
    bool enlarged = false;  // every run of it double width and height
};

struct EscpPage {
    std::vector<EscpText> texts;
    std::vector<EscpLine> lines() const;
};

struct EscpReading {
    std::vector<EscpPage> pages;  // every FF ends one
    QString error;                // empty when every byte was understood
    int documents = 0;            // ESC @ seen
    int lineSpacing = 0;          // dots, as last set
    int pageLength = 0;           // dots, as last set
    int cellDots = 0;             // half-width cell at the pitch last selected
    int fullWidthDots = 0;        // a Chinese character with its spacing
    QStringList commands;         // every command as read, e.g. "ESC 3 28", "FS S 6 6"

    bool ok() const { return error.isEmpty(); }
};

EscpReading readEscp(const QByteArray& bytes);

// The pages as "--- page" and one line a row, blanks collapsed and trimmed, empty lines left
// out: the form pdfLines() gives a PDF's pages in.
std::string escpPagesText(const EscpReading& reading);
// Every line of every page as "top x text" (dots), the text exactly as printed.
std::string escpLinesWithPositions(const EscpReading& reading);

std::ostream& operator<<(std::ostream& os, const EscpReading& reading);

}  // namespace velmora::testing
