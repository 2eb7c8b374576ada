#pragma once
// The byte stream of a 24-pin dot-matrix printer in its Chinese text mode (Epson ESC/P with the
// Chinese commands of ESC/P-K): pages of placed text in, one document of printer commands and
// GB2312 (or GB18030) text out. Plain data and bytes; no device.
//
// A document reads
//   ESC @                 initialise
//   FS &                  Chinese mode: a byte above 0x80 and the one after it are one character
//   ESC g                 15 half-width characters an inch: a half-width cell of 12 dots, half
//                         a Chinese character's 24
//   FS S 0 0              no space beside a Chinese character: it takes exactly two half-width
//                         cells, and box-drawing characters touch their neighbours
//   ESC 3 m, ESC C k      the page length: k lines of m/180 inch, the paper height
//   ESC 3 n               the line spacing the most lines step by (the glyph height, 24)
// then each page as lines of ESC $ (absolute position from the left margin) and text, a line
// end CR LF (CR ESC J d where the next line is not one line spacing below), and FF. Blanks at
// the end of a text are not sent, and a run of five or more inside it is skipped with ESC $.
// Where the paper is not a whole number of dots long (A4 is 2104.72), a page begins with its
// own ESC 3 m ESC C k ESC 3 n, so that the forms add up to the paper and do not creep.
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
// Dots of one column of 10 cpi, the unit a printer's carriage is counted in.
inline constexpr int kCarriageColumnDots = 18;

// The characters the printer's Chinese font holds: GB2312 (most LQ-1600K-class printers) or the
// two-byte part of GB18030 (printers with a GB18030 font).
enum class Charset { Gb2312, Gb18030 };

// The printing width of a carriage of `columns` columns of 10 cpi (80: 8 inches; 136: 13.6).
constexpr int carriageDots(int columns) { return columns * kCarriageColumnDots; }

// Half-width characters per inch.
enum class Pitch { Cpi10 = 10, Cpi12 = 12, Cpi15 = 15 };
// Text mode's pitch: the one whose cell is half a Chinese character with no space beside it.
inline constexpr Pitch kTextPitch = Pitch::Cpi15;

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
    Pitch pitch = kTextPitch;
    int lineSpacing = 24;      // ESC 3 n, dots; 1..kMaxSpacing
    double pageLength = 1980;  // dots, the paper's height (A4 2104.72); 1..kMaxPageDots
    Charset charset = Charset::Gb2312;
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

// The forms of `pages` pages of paper `paperDots` long, each set by ESC 3 m ESC C k: page i ends
// at the settable length nearest to (i + 1) × paperDots, so that however many pages are printed
// the top of the form stays within a few dots of the paper's (A4: 2101 and 2106 dots mixed).
VELMORA_OUTPUT_EXPORT std::vector<PageLines> formsOf(double paperDots, int pages);

// Whether the printer's font holds `c` (a character above code 128): its two-byte code is one
// of the character set's.
VELMORA_OUTPUT_EXPORT bool inRepertoire(char32_t c, Charset charset);
// What the printer prints for a character above code 128 that its font lacks: "〓" (GB2312
// A1FE), the stand-in Chinese typesetting uses for a missing character.
inline constexpr char32_t kStandIn = U'〓';

// The text as the printer takes it in Chinese mode, one character at a time, every character
// keeping the cells the table counts it in (above code 128 two, else one): ASCII as itself;
// control characters as a blank; other characters as their two-byte code when the character set
// holds them. "¥" becomes "￥"; any other character the set lacks becomes kStandIn (or "?" for
// the one-cell code 128).
VELMORA_OUTPUT_EXPORT QByteArray encodeText(const QString& text, Charset charset = Charset::Gb2312);

// The step between consecutive lines that occurs most often on the pages (the body's, in any
// table); `fallback` when no page has two lines.
VELMORA_OUTPUT_EXPORT int commonLineStep(const std::vector<Page>& pages, int fallback);

// One document holding the pages, each ended by a form feed.
VELMORA_OUTPUT_EXPORT QByteArray encodeDocument(const DocumentSetup& setup, const std::vector<Page>& pages);

}  // namespace velmora::output::escp
