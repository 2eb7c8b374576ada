/*
 * Pins down how values become fixed-width cell text and how text and numbers convert into each
 * other. Templates are checked through formatCell, then compared with the direct aligning
 * functions; fitCell is checked for both its text and its width. The last groups cover the number
 * at the start of a text, number to text in two notations, and the stricter reading that takes a
 * text only as a whole. Most groups are tables of cases, so a new rule usually needs just another
 * row.
 */
#include <Velmora/core/cell_format.h>
#include <Velmora/core/cells.h>
#include <Velmora/core/number_text.h>

#include <gtest/gtest.h>

using namespace velmora::core;

namespace {

struct FormatCase {
    // Becomes part of the GoogleTest test name, so it must be unique in its table and hold only
    // letters, digits or underscores.
    const char* name;
    const char* text;
    const char* tmpl;
    const char* expected;
};

class Formatter : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formatter, PlacesTheText) {
    const auto& c = GetParam();
    EXPECT_EQ(formatCell(c.text, c.tmpl), c.expected);
}

// Each @ is one character position, filled from the right unless the template starts with !, so
// abc in six positions gets three blanks in front. A backslash makes the next character literal.
// With two sections split by a semicolon, a negative number takes the second: -1 gives "   1",
// while 0 and also 1 give "   0". The second section shows the number without its sign, so -12 in
// (@@@@) becomes (  12).
INSTANTIATE_TEST_SUITE_P(
    Templates, Formatter,
    ::testing::Values(
        FormatCase{"RightAligned", "abc", "@@@@@@", "   abc"},
        FormatCase{"LeftAligned", "abc", "!@@@@@@", "abc   "},
        FormatCase{"ExactFit", "abcd", "@@@@", "abcd"},
        FormatCase{"LongerTextShownWhole", "abcdefg", "@@@@", "abcdefg"},
        FormatCase{"LongerTextShownWholeLeft", "abcdefg", "!@@@@", "abcdefg"},
        // positions count characters: 张三 takes two of the six
        FormatCase{"PositionsCountCharacters", "张三", "@@@@@@", "    张三"},
        FormatCase{"LeftAlignedChinese", "张三", "!@@@@@@@@", "张三      "},
        FormatCase{"SingleBlankInRun", " ", "@@@@", "    "},
        FormatCase{"EmptyTemplateShowsText", "abc", "", "abc"},
        FormatCase{"BooleanFalse", "0", R"(\ \ \ \0;\ \ \ \1)", "   0"},
        FormatCase{"BooleanTrue", "-1", R"(\ \ \ \0;\ \ \ \1)", "   1"},
        FormatCase{"BooleanTrueWord", "True", R"(\ \ \ \0;\ \ \ \1)", "   1"},
        FormatCase{"BooleanFalseWord", "false", R"(\ \ \ \0;\ \ \ \1)", "   0"},
        FormatCase{"BooleanPositiveTakesFirstSection", "1", R"(\ \ \ \0;\ \ \ \1)", "   0"},
        FormatCase{"BooleanWide", "-1", R"(\ \ \ \ \ \0;\ \ \ \ \ \1)", "     1"},
        // a null's single blank in a boolean cell gives blanks rather than a false
        FormatCase{"BooleanNotANumber", " ", R"(\ \ \ \0;\ \ \ \1)", "    "},
        FormatCase{"Literals", "ab", R"(\(@@@@\))", "(  ab)"},
        FormatCase{"TrailingBackslashIgnored", "x", "@@\\", " x"},
        FormatCase{"SecondSectionWithoutSign", "-12", "@@@@;(@@@@)", "(  12)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The direct functions must give the same bytes as the template, so callers can use either one.
// The texts mix one-byte and three-byte characters, and the sizes fall below, at and above their
// lengths.
TEST(Formatter, FastPathsAgreeWithTheTemplateForm) {
    for (const char* text : {"", "a", "abc", "张三丰", "a张b三"}) {
        for (std::size_t n : {0u, 1u, 3u, 8u}) {
            std::string right, left;
            appendRightAligned(right, text, n);
            appendLeftAligned(left, text, n);
            // an empty template is no run at all: the text as it is, as the run of zero gives it
            EXPECT_EQ(right, formatCell(text, std::string(n, '@')));
            // With n 0 the left template would be a lone !, so only the right-aligned form is
            // compared there.
            if (n > 0) {
                EXPECT_EQ(left, formatCell(text, "!" + std::string(n, '@')));
            }
        }
    }
}

struct FitCase {
    const char* name;
    const char* text;
    std::size_t width;
    const char* expected;
};

class Fitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fitting, CutsAndRightAligns) {
    const auto& c = GetParam();
    const std::string cell = fitCell(c.text, c.width);
    EXPECT_EQ(cell, c.expected);
    // The width must match exactly even when a wide character doesn't fit. In
    // WideCharacterStickingOut the text takes 1 + 8 × 2 = 17 cells; dropping the last character
    // leaves 15, and one blank in front brings it back to 16.
    EXPECT_EQ(cellWidth(cell), c.width);
}

// The text ends at the first tab or line break, before any padding, so a break in first place
// leaves only blanks. Widths count cells, not characters: nine Chinese characters in 16 cells keep
// eight, and one in a single cell leaves a blank.
INSTANTIATE_TEST_SUITE_P(
    Texts, Fitting,
    ::testing::Values(
        FitCase{"ShortTextRightAligned", "abc", 16, "             abc"},
        FitCase{"CutAtCarriageReturn", "abc\r\ndef", 16, "             abc"},
        FitCase{"CutAtLineFeed", "ab\ncd", 6, "    ab"},
        FitCase{"CutAtTab", "x\ty", 4, "   x"},
        FitCase{"BreakFirstGivesBlanks", "\nabc", 4, "    "},
        FitCase{"NineChineseKeepEight", "一二三四五六七八九", 16, "一二三四五六七八"},
        FitCase{"WideCharacterStickingOut", "a一二三四五六七八", 16, " a一二三四五六七"},
        FitCase{"CutAtWidth", "abcdefghijklmnopqrst", 16, "abcdefghijklmnop"},
        FitCase{"EmptyText", "", 4, "    "},
        FitCase{"WidthZeroEmptyCell", "abc", 0, ""},
        FitCase{"WidthZeroWide", "张", 0, ""},
        FitCase{"WidthOneWide", "张", 1, " "},
        FitCase{"ExactWide", "张三", 4, "张三"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    const char* text;
    double value;
};

class LeadingNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumber, ReadsTheNumberAtTheStart) {
    EXPECT_DOUBLE_EQ(leadingNumber(GetParam().text), GetParam().value);
}

// Reading stops where the number can no longer continue, and gives 0 if none was found. In 7e the
// letter is dropped because no exponent digits follow; 1999-03-09 stops at the first hyphen.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumber,
    ::testing::Values(NumberCase{"Integer", "42", 42}, NumberCase{"Negative", "-5.67891", -5.67891},
                      NumberCase{"Plus", "+3", 3}, NumberCase{"Exponent", "1.5E3", 1500},
                      NumberCase{"NegativeExponent", "25e-1", 2.5}, NumberCase{"TrailingIgnored", "12abc", 12},
                      NumberCase{"DanglingExponent", "7e", 7}, NumberCase{"SecondPointIgnored", "1.2.3", 1.2},
                      NumberCase{"LeadingPoint", ".5", 0.5}, NumberCase{"NoNumber", "abc", 0},
                      NumberCase{"SignOnly", "-", 0}, NumberCase{"Empty", "", 0},
                      NumberCase{"DateReadsYear", "1999-03-09", 1999}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberText, GeneralTextHasFifteenSignificantDigits) {
    EXPECT_EQ(generalText(-5.67891), "-5.67891");
    EXPECT_EQ(generalText(0), "0");
    EXPECT_EQ(generalText(1e20), "1E+20");
    EXPECT_EQ(generalText(0.00001), "1E-05");
    EXPECT_EQ(generalText(123456789012345.0), "123456789012345");
    // Sixteen digits before the point are one too many for plain notation, so the value is rounded
    // to fifteen and gets an exponent.
    EXPECT_EQ(generalText(1234567890123456.0), "1.23456789012346E+15");
    // The binary sum is slightly above 0.3; the excess lies beyond the fifteenth digit and
    // disappears.
    EXPECT_EQ(generalText(0.1 + 0.2), "0.3");
    EXPECT_EQ(generalText(-1234567.5), "-1234567.5");
}

TEST(NumberText, FixedPointRoundsToFourDecimals) {
    EXPECT_EQ(fixedPointText(5.67891), "5.6789");
    EXPECT_EQ(fixedPointText(5.67895), "5.679");  // 56789.5 is not exact in binary; above the half
    // Scaled by 10000 this is 0.4, which rounds to 0; trailing zeros and a bare point are not
    // written.
    EXPECT_EQ(fixedPointText(0.00004), "0");
    EXPECT_EQ(fixedPointText(12.5), "12.5");
    EXPECT_EQ(fixedPointText(100), "100");
    EXPECT_EQ(fixedPointText(922337203685477.0), "922337203685477");
    // The value times 10000 has to fit a signed 64-bit integer, whose maximum is
    // 9223372036854775807. This one gives 9223372036854775000 and passes; 922337203685478 gives
    // 9223372036854780000 and has no result.
    EXPECT_EQ(fixedPointText(922337203685477.5), "922337203685477.5");
    EXPECT_EQ(fixedPointText(922337203685478.0), std::nullopt);
    EXPECT_EQ(fixedPointText(1e15), std::nullopt);
    EXPECT_EQ(fixedPointText(1e300), std::nullopt);
}

// Unlike leadingNumber, which reads 12 from 12abc, this refuses a text with anything left over.
// Surrounding blanks are ignored, but blanks alone are no number, and that differs from 0.
TEST(NumberText, TextAsNumberTakesWholeTextsOnly) {
    EXPECT_EQ(textAsNumber("-1"), -1.0);
    EXPECT_EQ(textAsNumber(" 0 "), 0.0);
    EXPECT_EQ(textAsNumber("TRUE"), -1.0);
    EXPECT_EQ(textAsNumber("1x"), std::nullopt);
    EXPECT_EQ(textAsNumber(" "), std::nullopt);
}

}  // namespace
