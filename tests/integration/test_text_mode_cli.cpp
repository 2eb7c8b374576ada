// velmora-print in text mode: the options and their refusals, the stream on stdout only when
// complete and identical to the file's, the layout on the printer's line spacing, and the
// documents already ended kept in the file when the job is cancelled at a prompt.
#include "support/escp_reader.h"
#include "support/output_folder.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

class TextModeCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db = new SqliteFixture(
            "CREATE TABLE t(名称 VARCHAR(8), 数量 INTEGER);"
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 90)"
            "  INSERT INTO t SELECT '行' || i, i * 7 FROM c;");
    }
    static void TearDownTestSuite() { delete db; }
    QStringList args(const QStringList& more) const {
        return QStringList{"--sqlite", db->path(), "--sql", "SELECT * FROM t", "--date", "2024-03-09", "--style", "2",
                           "--seq", "--font-body", "宋体,10", "--title", "库存"} +
               more;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static SqliteFixture* db;
    QTemporaryDir dir;
};
SqliteFixture* TextModeCli::db = nullptr;

struct RefusalCase {
    const char* name;
    QStringList options;
    const char* message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TextModeCliRefusal : public TextModeCli, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TextModeCliRefusal, NamesTheOptions) {
    const PrintRun run = runVelmoraPrint(args(GetParam().options));
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr(GetParam().message)) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
}

