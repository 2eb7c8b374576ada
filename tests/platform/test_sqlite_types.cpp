/*
 * Checks how SQLite column types map to DAO type codes and sizes. The first table feeds declared
 * type texts to daoTypeForDeclared and expects one code and size for each, while the second lists
 * texts for which it must return an empty optional. A third table covers daoTypeForStorageClass,
 * which has only a storage class number to go by and still gives a type in each listed case. A
 * last test covers a declared size too large for 32 bits.
 */
#include <Velmora/platform/sqlite_types.h>

#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

// The label becomes part of the test's name, where gtest takes only letters, digits and
// underscores and wants no duplicates. The real text, which may hold blanks and parentheses,
// therefore has its own field.
struct DeclaredCase {
    const char* label;
    const char* declared;
    std::int16_t code;
    std::int32_t size;
};

class DeclaredType : public ::testing::TestWithParam<DeclaredCase> {};

// The ASSERT has to come first: the lines after it dereference the optional, which is undefined
// when it is empty.
TEST_P(DeclaredType, MapsToDaoCodeAndSize) {
    const auto& c = GetParam();
    const auto type = daoTypeForDeclared(c.declared);
    ASSERT_TRUE(type.has_value()) << c.declared;
    EXPECT_EQ(type->code, c.code) << c.declared;
    EXPECT_EQ(type->size, c.size) << c.declared;
}

// Case and extra blanks do not matter. A number in parentheses becomes the size for text, binary
// and decimal types, so NUMERIC(10,2) gives 10 and the scale is dropped, but FLOAT(24) stays at 8.
// A size can also change the code: TEXT is 12 with size 0, TEXT(30) is 10 with size 30.
const DeclaredCase kDeclared[] = {
    {"BOOLEAN", "BOOLEAN", 1, 1},
    {"BoolLowerCase", "bool", 1, 1},
    {"BIT", "BIT", 1, 1},
    {"LOGICAL", "Logical", 1, 1},
    {"YESNO", "YESNO", 1, 1},
    {"TINYINT", "TINYINT", 2, 1},
    {"BYTE", "byte", 2, 1},
    {"SMALLINT", "SMALLINT", 3, 2},
    {"INT2", "INT2", 3, 2},
    {"SHORT", "SHORT", 3, 2},
    {"INTEGER", "INTEGER", 4, 4},
    {"INT", "int", 4, 4},
    {"INT4", "INT4", 4, 4},
    {"MEDIUMINT", "MEDIUMINT", 4, 4},
    {"LONG", "LONG", 4, 4},
    {"MONEY", "MONEY", 5, 8},
    {"CURRENCY", "Currency", 5, 8},
    {"REAL", "REAL", 6, 4},
    {"FLOAT4", "FLOAT4", 6, 4},
    {"SINGLE", "SINGLE", 6, 4},
    {"DOUBLE", "DOUBLE", 7, 8},
    {"DoublePrecision", "DOUBLE PRECISION", 7, 8},
    {"DoublePrecisionExtraBlanks", "  double   precision ", 7, 8},
    {"FLOAT8", "FLOAT8", 7, 8},
    {"DATE", "DATE", 8, 8},
    {"DATETIME", "DATETIME", 8, 8},
    {"BinaryWithSize", "BINARY(16)", 9, 16},
    {"VarcharWithSize", "VARCHAR(40)", 10, 40},
    {"VarcharWithoutSize", "VARCHAR", 10, 255},
    {"VarcharBlankBeforeParen", "varchar (12)", 10, 12},
    {"NVARCHAR", "NVARCHAR(100)", 10, 100},
    {"VaryingCharacter", "VARYING CHARACTER(255)", 10, 255},
    {"NationalVarchar", "NATIONAL VARCHAR(8)", 10, 8},
    {"TextWithSize", "TEXT(30)", 10, 30},
    {"BLOB", "BLOB", 11, 0},
    {"LONGBLOB", "LONGBLOB", 11, 0},
    {"IMAGE", "IMAGE", 11, 0},
    {"LONGBINARY", "LONGBINARY", 11, 0},
    {"TextWithoutSize", "TEXT", 12, 0},
    {"CLOB", "CLOB", 12, 0},
    {"MEMO", "memo", 12, 0},
    {"LONGTEXT", "LONGTEXT", 12, 0},
    {"NTEXT", "NTEXT", 12, 0},
    {"GUID", "GUID", 15, 16},
    {"UUID", "uuid", 15, 16},
    {"UNIQUEIDENTIFIER", "UNIQUEIDENTIFIER", 15, 16},
    {"BIGINT", "BIGINT", 16, 8},
    {"INT8", "INT8", 16, 8},
    {"VarbinaryWithSize", "VARBINARY(200)", 17, 200},
    {"CharWithSize", "CHAR(6)", 18, 6},
    {"CharWithoutSize", "CHAR", 18, 1},
    {"NCHAR", "NCHAR(55)", 18, 55},
    {"CHARACTER", "CHARACTER(20)", 18, 20},
    {"NationalCharacter", "NATIONAL CHARACTER(4)", 18, 4},
    {"NumericPrecisionScale", "NUMERIC(10,2)", 19, 10},
    {"NumericBlanksInParens", "numeric( 12 , 3 )", 19, 12},
    {"NumericWithoutPrecision", "NUMERIC", 19, 18},
    {"DecimalPrecisionScale", "DECIMAL(10,2)", 20, 10},
    {"DecimalWithoutPrecision", "DECIMAL", 20, 18},
    {"DEC", "DEC(8)", 20, 8},
    {"FLOAT", "FLOAT", 21, 8},
    {"FloatWithPrecisionStaysEight", "FLOAT(24)", 21, 8},
    {"TIME", "TIME", 22, 8},
    {"TIMESTAMP", "timestamp", 23, 8},
};

