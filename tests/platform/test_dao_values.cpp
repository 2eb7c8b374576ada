/*
 * Pins down the text that DaoRecordset gives for a SQLite value, which depends on the column's
 * declared type as well as on how the value is stored. A table of cases drives one parameterized
 * test: each case builds a one-cell database with SqliteFixture, reads it back and compares
 * nullness first, then text. Separate tests cover what a single cell cannot show: several cells of
 * a row held together, nulls that alternate with values from row to row, and real numbers under a
 * locale with a decimal comma.
 */
#include <Velmora/platform/dao_recordset.h>

#include "support/sqlite_fixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <optional>

using namespace velmora::platform;
using velmora::testing::readAllRows;
using velmora::testing::Row;
using velmora::testing::SqliteFixture;

namespace {

// declared and literal go into the SQL unquoted, so a text value carries its own single quotes and
// an expression such as zeroblob(1234567) works too. An empty declared gives a column without a
// type.
struct ValueCase {
    const char* label;
    const char* declared;             // column type in CREATE TABLE
    const char* literal;              // SQL expression inserted
    std::optional<std::string> text;  // expected text form, nullopt for null
};

class DaoValueText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DaoValueText, ReadsAsExpected) {
    const auto& c = GetParam();
    SqliteFixture db(std::string("CREATE TABLE t(v ") + c.declared + "); INSERT INTO t VALUES(" + c.literal + ");");
    DaoRecordset rs(db.path(), "SELECT v FROM t");
    const CellValue v = rs.Fields().Item(0).Value();
    // A case with the wrong nullness stops here, before any text is compared; for a null, only the
    // flag is checked.
    ASSERT_EQ(v.isNull, !c.text.has_value());
    if (c.text) {
        EXPECT_EQ(std::string(v.text), *c.text);
    }
}

// U+FFFD in UTF-8. It must stay above kValues, whose entries build strings from it: globals of one
// file are initialized in order of definition.
const std::string kReplacement = "\xEF\xBF\xBD";

// SQLite applies the declared type's affinity before storing, so '12.50' in a DECIMAL column
// becomes the number 12.5. Reals keep at most 15 significant digits: 123456789012345678.0 is
// rounded up after its fifteenth digit to 1.23456789012346E+17. Broken UTF-8 gives one replacement
// for a sequence that is merely cut short (E4 B8), but one per byte for the overlong C0 AF and the
// surrogate ED A0 80. A true boolean reads -1, so 2, 0.5 and 't' all give -1, while an unknown
// word gives 0.
const ValueCase kValues[] = {
    {"NullInteger", "INTEGER", "NULL", std::nullopt},
    {"NullText", "TEXT", "NULL", std::nullopt},
    {"NullBoolean", "BOOLEAN", "NULL", std::nullopt},
    {"IntegerDecimal", "INTEGER", "42", "42"},
    {"IntegerNegative", "INTEGER", "-7", "-7"},
    {"BigIntMaximum", "BIGINT", "9223372036854775807", "9223372036854775807"},
    {"BigIntMinimum", "BIGINT", "-9223372036854775807 - 1", "-9223372036854775808"},
    {"RealShortest", "DOUBLE", "0.1", "0.1"},
    {"RealFifteenDigits", "DOUBLE", "1.0 / 3", "0.333333333333333"},
    {"RealWholeNumberHasNoPoint", "REAL", "3", "3"},
    {"RealExponentUpperCase", "DOUBLE", "1e20", "1E+20"},
    {"RealSmallExponent", "FLOAT", "0.0000001", "1E-07"},
    {"RealRoundedToFifteen", "DOUBLE", "123456789012345678.0", "1.23456789012346E+17"},
    {"RealNegative", "REAL", "-2.5", "-2.5"},
    {"MoneyNumericAffinity", "MONEY", "12.50", "12.5"},
    {"DecimalTextBecomesNumber", "DECIMAL(10,2)", "'12.50'", "12.5"},
    {"TextAsStored", "VARCHAR(20)", "' 铅笔 abc '", " 铅笔 abc "},
    {"TextEmpty", "TEXT", "''", ""},
    {"TextWithLineBreak", "TEXT", "'一行' || char(10) || '二行'", "一行\n二行"},
    {"DateAsStored", "DATE", "'2024-01-05'", "2024-01-05"},
    {"InvalidUtf8Replaced", "TEXT", "CAST(x'41FF42' AS TEXT)", "A" + kReplacement + "B"},
    {"TruncatedSequenceReplacedOnce", "TEXT", "CAST(x'41E4B8' AS TEXT)", "A" + kReplacement},
    {"OverlongReplaced", "TEXT", "CAST(x'C0AF' AS TEXT)", kReplacement + kReplacement},
    {"SurrogateReplaced", "TEXT", "CAST(x'EDA080' AS TEXT)", kReplacement + kReplacement + kReplacement},
    {"NulByteReplaced", "TEXT", "CAST(x'41004200' AS TEXT)", "A" + kReplacement + "B" + kReplacement},
    {"BlobInTextColumnAsHex", "TEXT", "x'00ABff10'", "00ABFF10"},
    {"BlobInIntegerColumnAsHex", "INTEGER", "x'7F'", "7F"},
    // a binary column gives every value as its size in bytes, whatever its storage
    {"BlobInBinaryColumnAsItsSize", "BLOB", "x'CAFE'", "(二进制 2 字节)"},
    {"LargeBlobSizeWithSeparators", "LONGBLOB", "zeroblob(1234567)", "(二进制 1,234,567 字节)"},
    {"EmptyBlobInBinaryColumn", "VARBINARY(8)", "x''", "(二进制 0 字节)"},
    {"TextInBinaryColumnAsItsBytes", "BINARY(16)", "'铅笔'", "(二进制 6 字节)"},
    {"BlobInExpressionColumnAsItsSize", "", "x'0102'", "(二进制 2 字节)"},
    {"EmptyBlob", "TEXT", "x''", ""},
    {"BooleanOne", "BOOLEAN", "1", "-1"},
    {"BooleanMinusOne", "BOOLEAN", "-1", "-1"},
    {"BooleanTwoIsTrue", "BOOL", "2", "-1"},
    {"BooleanZero", "BOOLEAN", "0", "0"},
    {"BooleanRealNonzero", "BIT", "0.5", "-1"},
    {"BooleanRealZero", "BIT", "0.0", "0"},
    {"BooleanTextTrue", "BOOLEAN", "'TRUE'", "-1"},
    {"BooleanTextT", "BOOLEAN", "'t'", "-1"},
    {"BooleanTextYes", "YESNO", "'Yes'", "-1"},
    {"BooleanTextY", "LOGICAL", "'Y'", "-1"},
    {"BooleanTextOne", "BOOLEAN", "CAST('1' AS BLOB)", "0"},  // a blob is never true
    {"BooleanTextMinusOneInTextColumn", "BOOLEAN", "' -1 '", "-1"},
    {"BooleanTextFalse", "BOOLEAN", "'false'", "0"},
    {"BooleanTextNo", "BOOLEAN", "'no'", "0"},
    {"BooleanTextOther", "BOOLEAN", "'是'", "0"},
};

