// The faults that must never pass as success: an output that would destroy the database, a PDF
// left half written, a query without end, a write that failed, a damaged database. Each case runs
// velmora-print for real and checks what it leaves: its exit status and message, the database
// byte for byte, the previous file at the output path, and no temporary file beside it.
#include "support/run_folder.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

#include <unistd.h>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const QByteArray kPreviousPdf = "%PDF-1.4 the previous output, which a failed run must leave as it was\n";

// A folder with the database shop.db (a table of two rows) and a previous output old.pdf.
class Folder : public RunFolder {
public:
    Folder()
        : RunFolder("CREATE TABLE t(a INTEGER, b VARCHAR(10)); INSERT INTO t VALUES(1, '甲'), (2, '乙');", kPreviousPdf) {}
    QStringList args(const QString& sql = QStringLiteral("SELECT * FROM t")) const { return sqlite(sql); }
};

struct Fault {
    const char* name;
    std::function<QStringList(Folder&)> args;
    int exitCode;
    std::vector<const char*> stderrHas;
    PrintRunSetup setup = {};
    std::vector<const char*> stderrLacks = {};
};
void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

// Cuts the database file in half: the header still promises all its pages.
QString truncated(Folder& f) {
    execSqlite(f.db(), "CREATE TABLE big(x TEXT); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                       "WHERE i < 2000) INSERT INTO big SELECT printf('%.100c', 'x') FROM c;");
    QFile file(f.db());
    file.resize(file.size() / 2);
    return f.db();
}

// Overwrites the header of the table's root page (page 2) with noise; the schema on page 1 still reads.
QString damaged(Folder& f) {
    QFile file(f.db());
    file.open(QIODevice::ReadWrite);
    file.seek(4096);
    file.write(QByteArray(12, char(0x5a)));
    return f.db();
}

class Reliability : public ::testing::TestWithParam<Fault> {};

TEST_P(Reliability, FailsWithTheCauseAndLeavesDatabaseAndTargetAsTheyWere) {
    const Fault& c = GetParam();
    Folder folder;
    const QStringList args = c.args(folder);
    const QByteArray database = folder.digest(folder.db());

    const PrintRun run = runVelmoraPrint(args, c.setup, 120000);
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, c.exitCode) << run;
    for (const char* text : c.stderrHas) EXPECT_THAT(run.err.toStdString(), HasSubstr(text)) << run;
    for (const char* text : c.stderrLacks) EXPECT_THAT(run.err.toStdString(), Not(HasSubstr(text))) << run;
    EXPECT_EQ(folder.digest(folder.db()), database) << "the database changed";
    QFile previous(folder.target());
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly)) << "the previous output is gone";
    EXPECT_EQ(previous.readAll(), kPreviousPdf) << "the previous output was replaced";
    EXPECT_EQ(folder.temporaries(), QStringList()) << "temporary files were left";
    EXPECT_FALSE(QFile::exists(folder.path("new.png"))) << "a picture was left";
}

