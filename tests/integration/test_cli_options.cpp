// The command line of velmora-print: both spellings of a value, the named paper sizes, --help and
// --version, and every refused value named with its option. Valid cases print the layout, whose
// figures show that the value arrived; invalid ones end with status 2 before reading anything.
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

// Runs velmora-print as a child process with one command line per case and compares its exit
// status and output with what the case expects. A table of cases feeds a single parameterized
// test, which puts a common source in front of the case's own options unless the case opts out.
// The cases share one small database, created before the first of them and removed after the last.
// Two separate tests compare whole layouts between runs, because finding a fragment of the output
// cannot show that two spellings, or a default and its explicit value, mean the same.
struct CliCase {
    const char* name;
    QStringList options;  // after --sqlite DB --sql QUERY --date ...
    int exitCode;
    // Null skips the check, so a refused case leaves it null and is held to an empty stdout
    // instead.
    const char* stdoutHas;  // for valid cases
    const char* stderrHas;  // for refused ones
    // Last and defaulted, so a row names it only to run without the shared database, query and
    // date, as --help and NoSource do.
    bool withSource = true;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure;
// without it the parameter would be printed as raw bytes.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

class CliOptions : public ::testing::TestWithParam<CliCase> {
protected:
    // Runs once for the suite, not per case: the cases only query the table, so one copy serves
    // them and their order does not matter.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        execSqlite(dir->filePath("t.db"), "CREATE TABLE t(a INTEGER, b VARCHAR(10)); INSERT INTO t VALUES(1, '甲');");
    }
    // Deleting the QTemporaryDir also removes the database file from disk.
    static void TearDownTestSuite() { delete dir; }
    static QTemporaryDir* dir;
};
QTemporaryDir* CliOptions::dir = nullptr;

TEST_P(CliOptions, AcceptsOrNamesTheOptionAndValue) {
    const CliCase& c = GetParam();
    QStringList args;
    if (c.withSource) args << "--sqlite" << dir->filePath("t.db") << "--sql" << "SELECT * FROM t" << "--date" << "2024-03-09";
    // The case's options follow the common ones, so DateNotADate gives --date twice, 2024-03-09
    // and then 2024-02-30, and expects the later one to be refused.
    args << c.options;
    const PrintRun run = runVelmoraPrint(args);
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, c.exitCode) << run;
    if (c.stdoutHas) {
        EXPECT_THAT(run.out.toStdString(), HasSubstr(c.stdoutHas)) << run;
    }
    if (c.stderrHas) {
        EXPECT_THAT(run.err.toStdString(), HasSubstr(c.stderrHas)) << run;
    }
    // A refusal must leave stdout empty, so that a script reading it never takes part of a table
    // for a result.
    if (c.exitCode == 2) {
        EXPECT_TRUE(run.out.isEmpty()) << run;
    }
}