// The labels become test name suffixes, so they must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, DaoValueText, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DaoValues, ViewsOfDifferentColumnsStayValidTogether) {
    SqliteFixture db("CREATE TABLE t(a INTEGER, b DOUBLE, c TEXT, d BLOB, e BOOLEAN, f TEXT);"
                     "INSERT INTO t VALUES(12, 0.25, '甲', x'01', 't', CAST(x'FF' AS TEXT));");
    DaoRecordset rs(db.path(), "SELECT * FROM t");
    std::vector<CellValue> views;
    for (int i = 0; i < rs.columnCount(); ++i) views.push_back(rs.value(i));
    // The texts are copied after the last value() call. If two columns shared one conversion
    // buffer, a later column would have overwritten an earlier view and the comparison would show
    // it.
    std::vector<std::string> texts;
    for (const auto& v : views) texts.emplace_back(v.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"12", "0.25", "甲", "(二进制 1 字节)", "-1", "\xEF\xBF\xBD"}));
}

TEST(DaoValues, NullsInEveryKindOfColumnAcrossRows) {
    // Column b goes null, 'x', null and column a goes 1, null, null, so a flag or text left over
    // from the previous row would show up.
    SqliteFixture db("CREATE TABLE t(a INTEGER, b VARCHAR(5), c BOOLEAN, d DATE);"
                     "INSERT INTO t VALUES(1, NULL, 1, NULL), (NULL, 'x', NULL, '2020-02-29'), (NULL, NULL, NULL, NULL);");
    DaoRecordset rs(db.path(), "SELECT * FROM t ORDER BY rowid");
    EXPECT_EQ(readAllRows(rs), (std::vector<Row>{{"1", std::nullopt, "-1", std::nullopt},
                                                 {std::nullopt, "x", std::nullopt, "2020-02-29"},
                                                 {std::nullopt, std::nullopt, std::nullopt, std::nullopt}}));
}

TEST(DaoValues, RealFormDoesNotFollowTheCLocale) {
    // A German locale (decimal comma) compiled into a private directory: printf would write "1,5".
    QTemporaryDir locales;
    ASSERT_TRUE(locales.isValid());
    QProcess localedef;
    // An output name with a slash makes localedef write a directory there instead of adding to the
    // system's locale archive.
    localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
    // The exit code is not looked at, since localedef can report warnings through it and still
    // write the locale; the created path decides.
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit ||
        !QFile::exists(locales.filePath("de_DE.UTF-8")))
        GTEST_SKIP() << "localedef could not compile de_DE.UTF-8: " << localedef.readAllStandardError().toStdString();
    // glibc searches LOCPATH for compiled locales, so it has to be set before the setlocale call
    // that asks for de_DE.
    const QByteArray oldLocpath = qgetenv("LOCPATH");
    qputenv("LOCPATH", locales.path().toLocal8Bit());
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string saved = setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.15G", 1.5);
    SqliteFixture db("CREATE TABLE t(v DOUBLE); INSERT INTO t VALUES(1.5), (-2.25E-10);");
    DaoRecordset rs(db.path(), "SELECT v FROM t");
    // Copied before MoveNext, as the view belongs to the current row.
    const std::string first(rs.value(0).text);
    rs.MoveNext();
    const std::string second(rs.value(0).text);
    // The process-wide locale and environment are put back before the comparisons, which work on
    // copies taken under the German locale.
    setlocale(LC_NUMERIC, saved.c_str());
    // A null array means the variable was unset, which differs from set but empty, so it is
    // removed rather than set to nothing.
    if (oldLocpath.isNull()) qunsetenv("LOCPATH");
    else qputenv("LOCPATH", oldLocpath);
    EXPECT_STREQ(printed, "1,5");  // the locale really has a decimal comma
    EXPECT_EQ(first, "1.5");
    EXPECT_EQ(second, "-2.25E-10");
}

}  // namespace
