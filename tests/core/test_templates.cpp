/*
 * Checks the templates that give a column its width, written as a run of @ signs or, for booleans,
 * as a two-section format. One parameterized test takes each row of a case table, asks the RDO or
 * the DAO function for the template of a type code and size, and compares the text. Separate tests
 * pin down the rounding rule for sizes and the boolean format at two widths.
 */
#include <Velmora/core/templates.h>

#include <gtest/gtest.h>

using namespace velmora::core;

namespace {

// One row of the type table. The same code means different things in the two tables: 1 is a sized
// type for RDO but the boolean for DAO, so type is only meaningful together with table. The name
// becomes part of the test name, so it must be unique and use only letters, digits or underscores.
struct TemplateCase {
    const char* name;
    TemplateTable table;
    std::int16_t type;
    std::int32_t size;
    std::string expected;
};

std::string at(std::size_t n) { return std::string(n, '@'); }
// Each section is three escaped blanks and an escaped digit, four cells in all.
const std::string kBoolean = R"(\ \ \ \0;\ \ \ \1)";

class Templates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(Templates, FollowTheTypeTable) {
    const auto& c = GetParam();
    const auto text = c.table == TemplateTable::Rdo ? rdoTemplate(c.type, c.size) : daoTemplate(c.type, c.size);
    EXPECT_EQ(text, c.expected);
}

constexpr auto R = TemplateTable::Rdo;
constexpr auto D = TemplateTable::Dao;

// Sizes are rounded first and capped afterwards: DAO text of 255 rounds to 256 and ends at 40,
// while 37 becomes 36. RDO type 12 and DAO type 18 show no such cap. Type codes outside the tables
// yield an empty template.
INSTANTIATE_TEST_SUITE_P(
    Types, Templates,
    ::testing::Values(
        TemplateCase{"RdoCharOddSizeRoundsToMultipleOfFour", R, 1, 5, at(4)},
        TemplateCase{"RdoCharSeven", R, 1, 7, at(8)},
        TemplateCase{"RdoCharOneIsEmpty", R, 1, 1, ""},
        TemplateCase{"RdoCharZeroIsEmpty", R, 1, 0, ""},
        TemplateCase{"RdoCharNegativeSizeIsEmpty", R, 1, -3, ""},
        TemplateCase{"RdoVarcharEven", R, 12, 10, at(10)},
        TemplateCase{"RdoVarcharHasNoCap", R, 12, 300, at(300)},
        TemplateCase{"RdoNumericElevenBySizeRule", R, 2, 11, at(12)},
        TemplateCase{"RdoNumericThirtyCapped", R, 2, 30, at(12)},
        TemplateCase{"RdoDecimalNine", R, 3, 9, at(8)},
        TemplateCase{"RdoInteger", R, 4, 0, at(10)},
        TemplateCase{"RdoSmallint", R, 5, 0, at(6)},
        TemplateCase{"RdoFloat", R, 6, 0, at(8)},
        TemplateCase{"RdoDouble", R, 8, 0, at(8)},
        TemplateCase{"RdoDate", R, 9, 0, at(10)},
        TemplateCase{"RdoTime", R, 10, 0, at(8)},
        TemplateCase{"RdoTimestamp", R, 11, 0, at(10)},
        TemplateCase{"RdoLongvarcharFifteen", R, -1, 15, at(16)},
        TemplateCase{"RdoLongvarchar2000", R, -1, 2000, at(16)},
        TemplateCase{"RdoLongvarcharEight", R, -1, 8, at(8)},
        TemplateCase{"RdoBinary", R, -2, 100, at(4)},
        TemplateCase{"RdoLongvarbinary", R, -4, 100, at(4)},
        TemplateCase{"RdoBigint", R, -5, 0, at(12)},
        TemplateCase{"RdoTinyint", R, -6, 0, at(4)},
        TemplateCase{"RdoBit", R, -7, 1, kBoolean},
        TemplateCase{"RdoUnknown", R, 99, 10, ""},
        TemplateCase{"DaoBoolean", D, 1, 0, kBoolean},
        TemplateCase{"DaoByte", D, 2, 0, at(4)},
        TemplateCase{"DaoInteger", D, 3, 0, at(6)},
        TemplateCase{"DaoCurrency", D, 5, 0, at(10)},
        TemplateCase{"DaoDate", D, 8, 0, at(10)},
        TemplateCase{"DaoBinary", D, 9, 0, at(4)},
        TemplateCase{"DaoText39", D, 10, 39, at(40)},
        TemplateCase{"DaoText37", D, 10, 37, at(36)},
        TemplateCase{"DaoText255", D, 10, 255, at(40)},
        TemplateCase{"DaoMemoWhateverSize", D, 12, 5, at(16)},
        TemplateCase{"DaoGuid", D, 15, 16, at(4)},
        TemplateCase{"DaoBigIntTen", D, 16, 0, at(10)},
        TemplateCase{"DaoVarBinary", D, 17, 0, at(4)},
        TemplateCase{"DaoCharNoCap", D, 18, 61, at(60)},
        TemplateCase{"DaoNumericEleven", D, 19, 11, at(12)},
        TemplateCase{"DaoDecimalThree", D, 20, 3, at(4)},
        TemplateCase{"DaoFloat", D, 21, 0, at(10)},
        TemplateCase{"DaoTime", D, 22, 0, at(8)},
        TemplateCase{"DaoTimeStamp", D, 23, 0, at(10)},
        TemplateCase{"DaoUnknown", D, 13, 10, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule is twice the half of size, with a half rounded to the even neighbour: 5 gives 2.5, then
// 2, then 4, while 7 gives 3.5, then 4, then 8. Size 1 therefore drops to 0.
TEST(SizeRule, HalvesGoToTheEvenNeighbour) {
    const std::pair<std::int32_t, std::int64_t> cases[] = {{1, 0}, {2, 2}, {3, 4}, {5, 4}, {7, 8},
                                                           {9, 8}, {11, 12}, {0, 0}, {-1, 0}};
    for (auto [size, n] : cases) EXPECT_EQ(sizeRule(size), n) << "size " << size;
    // Half of this is 1073741823.5, which rounds up, so the result is one more than a 32-bit
    // integer holds.
    EXPECT_EQ(sizeRule(2147483647), 2147483648LL);  // no overflow at the top of the range
}

// The digit takes the last cell, so width 6 has five blanks before it. Width 4 must equal the text
// that both type tables expect for their booleans.
TEST(BooleanTemplate, WiderFormHasWMinusOneBlanksPerSection) {
    EXPECT_EQ(booleanTemplate(6), R"(\ \ \ \ \ \0;\ \ \ \ \ \1)");
    EXPECT_EQ(booleanTemplate(4), kBoolean);
}

}  // namespace