INSTANTIATE_TEST_SUITE_P(Table, DeclaredType, ::testing::ValuesIn(kDeclared),
                         [](const auto& info) { return std::string(info.param.label); });

class UnknownDeclaredType : public ::testing::TestWithParam<const char*> {};

TEST_P(UnknownDeclaredType, IsLeftToTheStorageClass) {
    EXPECT_FALSE(daoTypeForDeclared(GetParam()).has_value()) << GetParam();
}

// The whole name has to match: INTEGERS is not taken for INTEGER, nor VAR CHAR(10) for
// VARCHAR(10). A size without a name gives nothing either.
INSTANTIATE_TEST_SUITE_P(Names, UnknownDeclaredType,
                         ::testing::Values("", "STRING", "UNSIGNED BIG INT", "INTEGERS", "VAR CHAR(10)",
                                           "TIMESTAMP WITH TIME ZONE", "(10)", "文本"));

struct StorageCase {
    const char* label;
    int storageClass;
    std::int16_t code;
    std::int32_t size;
};

class StorageClassFallback : public ::testing::TestWithParam<StorageCase> {};

TEST_P(StorageClassFallback, GivesTypeOfFirstRow) {
    const auto& c = GetParam();
    EXPECT_EQ(daoTypeForStorageClass(c.storageClass), (DaoType{c.code, c.size}));
}

// The numbers 1 to 5 are SQLite's own storage class codes, and 0 stands for a table without rows.
// Null and no rows tell nothing about the column, so both get the same 255-character text type as
// Text.
INSTANTIATE_TEST_SUITE_P(Table, StorageClassFallback,
                         ::testing::Values(StorageCase{"Integer", 1, 4, 4}, StorageCase{"Real", 2, 7, 8},
                                           StorageCase{"Text", 3, 10, 255}, StorageCase{"Blob", 4, 11, 0},
                                           StorageCase{"Null", 5, 10, 255}, StorageCase{"NoRows", 0, 10, 255}),
                         [](const auto& info) { return std::string(info.param.label); });

// 99999999999 does not fit in 32 bits, so the size stops at 2147483647 instead of wrapping round.
TEST(DeclaredTypeSize, HugeNumberSaturates) {
    EXPECT_EQ(daoTypeForDeclared("VARCHAR(99999999999)")->size, INT32_MAX);
}

}  // namespace
