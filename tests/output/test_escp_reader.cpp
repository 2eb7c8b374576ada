// The test reader of the printer's byte stream on hand-written fixtures, byte for byte as the
// ESC/P and ESC/P-K references give the commands: what it reads from each, and the streams a
// printer would not understand, each refused with the reason.
#include "support/escp_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

QByteArray bytes(const char* text, std::size_t size) { return QByteArray(text, qsizetype(size)); }
#define FIXTURE(literal) bytes(literal, sizeof(literal) - 1)

// ESC @, FS &, 10 cpi, Chinese characters spaced 6 + 6 dots, line spacing 28/180 inch, then two
// lines at 1/6 inch (column 10) and one page end.
const QByteArray kTwoLines = FIXTURE(
    "\x1B@"
    "\x1C&"
    "\x1BP"
    "\x1CS\x06\x06"
    "\x1B\x33\x1C"
    "\x1B$\x0A\x00"
    "\xA9\xB3\xA9\xA5\xA9\xB7"  // ┏━┓
    "\r\n"
    "\x1B$\x0A\x00"
    "\xA9\xA7"
    "12"
    "\xA9\xA7"  // ┃12┃
    "\r\x0C");

TEST(EscpReader, ReadsLinesWithTheirPositionsAndWidths) {
    const EscpReading r = readEscp(kTwoLines);
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.documents, 1);
    EXPECT_EQ(r.lineSpacing, 28);
    EXPECT_EQ(r.cellDots, 18);
    EXPECT_EQ(r.fullWidthDots, 36);
    EXPECT_EQ(r.pageLength, 1980);  // ESC @ leaves 11 inches
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(escpLinesWithPositions(r), "--- page\n0 30 ┏━┓\n28 30 ┃12┃\n");
    // Both lines are six cells (108 dots) wide: the box lines up.
    ASSERT_EQ(r.pages[0].texts.size(), 2u);
    EXPECT_EQ(r.pages[0].texts[0].width, 108);
    EXPECT_EQ(r.pages[0].texts[1].width, 108);
    EXPECT_EQ(r.commands.join(' ').toStdString(), "ESC @ FS & ESC P FS S 6 6 ESC 3 28 ESC $ 10 0 CR LF ESC $ 10 0 CR FF");
}

// Without FS S the printer keeps its own Chinese spacing (0 and 3 dots): a Chinese character is
// 27 dots, not the two cells of 36, and the right border of "┃12┃" lands 18 dots short.
TEST(EscpReader, ChineseSpacingDecidesWhetherTheBoxLinesUp) {
    const EscpReading r = readEscp(FIXTURE("\x1B@\x1C&\x1BP\xA9\xA7\x31\x32\xA9\xA7\r\x0C"));
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.fullWidthDots, 27);
    ASSERT_EQ(r.pages.at(0).texts.size(), 1u);
    EXPECT_EQ(r.pages[0].texts[0].width, 27 + 18 + 18 + 27);
}

struct GapCase {
    const char* name;
    QByteArray head;  // pitch, Chinese spacing and line spacing
    int horizontalGapDots, verticalGapDots;
};
void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }

class EscpRuleGaps : public ::testing::TestWithParam<GapCase> {};

