/*
 * Checks how ODBC type codes are turned into the codes and reading methods the result set works
 * with. A driver's code goes through foldOdbcType first, and odbcReadFor then chooses from the
 * folded code whether a value is read as text, integer, floating, binary or bit. Each row of the
 * table runs as a test of its own, named by its label.
 */
#include <Velmora/platform/odbc_types.h>

#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

struct FoldCase {
    const char* label;
    std::int16_t driver;
    std::int16_t folded;
    OdbcRead read;
};

class OdbcTypeFolding : public ::testing::TestWithParam<FoldCase> {};

TEST_P(OdbcTypeFolding, FoldsOdbc3CodesAndPicksTheTextForm) {
    const auto& c = GetParam();
    EXPECT_EQ(foldOdbcType(c.driver), c.folded);
    // Takes the folded code, not the driver's: 91 becomes 9, and 9 is read as Text.
    EXPECT_EQ(odbcReadFor(foldOdbcType(c.driver)), c.read);
}

// Only the first six rows change their code: the three date and time codes of ODBC 3, and the wide
// character codes, which join their narrow forms, such as -9 to 12. Other codes pass through, and
// an unknown one such as 150 is read as text. Labels become test names, so they must be unique and
// hold only letters, digits and underscores.
const FoldCase kFolds[] = {
    {"TypeDate91", 91, 9, OdbcRead::Text},
    {"TypeTime92", 92, 10, OdbcRead::Text},
    {"TypeTimestamp93", 93, 11, OdbcRead::Text},
    {"WChar", -8, 1, OdbcRead::Text},
    {"WVarchar", -9, 12, OdbcRead::Text},
    {"WLongVarchar", -10, -1, OdbcRead::Text},
    {"Char", 1, 1, OdbcRead::Text},
    {"Numeric", 2, 2, OdbcRead::Text},
    {"Decimal", 3, 3, OdbcRead::Text},
    {"Integer", 4, 4, OdbcRead::Integer},
    {"SmallInt", 5, 5, OdbcRead::Integer},
    {"Float", 6, 6, OdbcRead::Floating},
    {"Real", 7, 7, OdbcRead::Floating},
    {"Double", 8, 8, OdbcRead::Floating},
    {"OldDate", 9, 9, OdbcRead::Text},
    {"Varchar", 12, 12, OdbcRead::Text},
    {"LongVarchar", -1, -1, OdbcRead::Text},
    {"Binary", -2, -2, OdbcRead::Binary},
    {"VarBinary", -3, -3, OdbcRead::Binary},
    {"LongVarBinary", -4, -4, OdbcRead::Binary},
    {"BigInt", -5, -5, OdbcRead::Integer},
    {"TinyInt", -6, -6, OdbcRead::Integer},
    {"Bit", -7, -7, OdbcRead::Bit},
    {"GuidStaysAsReported", -11, -11, OdbcRead::Text},
    {"UnknownStaysAsReported", 150, 150, OdbcRead::Text},
};

INSTANTIATE_TEST_SUITE_P(Codes, OdbcTypeFolding, ::testing::ValuesIn(kFolds),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
