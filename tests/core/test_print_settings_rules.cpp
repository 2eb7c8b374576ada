// The settings rules without the dialog: the order of the checks when several fields are wrong,
// what the fields' numbers mean, and the keys the fields take.
#include <Velmora/core/print_settings_rules.h>

#include <gtest/gtest.h>

namespace velmora::printing {
namespace {

// One input to checkSettings with its expected outcome. Accepted cases use the four integers and
// ignore focus; refused cases use message and focus and ignore the integers, which are then just
// filled with 0.
struct CheckCase {
    const char* name;
    const char* from;
    const char* to;
    const char* copies;
    int rangeMode, pauseMode, pages;
    const char* message;  // empty: accepted
    core::SettingsField focus;
    int intFrom, intTo, prnMode, intCopies;
};

class CheckOrder : public ::testing::TestWithParam<CheckCase> {};

// An empty message and acceptance must go together, so both are derived from the same field. The
// numbers are read only after acceptance.
TEST_P(CheckOrder, FirstFaultWins) {
    const auto& c = GetParam();
    const auto v = core::checkSettings({c.from, c.to, c.copies, c.rangeMode, c.pauseMode}, std::int16_t(c.pages));
    EXPECT_EQ(v.message.toStdString(), c.message);
    EXPECT_EQ(v.accepted, std::string(c.message).empty());
    if (v.accepted) {
        EXPECT_EQ(v.intFromPage, c.intFrom);
        EXPECT_EQ(v.intToPage, c.intTo);
        EXPECT_EQ(v.intPrnMode, c.prnMode);
        EXPECT_EQ(v.intCopies, c.intCopies);
    } else {
        EXPECT_EQ(v.focus, c.focus);
    }
}

// The first three cases hold several faults at once, so the message shows which check came first:
// From, To, their order, then Copies. The From message has a full-width １ and the To message a
// plain 1, and the comparison is exact. An accepted "all pages" choice replaces the typed 2 to 3
// by 1 to 5. Pause mode 1 survives only when the range has more than one page. 4294967297 is 2^32
// + 1 and would become 1 if cut to 32 bits. With 0 pages, even page 1 is out of range.
const CheckCase kChecks[] = {
    {"FromBeforeTo", "0", "9", "99999", 1, 0, 5, "页号必须在１和5之间，请重新输入。", core::SettingsField::From, 0, 0, 0, 0},
    {"ToBeforeOrder", "3", "9", "", 1, 0, 5, "页号必须在1和5之间，请重新输入。", core::SettingsField::To, 0, 0, 0, 0},
    {"OrderBeforeCopies", "3", "2", "", 1, 0, 5, "终止页号必须大于起始页号！请重新输入。", core::SettingsField::To, 0, 0, 0, 0},
    {"CopiesLast", "3", "3", "", 1, 0, 5, "请输入打印份数。", core::SettingsField::Copies, 0, 0, 0, 0},
    // The checks run with "全部" too: the disabled fields' last text still counts.
    {"AllPagesStillChecksFields", "9", "9", "1", 0, 0, 5, "页号必须在１和5之间，请重新输入。", core::SettingsField::From, 0, 0, 0, 0},
    {"AllPagesWritesWholeRange", "2", "3", "4", 0, 1, 5, "", core::SettingsField::From, 1, 5, 1, 4},
    {"OnePageRangeNeverPauses", "4", "4", "1", 1, 1, 5, "", core::SettingsField::From, 4, 4, 0, 1},
    {"AllOfOnePageNeverPauses", "1", "1", "1", 0, 1, 1, "", core::SettingsField::From, 1, 1, 0, 1},
    {"LeadingZeros", "002", "0005", "007", 1, 0, 5, "", core::SettingsField::From, 2, 5, 0, 7},
    {"CopiesAtTheLimit", "1", "1", "32767", 0, 0, 1, "", core::SettingsField::From, 1, 1, 0, 32767},
    {"CopiesOverflow", "1", "1", "4294967297", 0, 0, 1, "打印份数必须在0和32767之间，请重新输入。", core::SettingsField::Copies,
     0, 0, 0, 0},
    {"NoPages", "1", "1", "1", 0, 0, 0, "页号必须在１和0之间，请重新输入。", core::SettingsField::From, 0, 0, 0, 0},
};
INSTANTIATE_TEST_SUITE_P(PrintSettings, CheckOrder, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

// The first input is refused because 2 is after 1, so the setup flag stays false. The second
// covers pages 2 to 4, more than one page, which is why its pause mode 1 reaches intPrnMode.
TEST(PrintSettingsRules, ApplyWritesOnlyAcceptedInput) {
    core::打印专用 s;
    s.intCopies = 1;
    core::applySettings(s, core::checkSettings({"2", "1", "1", 1, 0}, 5));
    EXPECT_EQ(s.intSetupOK, core::kFalse);
    EXPECT_EQ(s.intCopies, 1);
    core::applySettings(s, core::checkSettings({"2", "4", "3", 1, 1}, 5));
    EXPECT_EQ(s.intSetupOK, core::kTrue);
    EXPECT_EQ(s.intFromPage, 2);
    EXPECT_EQ(s.intToPage, 4);
    EXPECT_EQ(s.intPrnMode, 1);
    EXPECT_EQ(s.intCopies, 3);
}

// '/' and ':' are the characters directly before '0' and after '9', so they pin both ends of the
// digit range. Backspace (8) has to pass or typed text could not be corrected, and Enter (13)
// moves on like Tab.
TEST(PrintSettingsRules, Keys) {
    EXPECT_EQ(core::filterKey(8), core::KeyAction::Pass);
    EXPECT_EQ(core::filterKey('0'), core::KeyAction::Pass);
    EXPECT_EQ(core::filterKey('9'), core::KeyAction::Pass);
    EXPECT_EQ(core::filterKey(13), core::KeyAction::Tab);
    EXPECT_EQ(core::filterKey('/'), core::KeyAction::Refuse);
    EXPECT_EQ(core::filterKey(':'), core::KeyAction::Refuse);
    EXPECT_EQ(core::filterKey(0x4E00), core::KeyAction::Refuse);
    EXPECT_EQ(core::digitsOnly(QStringLiteral("第1２页3")).toStdString(), "13");  // full-width digits are not digits here
}

// The To field is raised to From when it is smaller or empty, and otherwise stays. The comparison
// is numeric: as text "10" would sort before "9" and be overwritten. An empty From changes
// nothing.
TEST(PrintSettingsRules, LeavingTheFromField) {
    EXPECT_EQ(core::toPageAfterLeavingFrom("9", "10").toStdString(), "10");
    EXPECT_EQ(core::toPageAfterLeavingFrom("9", "5").toStdString(), "9");
    EXPECT_EQ(core::toPageAfterLeavingFrom("9", "").toStdString(), "9");
    EXPECT_EQ(core::toPageAfterLeavingFrom("", "5").toStdString(), "5");
    EXPECT_EQ(core::toPageAfterLeavingFrom("9", "9").toStdString(), "9");
}

// Both first calls use one page and differ in the flag alone. With kTrue the page has nothing to
// pause between, so the pause mode is 0; with kFalse it starts at 1, option1_1 is enabled and
// frame2 is disabled.
TEST(PrintSettingsRules, LoadState) {
    const auto one = core::formLoadState(1, core::kTrue);
    EXPECT_EQ(one.option1Caption.toStdString(), "全部1页");
    EXPECT_FALSE(one.option1_1Enabled);
    EXPECT_FALSE(one.option2_1Enabled);
    EXPECT_EQ(one.intPauseMode, 0);
    const auto sheets = core::formLoadState(1, core::kFalse);
    EXPECT_TRUE(sheets.option1_1Enabled);
    EXPECT_FALSE(sheets.frame2Enabled);
    EXPECT_EQ(sheets.intPauseMode, 1);
    EXPECT_EQ(core::formLoadState(123, core::kTrue).option1Caption.toStdString(), "全部123页");
}

}  // namespace
}  // namespace velmora::printing