const Fault kFaults[] = {
    {"PdfIsTheDatabase", [](Folder& f) { return f.args() << "--pdf" << f.db(); }, 2,
     {"--pdf", "is the database", "choose another file"}},
    {"PictureIsTheDatabaseThroughALink",
     [](Folder& f) {
         QFile::link(f.db(), f.path("link.png"));
         return f.args() << "--preview-png" << f.path("link.png");
     },
     2, {"--preview-png", "is the database"}},
    {"PdfIsAHardLinkToTheJournal",
     [](Folder& f) {
         QFile journal(f.db() + "-journal");
         journal.open(QIODevice::WriteOnly);
         journal.close();
         [[maybe_unused]] const int linked = ::link(QFile::encodeName(f.db() + "-journal").constData(), QFile::encodeName(f.path("j.pdf")).constData());
         return f.args() << "--pdf" << f.path("j.pdf");
     },
     2, {"is the database's -journal file"}},
    // The ODBC route names its file in the connection string.
    {"PdfIsTheDatabaseOfTheOdbcConnection",
     [](Folder& f) {
         return QStringList{"--odbc", "Driver=SQLite3;Database=" + f.db() + ";", "--sql", "SELECT * FROM t", "--pdf",
                            f.path("./shop.db")};
     },
     2, {"--pdf", "is the database", "choose another file"}},
    {"TwoOutputsOneFile", [](Folder& f) { return f.args() << "--pdf" << f.path("new.png") << "--preview-png" << f.path("./new.png"); },
     2, {"are the same file"}},
    // The PDF cannot grow past 2 KiB: the write fails part way, the previous file stays.
    {"WriteFailsMidPrint", [](Folder& f) { return f.args() << "--pdf" << f.target(); }, 3,
     // The window's message is the table's Chinese, the command line's last line English.
     {"File too large", "the file was not changed", "未能完成：写入“", "；该文件未被改动。",
      "velmora-print: 出现错误，请检查！ the PDF file "},
     PrintRunSetup{{}, 2048, {}, {}}},
    // Page after page goes into one PDF until the file cannot grow: the pages before are lost with
    // the file, and the message does not count them as sent.
    {"WriteFailsAfterSomeDocuments",
     [](Folder& f) {
         return f.args("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 300) SELECT x FROM c")
                << "--style" << "2" << "--pause" << "--pdf" << f.target();
     },
     3, {"File too large", "was not written"}, PrintRunSetup{{}, 12288, {}, {}}, {"此前已送出"}},
    {"UnknownAnswer", [](Folder& f) { return f.args() << "--answers" << "yes,maybe" << "--pdf" << f.target(); }, 2,
     {"--answers: \"maybe\" is not an answer (allowed: yes, no, ok, cancel)"}},
    {"QueryWithoutEnd",
     [](Folder& f) {
         return f.args("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c")
                << "--pdf" << f.target();
     },
     2, {"打印内容错误，请检查！", "at least 32,762 rows; a table holds at most 32,761"}},
    {"LinesIntoAFullDisk", [](Folder& f) { return f.args() << "--lines"; }, 3,
     {"cannot write to standard output: No space left on device"}, PrintRunSetup{"/dev/full", -1, {}, {}}},
    {"CopiesZero", [](Folder& f) { return f.args() << "--copies" << "0" << "--pdf" << f.target(); }, 2,
     {"--copies needs a whole number from 1 to 32767, not \"0\""}},
    {"TruncatedDatabase", [](Folder& f) { truncated(f); return f.args() << "--lines" << "--pdf" << f.target(); }, 2,
     {"the table could not be loaded: ", "database disk image is malformed"}},
    {"DatabaseFailingQuickCheck", [](Folder& f) { damaged(f); return f.args() << "--lines" << "--pdf" << f.target(); }, 2,
     {"the table could not be loaded: ", "integrity check"}},
    {"FontSizeBelowOnePoint", [](Folder& f) { return f.args() << "--font-body" << "宋体,0.1" << "--pdf" << f.target(); }, 2,
     {"--font-body: the size must be a number of points from 1 to 1000, not \"0.1\""}},
    {"FontSizeNotANumber", [](Folder& f) { return f.args() << "--font-title" << "宋体,nan" << "--pdf" << f.target(); }, 2,
     {"--font-title: the size must be a number of points from 1 to 1000, not \"nan\""}},
    {"FontNotInstalled", [](Folder& f) { return f.args() << "--font-body" << "DejaVu Sanz,10" << "--pdf" << f.target(); }, 2,
     {"--font-body: no font named \"DejaVu Sanz\" is installed; close matches: DejaVu Sans"}},
    {"MarginWiderThanAnyPage", [](Folder& f) { return f.args() << "--margin" << "5000" << "--pdf" << f.target(); }, 2,
     {"--margin 5000: with the paper's width of", "the margin may be at most"}},
};

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, Reliability, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal while the PDF is being written: the run stops at the next row, says how many pages
// were not printed, and leaves the previous PDF and no temporary file.
struct Stop {
    const char* name;
    int signal;
    int exitCode;
    const char* said;
};
void PrintTo(const Stop& c, std::ostream* os) { *os << c.name; }

class StopBySignal : public ::testing::TestWithParam<Stop> {};

TEST_P(StopBySignal, RemovesThePartialPdfAndSaysWhatWasNotPrinted) {
    const Stop& c = GetParam();
    Folder folder;
    execSqlite(folder.db(), "CREATE TABLE many(n INTEGER, s TEXT); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
                            "SELECT i + 1 FROM c WHERE i < 30000) INSERT INTO many SELECT i, '行' || i FROM c;");
    const QByteArray database = folder.digest(folder.db());
    // Pausing after every page ends a document per page, so the temporary PDF grows page by page.
    VelmoraPrintProcess print(folder.args("SELECT * FROM many") << "--style" << "2" << "--pause" << "--pdf" << folder.target());
    QElapsedTimer waited;
    waited.start();
    while (folder.temporaries().isEmpty() && print.running() && waited.elapsed() < 60000) QThread::msleep(5);
    ASSERT_FALSE(folder.temporaries().isEmpty()) << "the PDF was never being written";
    print.signal(c.signal);
    const PrintRun run = print.wait(60000);
    ASSERT_FALSE(run.timedOut) << run;
    EXPECT_EQ(run.exitCode, c.exitCode) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr(c.said)) << run;
    // Nothing reached the target, so every page of the job is reported as not printed.
    const auto notPrinted = QRegularExpression(QStringLiteral("(\\d+) of (\\d+) page\\(s\\) were not printed")).match(run.err);
    ASSERT_TRUE(notPrinted.hasMatch()) << run;
    EXPECT_EQ(notPrinted.captured(1), notPrinted.captured(2)) << run;
    EXPECT_GT(notPrinted.captured(1).toInt(), 100) << run;
    EXPECT_EQ(folder.digest(folder.db()), database);
    QFile previous(folder.target());
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_EQ(previous.readAll(), kPreviousPdf);
    EXPECT_EQ(folder.temporaries(), QStringList());
}

const Stop kStops[] = {
    {"Interrupt", SIGINT, 130, "velmora-print: stopped by SIGINT"},
    {"Terminate", SIGTERM, 143, "velmora-print: stopped by SIGTERM"},
};
INSTANTIATE_TEST_SUITE_P(VelmoraPrint, StopBySignal, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