// A two-line box "┏━┓" over "┃田┃" as the head prints it: the gaps along the top rule come from
// the Chinese spacing (two joins), the gaps in the vertical rules from a line step above the
// glyph height (two borders).
TEST_P(EscpRuleGaps, CountTheUnprintedDots) {
    const GapCase& c = GetParam();
    const QByteArray box = FIXTURE("\xA9\xB3\xA9\xA5\xA9\xB7\r\n\xA9\xA7\xCC\xEF\xA9\xA7\r\x0C");
    const EscpReading r = readEscp(FIXTURE("\x1B@\x1C&") + c.head + box);
    ASSERT_TRUE(r.ok()) << r;
    const RuleGaps gaps = ruleGaps(r.pages.at(0));
    EXPECT_EQ(gaps.horizontalJoins, 2);
    EXPECT_EQ(gaps.verticalJoins, 2);
    EXPECT_EQ(gaps.horizontalGapDots, c.horizontalGapDots);
    EXPECT_EQ(gaps.verticalGapDots, c.verticalGapDots);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, EscpRuleGaps,
    ::testing::Values(GapCase{"SolidAt15CpiWithNoSpacing", FIXTURE("\x1Bg\x1CS\x00\x00\x1B\x33\x18"), 0, 0},
                      GapCase{"SixDotsEitherSideAt10Cpi", FIXTURE("\x1BP\x1CS\x06\x06\x1B\x33\x18"), 2 * 12, 0},
                      GapCase{"LineStepOfTwelvePoints", FIXTURE("\x1Bg\x1CS\x00\x00\x1B\x33\x1D"), 0, 2 * 5},
                      GapCase{"PrintersOwnSpacing", FIXTURE("\x1Bg\x1B\x33\x18"), 2 * 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A character that does not fit before the right margin is printed at the start of the next line
// (the printer's automatic wrap), and an ESC $ past the margin is ignored: 80 columns of 10 cpi
// are 1440 dots, 120 cells of 15 cpi.
TEST(EscpReader, RightMarginWrapsAndIgnoresPositionsPastIt) {
    const QByteArray line = QByteArray(119, 'x') + FIXTURE("\xCC\xEF");  // 119 cells and one Chinese character
    const EscpReading r = readEscp(FIXTURE("\x1B@\x1C&\x1Bg\x1CS\x00\x00\x1B\x33\x18") + line +
                                       FIXTURE("\r\n\x1B$\xE0\x01y\r\x0C"),  // column 480: 1440 dots
                                   escpCarriageDots(80));
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.wraps, 1);
    EXPECT_EQ(r.ignoredPositions, 1);
    EXPECT_EQ(r.rightmost, 119 * 12);
    EXPECT_EQ(escpLinesWithPositions(r), "--- page\n0 0 " + std::string(119, 'x') + "\n24 0 田\n48 0 y\n");
    const EscpReading wide = readEscp(FIXTURE("\x1B@\x1C&\x1Bg\x1CS\x00\x00") + line + FIXTURE("\r\x0C"), escpCarriageDots(136));
    EXPECT_EQ(wide.wraps, 0);
    EXPECT_EQ(wide.rightmost, 121 * 12);
}

TEST(EscpReader, PitchSetsTheHalfWidthCell) {
    for (const auto& [command, cell] : {std::pair{"\x1BP", 18}, std::pair{"\x1BM", 15}, std::pair{"\x1Bg", 12}}) {
        const EscpReading r = readEscp(QByteArray("\x1B@") + command + "AB\r\x0C");
        ASSERT_TRUE(r.ok()) << r;
        EXPECT_EQ(r.pages.at(0).texts.at(0).width, 2 * cell) << command;
    }
}

struct PageLengthCase {
    const char* name;
    QByteArray stream;
    int dots;
};
void PrintTo(const PageLengthCase& c, std::ostream* os) { *os << c.name; }

class EscpPageLength : public ::testing::TestWithParam<PageLengthCase> {};

TEST_P(EscpPageLength, IsTakenFromLinesOrInches) {
    const EscpReading r = readEscp(GetParam().stream);
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.pageLength, GetParam().dots);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EscpPageLength,
    ::testing::Values(
        // 12 lines of 167/180 inch: 16032 twips of fanfold exactly.
        PageLengthCase{"LinesOfTheSpacingInForce", FIXTURE("\x1B@\x1B\x33\xA7\x1B\x43\x0C\x1B\x33\x1C"), 2004},
        PageLengthCase{"DefaultSpacingIsASixthOfAnInch", FIXTURE("\x1B@\x1B\x43\x42"), 66 * 30},
        PageLengthCase{"Inches", FIXTURE("\x1B@\x1B\x43\x00\x0C"), 12 * 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscpReader, FormFeedsEndPagesAndLineFeedsStepBySpacing) {
    const EscpReading r = readEscp(FIXTURE("\x1B@\x1B\x33\x14" "A\r\n\nB\r\x0C\x0C" "C\r\x1BJ\x05" "D\r\x0C"));
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(escpLinesWithPositions(r), "--- page\n0 0 A\n40 0 B\n--- page\n--- page\n0 0 C\n5 0 D\n");
}

// ESC w grows the characters upward from the baseline: a run printed one glyph height down has
// its top at the top of the form. The printer does not double the first line of the form.
TEST(EscpReader, DoubleHeightRunsTopOneGlyphAboveTheirHead) {
    const EscpReading r = readEscp(FIXTURE("\x1B@\x1C&\x1BJ\x18\x1BW\x01\x1Bw\x01\xB1\xED\x1BW\x00\x1Bw\x00\r\x0C"));
    ASSERT_TRUE(r.ok()) << r;
    const EscpText& t = r.pages.at(0).texts.at(0);
    EXPECT_EQ(t.text.toStdString(), "表");
    EXPECT_EQ(t.top, 0);
    EXPECT_EQ(t.width, 2 * (24 + 0 + 3));
    EXPECT_TRUE(t.doubleWidth && t.doubleHeight);
    const EscpReading first = readEscp(FIXTURE("\x1B@\x1Bw\x01" "A\r\x0C"));
    EXPECT_THAT(first.error.toStdString(), HasSubstr("first line of the form"));
}

// FS W enlarges Chinese characters only; ESC E and ESC - mark runs of their own.
TEST(EscpReader, QuadrupleChineseAndStyles) {
    const EscpReading r = readEscp(FIXTURE("\x1B@\x1C&\x1C\x53\x06\x06\x1BJ\x18\x1CW\x01" "A\xB1\xED\x1CW\x00\x1B\x45" "B\x1B\x46\x1B-\x01" "C\x1B-\x00\r\x0C"));
    ASSERT_TRUE(r.ok()) << r;
    const auto& texts = r.pages.at(0).texts;
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_FALSE(texts[0].doubleWidth);
    EXPECT_TRUE(texts[1].doubleWidth && texts[1].doubleHeight);
    EXPECT_EQ(texts[1].width, 72);
    EXPECT_EQ(texts[1].top, 0);
    EXPECT_TRUE(texts[2].bold);
    EXPECT_TRUE(texts[3].underline && !texts[3].bold);
    EXPECT_EQ(texts[3].x, 18 + 72 + 18);
}

struct RefusedCase {
    const char* name;
    QByteArray stream;
    const char* error;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class EscpRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(EscpRefused, NamesWhatThePrinterWouldNotUnderstand) {
    const EscpReading r = readEscp(GetParam().stream);
    EXPECT_THAT(r.error.toStdString(), HasSubstr(GetParam().error)) << r;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, EscpRefused,
    ::testing::Values(
        RefusedCase{"UnknownEscape", FIXTURE("\x1B@\x1Bk\x01"), "offset 2: unknown command ESC k (0x6B)"},
        RefusedCase{"UnknownFs", FIXTURE("\x1B@\x1Cx\x01"), "unknown command FS x"},
        RefusedCase{"ShiftOut", FIXTURE("\x1B@\x0E" "A"), "unknown control byte 0x0E"},
        RefusedCase{"Tab", FIXTURE("A\tB\x0C"), "unknown control byte 0x09"},
        RefusedCase{"ChineseWithoutFsAmpersand", FIXTURE("\x1B@\xA9\xB3\r\x0C"), "outside Chinese mode"},
        RefusedCase{"FourByteGb18030", FIXTURE("\x1B@\x1C&\x81\x30\x84\x36\r\x0C"), "four-byte GB18030"},
        RefusedCase{"DoubleWidthTwo", FIXTURE("\x1B@\x1BW\x02"), "must be 0, 1, 48 or 49"},
        RefusedCase{"CutPosition", FIXTURE("\x1B@\x1B$\x01"), "ends inside ESC $"},
        RefusedCase{"PageLengthOfNoLines", FIXTURE("\x1B@\x1B\x33\x00\x1B\x43\x0C"), "line spacing of 0"},
        RefusedCase{"FeedPastThePage", FIXTURE("\x1B@\x1B\x43\x00\x01\x1B\x33\x64\n\n"), "crosses the end of the page"},
        RefusedCase{"NoFinalFormFeed", FIXTURE("\x1B@" "AB\r\n"), "ends inside a page"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
