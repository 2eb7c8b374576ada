#pragma once
// The byte stream of a 24-pin dot-matrix printer in its Chinese text mode (Epson ESC/P with the
// Chinese commands of ESC/P-K): pages of placed text in, one document of printer commands and
// GB18030 text out. Plain data and bytes; no device.
//
// A document reads
//   ESC @                 initialise
//   FS &                  Chinese mode: a byte above 0x80 and the one after it are one character
//   ESC P | ESC M | ESC g 10, 12 or 15 half-width characters an inch
//   FS S n1 n2            space left and right of a full-width character, so that it takes
//                         exactly two half-width cells (24 dots of glyph + n1 + n2)
//   ESC 3 m, ESC C k      the page length: k lines of m/180 inch, the paper height
//   ESC 3 n               the line spacing the most lines step by (the table body's)
// then each page as lines of ESC $ (absolute position from the left margin) and text, a line
// end CR LF (CR ESC J d where the next line is not one line spacing below), and FF. Blanks at
// the end of a text are not sent, and a run of five or more inside it is skipped with ESC $.
//
// Vertical positions are dots of 1/180 inch from the top of the form, horizontal ones 1/60 inch
// (the unit of ESC $) from the printer's left margin.
#include <Velmora/velmora_output_export.h>

#include <QByteArray>
#include <QString>

#include <vector>

namespace velmora::output::escp {

inline constexpr int kDotsPerInch = 180;     // unit of ESC 3, ESC J and all vertical positions
inline constexpr int kColumnsPerInch = 60;   // unit of ESC $
inline constexpr int kGlyphDots = 24;        // height and width of the printer's Chinese characters
inline constexpr int kMaxSpacing = 255;      // the largest ESC 3 and ESC J
inline constexpr int kMaxPageLines = 127;    // the largest ESC C n
// The longest page ESC C can set: 127 lines of 255/180 inch.
inline constexpr int kMaxPageDots = kMaxSpacing * kMaxPageLines;

// Half-width characters per inch.
enum class Pitch { Cpi10 = 10, Cpi12 = 12, Cpi15 = 15 };

// Dots (1/180 inch) of one half-width cell at the pitch.
constexpr int cellDots(Pitch pitch) { return kDotsPerInch / int(pitch); }
// The blank left and right of a full-width character that makes it exactly two cells wide.
constexpr int fullWidthSpacing(Pitch pitch) { return (2 * cellDots(pitch) - kGlyphDots) / 2; }

struct TextStyle {
    bool enlarged = false;   // double width and double height: ESC W 1 and ESC w 1
    bool bold = false;       // ESC E
    bool underline = false;  // ESC - 1
    bool operator==(const TextStyle&) const = default;
};

// Text drawn on a page. An enlarged text grows upward from its baseline (ESC w), so it is printed
// one glyph height below its top, which also keeps it off the first line of the form, where the
// printer does not double the height.
struct PlacedText {
    int top = 0;     // dots from the top of the form to the top of the text's line
    int column = 0;  // 1/60 inch from the left margin
    QString text;
    TextStyle style;
    bool operator==(const PlacedText&) const = default;
};

struct Page {
    std::vector<PlacedText> texts;
};

struct DocumentSetup {
    Pitch pitch = Pitch::Cpi10;
    int lineSpacing = 30;  // ESC 3 n, dots; 1..kMaxSpacing
    int pageLength = 1980; // dots; 1..kMaxPageDots
};

// ESC 3 m and ESC C k for a page length: the k lines of m dots that come closest to it (the
// length itself whenever it has such a factor pair, as 2004 = 12 × 167 for 16032 twips), ties
// going to the longer page so that a full page never runs onto the next one.
struct PageLines {
    int spacing = 0;  // m
    int lines = 0;    // k
    int dots() const { return spacing * lines; }
};
VELMORA_OUTPUT_EXPORT PageLines pageLengthInLines(int dots);

// The text as the printer takes it in Chinese mode, one character at a time, every character
// keeping the cells the table counts it in (above code 128 two, else one): ASCII as itself;
// control characters as a blank; other characters in GB18030 when that takes two bytes, the only
// width the printer prints them in. A character GB18030 writes in four bytes has no glyph in the
// printer's fonts: "¥" becomes "￥", any other one "？" (or "?" for a one-cell character).
VELMORA_OUTPUT_EXPORT QByteArray encodeText(const QString& text);

// The step between consecutive lines that occurs most often on the pages (the body's, in any
// table); `fallback` when no page has two lines.
VELMORA_OUTPUT_EXPORT int commonLineStep(const std::vector<Page>& pages, int fallback);

// One document holding the pages, each ended by a form feed.
VELMORA_OUTPUT_EXPORT QByteArray encodeDocument(const DocumentSetup& setup, const std::vector<Page>& pages);

}  // namespace velmora::output::escp
