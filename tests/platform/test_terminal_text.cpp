// The controls a terminal obeys, escaped in messages and blanked in table text; everything else
// (Chinese, box drawing, an ordinary backslash) passes unchanged.
#include <Velmora/platform/terminal_text.h>

#include <gtest/gtest.h>

#include <string>

namespace velmora::platform {
namespace {

// One row feeds both functions, so the escaped and the blanked form are checked against the same
// input. The expected values are UTF-8 bytes and are compared byte for byte.
struct TextCase {
    const char* name;
    const char* text;     // UTF-8
    const char* escaped;  // escapeControls
    const char* blanked;  // blankControls
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TerminalText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TerminalText, IsEscapedInMessagesAndBlankedInTables) {
    const TextCase& c = GetParam();
    EXPECT_EQ(escapeControls(QString::fromUtf8(c.text)).toStdString(), c.escaped);
    // blankControls edits its argument in place, so it gets a copy. It gives one space per
    // character, not per byte: the two bytes C2 9B before "2J" become a single space.
    std::string line = c.text;
    blankControls(line);
    EXPECT_EQ(line, c.blanked);
    // a blanked text holds nothing more to escape
    EXPECT_EQ(escapeControls(QString::fromStdString(line)).toStdString(), line);
}

// Some literals are split because a \x escape takes every hex digit after it: "\x07" "bell"
// written in one piece would read as \x07be.
const TextCase kTexts[] = {
    {"Plain", "销售 ┃ a\\b", "销售 ┃ a\\b", "销售 ┃ a\\b"},
    {"EscapeSequences", "a\x1b[31mRED\x07" "bell\rcr\x1b]0;pwned\x07", "a\\e[31mRED\\x07bell\\rcr\\e]0;pwned\\x07",
     "a [31mRED bell cr ]0;pwned "},
    {"LineBreaksAndTab", "1\n2\t3\r\n", "1\\n2\\t3\\r\\n", "1 2 3  "},
    {"Del", "x\x7fy", "x\\x7fy", "x y"},
    {"C1Csi", "\xc2\x9b" "2J", "\\u009b2J", " 2J"},
    {"C1Range", "\xc2\x80\xc2\x85\xc2\x9f\xc2\xa0", "\\u0080\\u0085\\u009f\xc2\xa0", "   \xc2\xa0"},  // U+00A0 is no control
    {"BidiOverrides", "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae" "fdp.exe",
     "\\u202a\\u202b\\u202c\\u202d\\u202efdp.exe", "     fdp.exe"},
    {"BidiIsolates", "\xe2\x81\xa6" "a\xe2\x81\xa7" "b\xe2\x81\xa8" "c\xe2\x81\xa9", "\\u2066a\\u2067b\\u2068c\\u2069", " a b c "},
    {"MarksAndSeparators", "\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c\xe2\x80\xa8\xe2\x80\xa9", "\\u200e\\u200f\\u061c\\u2028\\u2029",
     "     "},
    {"NeighboursAreKept", "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\x94",
     "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\x94", "\xe2\x80\x8d\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\x94"},
};

INSTANTIATE_TEST_SUITE_P(Platform, TerminalText, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OneLineMessage, JoinsItsOwnLinesAndEscapesTheRest) {
    // Four leading and two trailing spaces go, and the two line breaks in the middle become one
    // space.
    EXPECT_EQ(oneLineMessage(QString::fromUtf8("    此种字体、此种字号打印出的\n\n表格线不齐，请换一种设置。  ")).toStdString(),
              "此种字体、此种字号打印出的 表格线不齐，请换一种设置。");
    // A CR LF pair also counts as one break and leaves a single space.
    EXPECT_EQ(oneLineMessage(QStringLiteral("出现错误，请检查！\r\nNo space left on device")).toStdString(),
              "出现错误，请检查！ No space left on device");
    // ESC and BEL are not line breaks, so they stay visible as \e and \x07.
    EXPECT_EQ(oneLineMessage(QStringLiteral("column \"a\x1b]0;x\x07\" is not offered")).toStdString(),
              "column \"a\\e]0;x\\x07\" is not offered");
}

}  // namespace
}  // namespace velmora::platform