INSTANTIATE_TEST_SUITE_P(
    Options, TextModeCliRefusal,
    ::testing::Values(
        RefusalCase{"TextModeWithoutAnOutput", {"--text-mode"}, "--text-mode needs --printer QUEUE (a raw queue) or --text-file FILE|-"},
        RefusalCase{"TextModeToPdf", {"--text-mode", "--pdf", "x.pdf"}, "--text-mode sends the printer's own text, not PDF"},
        RefusalCase{"TextFileAndPrinter", {"--text-file", "x.prn", "--printer", "q"}, "give at most one of --pdf, --printer and --text-file"},
        RefusalCase{"StdoutTwice", {"--text-file", "-", "--lines"}, "--text-file - writes to stdout, and so would --lines or --layout"},
        RefusalCase{"EmptyTextFile", {"--text-file="}, "--text-file needs a value (FILE|-)"},
        RefusalCase{"CarriageOfNinety", {"--text-file", "x.prn", "--carriage", "90"}, "--carriage needs 80 or 136 (columns of 10 cpi), not \"90\""},
        RefusalCase{"CarriageWithoutTextMode", {"--pdf", "x.pdf", "--carriage", "80"}, "--carriage applies to text mode"},
        RefusalCase{"CharsetWithoutTextMode", {"--pdf", "x.pdf", "--charset", "gb2312"}, "--charset applies to text mode"},
        RefusalCase{"UnknownCharset", {"--text-file", "x.prn", "--charset", "big5"}, "--charset needs gb2312 or gb18030, not \"big5\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextModeCli, TextFileOverTheDatabaseIsRefused) {
    const PrintRun run = runVelmoraPrint(args({"--text-file", db->path()}));
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("--text-file")) << run;
}

// The layout counts rows by the printer's line spacing: 10 pt steps 24/180 inch, 192 twips.
TEST_F(TextModeCli, LayoutFollowsThePrintersLineSpacing) {
    const PrintRun run = runVelmoraPrint(args({"--text-file", path("l.prn"), "--layout", "--answers", "no"}));
    ASSERT_EQ(run.exitCode, 1) << "a job of which nothing was printed is no success: " << run;
    EXPECT_THAT(run.out.toStdString(), HasSubstr("hB=192\n"));
    EXPECT_THAT(run.out.toStdString(), HasSubstr("lonRows1=34\n"));
    EXPECT_FALSE(QFile::exists(path("l.prn"))) << "a document answered No is not written";
}

struct CarriageCase {
    const char* name;
    QStringList options;
    int carriageColumns;
    bool cut;  // the table is wider than the carriage or the paper
};
void PrintTo(const CarriageCase& c, std::ostream* os) { *os << c.name; }

class TextModeCliCarriage : public TextModeCli, public ::testing::WithParamInterface<CarriageCase> {};

// A table of fifteen columns of ten cells, about 11 inches at 15 cpi: it fits 136 columns on
// fanfold, not 80 columns nor A4. Lines are cut where the printer stops, the warning says so
// exactly then, and the printer the stream is read on never wraps a line.
TEST_P(TextModeCliCarriage, CutsAtTheCarriageAndSaysSo) {
    const CarriageCase& c = GetParam();
    QString columns;
    for (int i = 1; i <= 15; ++i) columns += QStringLiteral("%1名称 AS 列%2").arg(i > 1 ? ", " : "").arg(i);
    const PrintRun run = runVelmoraPrint(QStringList{"--sqlite", db->path(), "--sql", "SELECT " + columns + " FROM t", "--style", "1",
                                                     "--text-file", path("c.prn")} +
                                         c.options);
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.err.contains(QStringLiteral("text mode cuts every line there")), c.cut) << run;
    if (c.cut) {
        EXPECT_THAT(run.err.toStdString(), HasSubstr(QStringLiteral("%1-column carriage").arg(c.carriageColumns).toStdString())) << run;
    }
    const EscpReading r = readEscp(fileBytes(path("c.prn")), escpCarriageDots(c.carriageColumns));
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.wraps, 0);
    EXPECT_EQ(r.ignoredPositions, 0);
    EXPECT_LE(r.rightmost, escpCarriageDots(c.carriageColumns));
    for (const EscpPage& page : r.pages) {
        const RuleGaps gaps = ruleGaps(page);
        EXPECT_EQ(gaps.horizontalGapDots + gaps.verticalGapDots, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Carriages, TextModeCliCarriage,
    ::testing::Values(CarriageCase{"FanfoldTakesTheWideCarriage", {}, 136, false},
                      CarriageCase{"NarrowCarriageOnFanfold", {"--carriage", "80"}, 80, true},
                      CarriageCase{"A4TakesTheNarrowCarriage", {"--paper", "A4"}, 80, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Characters the printer's font lacks print as 〓, one warning counts them and names the first;
// with --charset gb18030 those of GB18030's two-byte part go as they are. Control characters
// never reach the printer either way.
TEST_F(TextModeCli, CharactersOutsideTheFontAreCountedAndStandIn) {
    const QStringList query{"--sqlite", db->path(), "--sql", "SELECT 名称, 数量, CASE WHEN 数量 = 14 THEN '喆€' || char(27) || 'x' ELSE '' END AS 备注 FROM t",
                            "--style", "1", "--text-file", path("r.prn")};
    const PrintRun gb2312 = runVelmoraPrint(query);
    ASSERT_EQ(gb2312.exitCode, 0) << gb2312;
    EXPECT_THAT(gb2312.err.toStdString(),
                HasSubstr("warning: 2 character(s) are not in the printer's GB2312 font and print as 〓; the first: row 2, column 备注, \"喆€"))
        << gb2312;
    const QByteArray stream = fileBytes(path("r.prn"));
    EXPECT_FALSE(stream.contains('\x1B' + QByteArray("x"))) << "the value's ESC is a blank";
    EXPECT_THAT(escpPagesText(readEscp(stream)), HasSubstr("〓〓 x"));

    const PrintRun gb18030 = runVelmoraPrint(query + QStringList{"--charset", "gb18030"});
    ASSERT_EQ(gb18030.exitCode, 0) << gb18030;
    EXPECT_FALSE(gb18030.err.contains(QStringLiteral("print as"))) << gb18030;
    EXPECT_THAT(escpPagesText(readEscp(fileBytes(path("r.prn")))), HasSubstr("喆€ x"));
}

// One page plan for the job: --layout, --from/--to and the stream all use text mode's pages,
// which are not the PDF's (34 rows on page 1 against 33 with these fonts): the last page chosen
// by number is the last page text mode prints, ending in the last row and the bottom rule.
TEST_F(TextModeCli, LayoutAndRangeUseTextModesPages) {
    const PrintRun pdfLayout = runVelmoraPrint(args({"--pdf", path("p.pdf"), "--layout", "--answers", "no"}));
    const PrintRun textLayout = runVelmoraPrint(args({"--text-file", path("p.prn"), "--layout", "--answers", "no"}));
    // every document answered No: the layout is shown, nothing printed (exit 1)
    ASSERT_EQ(textLayout.exitCode, 1) << textLayout;
    EXPECT_THAT(pdfLayout.out.toStdString(), HasSubstr("lonRows1=33\n"));
    EXPECT_THAT(textLayout.out.toStdString(), HasSubstr("lonRows1=34\n"));
    const int pages = textLayout.out.section(QStringLiteral("intPages="), 1).section('\n', 0, 0).toInt();
    ASSERT_GE(pages, 2);
    const PrintRun last = runVelmoraPrint(args({"--text-file", path("last.prn"), "--from", QString::number(pages), "--to", QString::number(pages)}));
    ASSERT_EQ(last.exitCode, 0) << last;
    const EscpReading r = readEscp(fileBytes(path("last.prn")));
    ASSERT_TRUE(r.ok()) << r;
    ASSERT_EQ(r.pages.size(), 1u);
    const std::string text = escpPagesText(r);
    EXPECT_THAT(text, HasSubstr("行90"));
    EXPECT_THAT(text, HasSubstr("┗"));
    EXPECT_THAT(text, HasSubstr(QStringLiteral("第%1页").arg(pages).toStdString()));
}

TEST_F(TextModeCli, StdoutGetsExactlyTheFilesStream) {
    const PrintRun toFile = runVelmoraPrint(args({"--text-file", path("all.prn")}));
    ASSERT_EQ(toFile.exitCode, 0) << toFile;
    PrintRunSetup setup;
    setup.standardOutputFile = path("stdout.prn");
    const PrintRun toStdout = runVelmoraPrint(args({"--text-file", "-"}), setup);
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout;
    const QByteArray file = fileBytes(path("all.prn"));
    EXPECT_EQ(fileBytes(path("stdout.prn")), file);
    const EscpReading r = readEscp(file);
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.documents, 1);
    EXPECT_THAT(escpPagesText(r), HasSubstr("--- page\n库存\n打印日期： 2024年 3月 9日\n"));
}

TEST_F(TextModeCli, FullStdoutIsAnOutputError) {
    PrintRunSetup setup;
    setup.standardOutputFile = QStringLiteral("/dev/full");
    const PrintRun run = runVelmoraPrint(args({"--text-file", "-"}), setup);
    EXPECT_EQ(run.exitCode, 3) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("cannot write to standard output: No space left on device")) << run;
}

// A pause after every page: page 1 is sent, then Cancel at the prompt for page 2. The file holds
// that one document; the run ends as cancelled and says what the file holds.
TEST_F(TextModeCli, CancelAtAPromptKeepsTheDocumentsEnded) {
    const QString out = path("cancel.prn");
    const PrintRun run = runVelmoraPrint(args({"--text-file", out, "--pause", "--answers", "yes,cancel"}));
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr(out.toStdString() + " holds the 1 page(s) of the 1 document(s) already ended"))
        << run;
    const EscpReading r = readEscp(fileBytes(out));
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.documents, 1);
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_THAT(escpPagesText(r), HasSubstr("共3页 第1页\n"));
}

// Nothing ended before the Cancel: a file already at the path keeps its content.
TEST_F(TextModeCli, CancelBeforeAnyDocumentLeavesTheFileAlone) {
    const QString out = path("old.prn");
    {
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    const PrintRun run = runVelmoraPrint(args({"--text-file", out, "--pause", "--answers", "no,cancel"}));
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(fileBytes(out), QByteArray("old"));
}

}  // namespace
}  // namespace velmora::testing
