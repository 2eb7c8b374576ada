// The printer byte stream of text mode: a document's exact bytes for a small page, the text
// encoding that keeps every character's cells, the page length as lines, and placed text read
// back by the test reader at the position and in the style it was placed.
#include <Velmora/output/escp_stream.h>

#include "support/escp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::testing {
namespace {

using namespace output::escp;

QByteArray bytes(const char* text, std::size_t size) { return QByteArray(text, qsizetype(size)); }
#define FIXTURE(literal) bytes(literal, sizeof(literal) - 1)

std::string hexOf(const QByteArray& b) { return b.toHex(' ').toUpper().toStdString(); }

// The whole document of a small page on 16032-twip fanfold as text mode sends it, written out
// from the command reference: the head (15 cpi, no Chinese spacing), the page length as 12 lines
// of 167/180 inch, the line spacing of the glyph height, a line at column 10 ending CR LF, one a
// spacing below, a bold enlarged line lower down, and FF.
TEST(EscpStream, SmallDocumentByteForByte) {
    Page page;
    page.texts = {{0, 10, QStringLiteral("┏━┓"), {}},
                  {24, 10, QStringLiteral("┃12┃"), {}},
                  {72, 4, QStringLiteral("表A"), {true, true, false}}};
    const QByteArray expected = FIXTURE(
        "\x1B@\x1C&\x1Bg\x1CS\x00\x00"
        "\x1B\x33\xA7\x1B\x43\x0C"  // 167 × 12 = 2004 dots
        "\x1B\x33\x18"              // 24
        "\x1B$\x0A\x00\xA9\xB3\xA9\xA5\xA9\xB7"
        "\r\n"
        "\x1B$\x0A\x00\xA9\xA7\x31\x32\xA9\xA7"
        "\r\n\n\n"  // from 24 to the enlarged text's head at 72 + 24: three spacings
        "\x1B$\x04\x00\x1BW\x01\x1Bw\x01\x1B\x45\xB1\xED\x41"
        "\r\x0C"
        "\x1BW\x00\x1Bw\x00\x1B\x46");
    const QByteArray written = encodeDocument({kTextPitch, 24, 2004}, {page});
    EXPECT_EQ(hexOf(written), hexOf(expected));
    const EscpReading r = readEscp(written);
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.cellDots, 12);
    EXPECT_EQ(r.fullWidthDots, 24);
}

// A4 is 2104.72 dots long, which no ESC 3 m × ESC C k makes (2105 = 5 × 421): each page sets
// the form that ends nearest to where its paper ends, so the top of the form never drifts by
// more than a few dots however many forms are printed.
TEST(EscpStream, FormsOfA4DoNotCreep) {
    const double a4 = 297 / 25.4 * kDotsPerInch;
    for (const double paper : {a4, 16838 / 8.0}) {
        const std::vector<PageLines> forms = formsOf(paper, 100);
        ASSERT_EQ(forms.size(), 100u);
        long long fed = 0;
        int worst = 0;
        for (std::size_t i = 0; i < forms.size(); ++i) {
            ASSERT_GE(forms[i].spacing, 1);
            ASSERT_LE(forms[i].spacing, kMaxSpacing);
            ASSERT_GE(forms[i].lines, 1);
            ASSERT_LE(forms[i].lines, kMaxPageLines);
            fed += forms[i].dots();
            worst = std::max(worst, int(std::lround(std::abs(fed - (i + 1) * paper))));
        }
        EXPECT_LE(worst, 3) << "dots from the paper's own top of form, at worst";
        EXPECT_LT(std::abs(fed - 100 * a4) * 25.4 / kDotsPerInch, 1.0) << "mm after 100 forms";
    }
    // Fanfold of 16032 twips is exactly 12 × 167 dots: every page the same form.
    for (const PageLines& form : formsOf(2004, 50)) EXPECT_EQ(form.dots(), 2004);

    // Read back: the pages' forms, each set at its own top of form.
    std::vector<Page> pages(3);
    for (Page& page : pages) page.texts = {{2040, 0, QStringLiteral("底"), {}}};
    const EscpReading r = readEscp(encodeDocument({kTextPitch, 24, 16838 / 8.0}, pages));
    ASSERT_TRUE(r.ok()) << r;
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.pages[0].formLength, 2106);
    EXPECT_EQ(r.pages[1].formLength, 2106);
    EXPECT_EQ(r.pages[2].formLength, 2101);
}