// Names become GoogleTest test names: keep them unique and made of letters and digits. The paper
// rows only show that a size is accepted; CliPaper below compares the resulting layouts.
const CliCase kCases[] = {
    // ---- accepted
    {"ValueAfterEqualsSign", {"--style=0", "--lines"}, 0, "┃", nullptr},
    {"ValueAsNextWord", {"--title", "月报", "--lines"}, 0, " 月报 ", nullptr},
    {"TitleAfterEqualsSign", {"--title=季报", "--lines"}, 0, " 季报 ", nullptr},
    {"PaperA4", {"--paper", "A4", "--layout"}, 0, "lonRows1=", nullptr},
    {"PaperLetterAnyCase", {"--paper=letter", "--layout"}, 0, "lonRows1=", nullptr},
    {"PaperLegal", {"--paper", "Legal", "--layout"}, 0, "lonRows1=", nullptr},
    {"PaperA3", {"--paper", "A3", "--layout"}, 0, "lonRows1=", nullptr},
    {"PaperB5", {"--paper", "B5", "--layout"}, 0, "lonRows1=", nullptr},
    {"PaperInMillimetres", {"--paper", "210x297mm", "--layout"}, 0, "lonRows1=", nullptr},
    {"PaperInTwips", {"--paper", "11906x16838", "--layout"}, 0, "lonRows1=", nullptr},
    {"BusyTimeoutInSeconds", {"--busy-timeout", "0.5", "--lines"}, 0, "┃", nullptr},
    {"Help", {"--help"}, 0, "Exit status: 0 printed", nullptr, false},
    {"HelpListsEveryOption", {"-h"}, 0, "--busy-timeout <SECONDS>", nullptr, false},
    {"Version", {"--version"}, 0, "velmora-print ", nullptr, false},
    // ---- refused, naming the option and the value
    {"UnknownOption", {"--colour", "red"}, 2, nullptr, "Unknown option 'colour'"},
    {"MissingValue", {"--style"}, 2, nullptr, "Missing value after '--style'"},
    {"EmptyValue", {"--pdf="}, 2, nullptr, "--pdf needs a value (FILE|-)"},
    {"ValueForASwitch", {"--seq=yes"}, 2, nullptr, "Unexpected value after '--seq'"},
    {"StrayArgument", {"out.pdf"}, 2, nullptr, "unexpected argument \"out.pdf\""},
    {"StyleOutOfRange", {"--style=3"}, 2, nullptr, "--style needs a whole number from 0 to 2, not \"3\""},
    {"PaperUnknownName", {"--paper", "A5"}, 2, nullptr, "--paper needs A4, A3, B5, Letter, Legal, WxHmm (millimetres) or WxH (twips), not \"A5\""},
    {"PaperMillimetresTooLarge", {"--paper", "6000x297mm"}, 2, nullptr, "--paper \"6000x297mm\": width and height must each be from 1 to 5080 mm"},
    {"CopiesZero", {"--copies=0"}, 2, nullptr, "--copies needs a whole number from 1 to 32767, not \"0\""},
    {"FromAfterTo", {"--from", "3", "--to", "2", "--lines"}, 2, nullptr, "--from 3 is after --to 2"},
    // Reading the database and printing nothing would look like success.
    {"NoOutput", {"--title", "表"}, 2, nullptr,
     "nothing to do: give at least one output (--pdf FILE, --printer QUEUE, --text-file FILE, --lines, --layout, "
     "--preview-png FILE)"},
    {"AnswerUnknown", {"--answers", "yes,perhaps"}, 2, nullptr, "--answers: \"perhaps\" is not an answer"},
    {"DateNotADate", {"--date", "2024-02-30"}, 2, nullptr, "--date needs a date as YYYY-MM-DD, not \"2024-02-30\""},
    {"BusyTimeoutNegative", {"--busy-timeout", "-1"}, 2, nullptr, "--busy-timeout needs a number of seconds from 0 to 3600, not \"-1\""},
    {"FontStyleUnknown", {"--font-date", "宋体,10,italic"}, 2, nullptr, "--font-date: unknown style \"italic\""},
    {"NoSource", {"--sql", "SELECT 1"}, 2, nullptr, "give exactly one of --sqlite FILE, --odbc CONNECTION and --db URL", false},
};

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, CliOptions, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Named sizes are the sizes they name: A4 in twips is the twips form's 11906 × 16838.
TEST(CliPaper, NamedMillimetreAndTwipsFormsLayOutAlike) {
    QTemporaryDir dir;
    execSqlite(dir.filePath("t.db"), "CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1);");
    // Returns stdout alone and drops the exit status, so a failed run would come back as whatever
    // it printed, perhaps nothing.
    const auto layout = [&](const QString& paper) {
        return runVelmoraPrint({"--sqlite", dir.filePath("t.db"), "--sql", "SELECT * FROM t", "--paper", paper, "--layout"}).out;
    };
    const QString twips = layout("11906x16838");
    // Without this, runs that all failed with empty output would compare equal below.
    ASSERT_FALSE(twips.isEmpty());
    EXPECT_EQ(layout("A4"), twips);
    // At 1440 twips to the inch, 210 mm is 11905.5 and 297 mm is 16837.8, which round to 11906 and
    // 16838.
    EXPECT_EQ(layout("210x297mm"), twips);
    // The counter-check: the layout does depend on the paper, so the equalities above mean
    // something.
    EXPECT_NE(layout("Letter"), twips);
}

// --help names the style a run without --style uses: the control's own default. Style 0 lays the
// sample table out as one page, styles 1 and 2 as several, so the layout tells the styles apart.
TEST(CliHelp, StatesTheStyleARunWithoutStyleUses) {
    const PrintRun help = runVelmoraPrint({"--help"});
    ASSERT_EQ(help.exitCode, 0) << help;
    const qsizetype at = help.out.indexOf(QStringLiteral("--style <"));
    ASSERT_GE(at, 0) << help;
    // Cuts out the text from --style up to the next option's line; simplified() turns line breaks
    // and indentation into single spaces, so the pattern below matches even where the help text
    // wraps.
    const QString entry = help.out.mid(at, help.out.indexOf(QStringLiteral("\n  --"), at) - at).simplified();
    const QRegularExpressionMatch stated = QRegularExpression(QStringLiteral("Default: the control's, (\\d)")).match(entry);
    ASSERT_TRUE(stated.hasMatch()) << help;
    const QStringList source = {"--sqlite", VELMORA_BINARY_DIR "/examples/sample.db", "--sql", "SELECT * FROM 商品销售",
                                "--layout"};
    // The baseline: the same source and output with no --style at all.
    const PrintRun unset = runVelmoraPrint(source);
    ASSERT_EQ(unset.exitCode, 0) << unset;
    // If the help states 0, then --style 0 must equal the baseline while 1 and 2 must both differ
    // from it. The inequalities matter as much as the match, since a --style that was ignored
    // would also give equal output.
    for (const char* style : {"0", "1", "2"}) {
        const PrintRun run = runVelmoraPrint(source + QStringList{"--style", style});
        ASSERT_EQ(run.exitCode, 0) << run;
        if (stated.captured(1) == QLatin1String(style))
            EXPECT_EQ(run.out, unset.out) << "--style " << style;
        else
            EXPECT_NE(run.out, unset.out) << "--style " << style;
    }
}

}  // namespace
}  // namespace velmora::testing
