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
        RefusalCase{"EmptyTextFile", {"--text-file="}, "--text-file needs a value (FILE|-)"}),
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