struct TextCase {
    const char* name;
    QString text;
    QByteArray gb;
    Charset charset = Charset::Gb2312;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class EscpText : public ::testing::TestWithParam<TextCase> {};

// Each character keeps its cells (above code 128 two, else one): what the table counts is what
// the printer prints, 12 dots a cell at 15 cpi with no Chinese spacing. A character outside the
// character set is the stand-in 〓, never bytes the printer's font has no glyph for.
TEST_P(EscpText, EncodesInTheCellsTheTableCounts) {
    const TextCase& c = GetParam();
    EXPECT_EQ(hexOf(encodeText(c.text, c.charset)), hexOf(c.gb));
    int cells = 0;
    for (const char32_t ch : c.text.toUcs4()) cells += ch > 128 ? 2 : 1;
    const EscpReading r = readEscp(FIXTURE("\x1B@\x1C&\x1Bg\x1CS\x00\x00") + encodeText(c.text, c.charset) + "\r\x0C");
    ASSERT_TRUE(r.ok()) << r;
    ASSERT_EQ(r.pages.at(0).texts.size(), 1u);
    EXPECT_EQ(r.pages[0].texts[0].width, 12 * cells);
    for (const char32_t ch : c.text.toUcs4())
        if (ch > 0x80 && ch != U'¥') {
            EXPECT_EQ(inRepertoire(ch, c.charset), encodeText(QString::fromUcs4(&ch, 1), c.charset) != FIXTURE("\xA1\xFE"))
                << "U+" << std::hex << unsigned(ch);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, EscpText,
    ::testing::Values(
        TextCase{"BoxDrawing", QStringLiteral("┏━┯┓┃│┠─┼┨┗┷┛"),
                 FIXTURE("\xA9\xB3\xA9\xA5\xA9\xD3\xA9\xB7\xA9\xA7\xA9\xA6\xA9\xC4\xA9\xA4\xA9\xE0\xA9\xCC\xA9\xBB\xA9\xDB\xA9\xBF")},
        TextCase{"IdeographsAndDigits", QStringLiteral("田2"), FIXTURE("\xCC\xEF\x32")},
        TextCase{"ControlCharactersAsBlanks", QStringLiteral("a\tb\x7F"), FIXTURE("a b ")},
        TextCase{"OutsideGb2312IsTheStandIn", QStringLiteral("喆é€體"), FIXTURE("\xA1\xFE\xA8\xA6\xA1\xFE\xA1\xFE")},
        TextCase{"Gb18030SendsItsTwoByteCodes", QStringLiteral("喆é€體"), FIXTURE("\x86\xB4\xA8\xA6\xA2\xE3\xF3\x77"), Charset::Gb18030},
        TextCase{"Gb2312PositionsWhateverTheirUnicodeName", QStringLiteral("·—"), FIXTURE("\xA1\xA4\xA1\xAA")},
        TextCase{"YuanSignAsFullWidth", QStringLiteral("¥5"), FIXTURE("\xA3\xA4\x35")},
        TextCase{"FourByteCharacters", QString::fromUcs4(U"😀\u00A7\u3400"), FIXTURE("\xA1\xFE\xA1\xEC\xA1\xFE")},
        TextCase{"FourByteInGb18030TooAndInvisibles", QString::fromUcs4(U"\U00020000\u00A0\u200B\u0301\uFF76"),
                 FIXTURE("\xA1\xFE\xA1\xFE\xA1\xFE\xA1\xFE\xA1\xFE"), Charset::Gb18030},
        TextCase{"CodeOneTwentyEight", QString(QChar(0x80)), FIXTURE("?")}),
    [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    int dots;
    int expectedDots;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class EscpPageLines : public ::testing::TestWithParam<LengthCase> {};

TEST_P(EscpPageLines, ComeAsCloseAsLinesAndSpacingAllow) {
    const PageLines l = pageLengthInLines(GetParam().dots);
    EXPECT_EQ(l.dots(), GetParam().expectedDots);
    EXPECT_GE(l.lines, 1);
    EXPECT_LE(l.lines, 127);
    EXPECT_GE(l.spacing, 1);
    EXPECT_LE(l.spacing, 255);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, EscpPageLines,
    ::testing::Values(LengthCase{"Fanfold16032Twips", 2004, 2004}, LengthCase{"ElevenInches", 1980, 1980},
                      // 2105 = 5 × 421 has no pair; 2106 = 13 × 162 is the nearest
                      LengthCase{"A4", 2105, 2106},
                      // 2003 is prime: 2002 and 2004 are as near, the longer page wins
                      LengthCase{"PrimeGoesLonger", 2003, 2004}, LengthCase{"OneDot", 1, 1},
                      LengthCase{"Longest", kMaxPageDots, kMaxPageDots}),
    [](const auto& info) { return std::string(info.param.name); });

// A page of every kind of placement: read back, each text stands where it was placed, in its
// style, and lines one spacing apart end in CR LF.
TEST(EscpStream, PlacedTextReadsBackWhereItWasPlaced) {
    Page first, second;
    first.texts = {{0, 30, QStringLiteral(" 商品销售表 "), {true, true, true}},
                   {48, 0, QStringLiteral(" 打印日期： 2024年 3月 9日"), {false, true, false}},
                   {72, 0, QStringLiteral("┏━━┯━━┓"), {}},
                   {100, 0, QStringLiteral("┃名称│ 12┃"), {}},
                   {100, 80, QStringLiteral("x"), {false, false, true}},
                   {128, 0, QStringLiteral("┗━━┷━━┛"), {}}};
    second.texts = {{0, 0, QStringLiteral("┃续│ 34┃"), {}}, {1000, 7, QStringLiteral("共2页  第2页"), {}}};
    const QByteArray doc = encodeDocument({Pitch::Cpi10, 28, 2004}, {first, second});
    const EscpReading r = readEscp(doc);
    ASSERT_TRUE(r.ok()) << r;
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(r.lineSpacing, 28);
    EXPECT_EQ(r.pageLength, 2004);
    for (std::size_t p = 0; p < 2; ++p) {
        const std::vector<PlacedText>& placed = (p == 0 ? first : second).texts;
        const auto& read = r.pages[p].texts;
        ASSERT_EQ(read.size(), placed.size()) << "page " << p + 1;
        for (const PlacedText& t : placed) {
            // Blanks at the end carry no ink and are not sent.
            QString sent = t.text;
            while (sent.endsWith(QLatin1Char(' '))) sent.chop(1);
            const auto found = std::find_if(read.begin(), read.end(), [&](const auto& x) { return x.text == sent; });
            ASSERT_NE(found, read.end()) << t.text.toStdString();
            EXPECT_EQ(found->top, t.top) << t.text.toStdString();
            EXPECT_EQ(found->x, 3 * t.column) << t.text.toStdString();
            EXPECT_EQ(found->doubleWidth && found->doubleHeight, t.style.enlarged) << t.text.toStdString();
            EXPECT_EQ(found->bold, t.style.bold) << t.text.toStdString();
            EXPECT_EQ(found->underline, t.style.underline) << t.text.toStdString();
        }
    }
    EXPECT_TRUE(doc.contains(FIXTURE("\xA9\xA5\xA9\xB7\r\n\x1B$")));  // 72 → 100: one spacing
}

// Five blanks or more inside a text are skipped with ESC $ to where the text goes on (six
// columns of 1/60 inch a cell at 10 cpi, twelve enlarged); fewer are sent; blanks at the end are not.
TEST(EscpStream, LongRunsOfBlanksAreSkipped) {
    Page page;
    page.texts = {{0, 10, QStringLiteral("┃1    2┃     3   "), {}}, {48, 0, QStringLiteral("     大"), {true, false, false}}};
    const QByteArray doc = encodeDocument({Pitch::Cpi10, 24, 1980}, {page});
    EXPECT_TRUE(doc.contains(FIXTURE("\x1B$\x0A\x00\xA9\xA7\x31    \x32\xA9\xA7\x1B$\x64\x00\x33\r")))
        << hexOf(doc);  // the "3" starts at cell 15: column 10 + 15 × 6 = 100
    EXPECT_TRUE(doc.contains(FIXTURE("\x1B$\x3C\x00\x1BW\x01"))) << hexOf(doc);  // 5 enlarged cells: 60 columns
    const EscpReading r = readEscp(doc);
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(escpLinesWithPositions(r), "--- page\n0 30 ┃1    2┃     3\n48 180 大\n");
}

TEST(EscpStream, CommonLineStepIsTheMostFrequentOne) {
    Page page;
    for (int i = 0; i < 6; ++i) page.texts.push_back({60 + 26 * i, 0, QStringLiteral("r"), {}});
    page.texts.push_back({0, 0, QStringLiteral("T"), {true, false, false}});
    page.texts.push_back({60, 9, QStringLiteral("same line"), {}});
    EXPECT_EQ(commonLineStep({page}, 30), 26);
    EXPECT_EQ(commonLineStep({Page{}}, 30), 30);
}

}  // namespace
}  // namespace velmora::testing
