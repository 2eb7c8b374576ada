// A job that ends by Cancel at the paper prompt or at the copies prompt keeps what the user had
// already confirmed: the documents ended before the Cancel are in the PDF file (written whole,
// atomically), velmora-print ends with 1 and says how many pages the file holds. When nothing was
// ended the file is not written and an old file there stays.
#include "support/pdf_readback.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

const QByteArray kPreviousPdf = "%PDF-1.4 the previous output\n";

// 110 rows in style 1: a few pages a copy. On sheets (A4) the job pauses for paper after every
// page; on continuous fanfold paper only after every fifth, so a copy of fewer pages runs through
// to the copies prompt.
constexpr const char* kSheets = "A4";
constexpr const char* kFanfold = "20992x16024";

class CancelFixture {
public:
    CancelFixture() {
        execSqlite(db(), "CREATE TABLE t(名称 VARCHAR(6), 数量 INTEGER); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
                         "SELECT i + 1 FROM c WHERE i < 110) INSERT INTO t SELECT '行' || i, i * 11 FROM c;");
        QFile f(target());
        f.open(QIODevice::WriteOnly);
        f.write(kPreviousPdf);
    }
    QString db() const { return dir_.filePath("t.db"); }
    QString target() const { return dir_.filePath("c.pdf"); }
    QStringList args(const char* paper, const QStringList& more) const {
        return QStringList{"--sqlite", db(), "--sql", "SELECT * FROM t", "--style", "1", "--paper", paper, "--date",
                           "2024-03-09", "--pdf", target()} +
               more;
    }
    QStringList hidden() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
    }

private:
    QTemporaryDir dir_;
};

struct CancelCase {
    const char* name;
    const char* paper;
    // The options and answers, given the pages of one copy.
    std::function<QStringList(int pages)> options;
    // Pages the file holds afterwards, given the pages of one copy; 0: the file is not written.
    std::function<int(int pages)> pagesKept;
    const char* said;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

// The answers of a copy on sheets up to its last page: for every page "print now?" Yes, then OK
// to the paper prompt for the next.
QString pausedCopy(int pages) {
    QStringList answers;
    for (int p = 1; p < pages; ++p) answers << "yes" << "ok";
    answers << "yes";
    return answers.join(',');
}

const CancelCase kCancels[] = {
    {"CopiesPromptAfterTheFirstCopy", kFanfold, [](int) { return QStringList{"--copies", "2", "--answers", "yes,cancel"}; },
     [](int pages) { return pages; }, "already ended; the rest was not printed"},
    {"CopiesPromptWithTheFirstCopyAnsweredNo", kFanfold,
     [](int) { return QStringList{"--copies", "2", "--answers", "no,cancel"}; }, [](int) { return 0; },
     "no document had been ended, so"},
    {"PaperPromptAfterPageOne", kSheets, [](int) { return QStringList{"--answers", "yes,cancel"}; },
     [](int) { return 1; }, "holds the 1 page(s) of the 1 document(s) already ended"},
    {"PaperPromptAfterPageTwo", kSheets, [](int) { return QStringList{"--answers", "yes,ok,yes,cancel"}; },
     [](int) { return 2; }, "holds the 2 page(s) of the 2 document(s) already ended"},
    {"PaperPromptWithPageOneAnsweredNo", kSheets, [](int) { return QStringList{"--answers", "no,cancel"}; },
     [](int) { return 0; }, "no document had been ended, so"},
    {"PaperPromptInTheSecondCopy", kSheets,
     [](int pages) { return QStringList{"--copies", "2", "--answers", pausedCopy(pages) + ",ok,yes,cancel"}; },
     [](int pages) { return pages + 1; }, "already ended; the rest was not printed"},
};

class CancelKeepsWhatWasConfirmed : public ::testing::TestWithParam<CancelCase> {
protected:
    // The pages of one whole copy, from a run that is answered Yes throughout.
    static int pagesOfACopy(const char* paper) {
        CancelFixture f;
        const PrintRun run = runVelmoraPrint(f.args(paper, {}));
        return run.exitCode == 0 ? pdfPages(f.target()) : -1;
    }
};

TEST_P(CancelKeepsWhatWasConfirmed, ThePdfHoldsTheEndedDocuments) {
    const CancelCase& c = GetParam();
    const int pages = pagesOfACopy(c.paper);
    // Several pages a copy, and on fanfold paper fewer than the five after which the job pauses.
    ASSERT_GE(pages, 3);
    if (c.paper == kFanfold) {
        ASSERT_LT(pages, 5);
    }
    CancelFixture f;
    const PrintRun run = runVelmoraPrint(f.args(c.paper, c.options(pages)));
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("the job was cancelled by an answer")) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr(c.said)) << run;
    const int kept = c.pagesKept(pages);
    if (kept == 0) {
        QFile previous(f.target());
        ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
        EXPECT_EQ(previous.readAll(), kPreviousPdf) << "the old file was replaced by nothing";
    } else {
        EXPECT_EQ(pdfPages(f.target()), kept) << run;
        EXPECT_THAT(run.err.toStdString(), HasSubstr(QStringLiteral("holds the %1 page(s)").arg(kept).toStdString())) << run;
    }
    EXPECT_EQ(f.hidden(), QStringList()) << "a temporary file was left";
}

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, CancelKeepsWhatWasConfirmed, ::testing::ValuesIn(kCancels),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
