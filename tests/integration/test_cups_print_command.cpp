// velmora-print as a process printing a fixture table to a real, private CUPS queue: the jobs the
// queue receives hold, page by page, the title block, the heads, the rows and the footer of the
// table, the same pages as the same run printed to a PDF file. A queue that goes away or stops
// taking jobs between two documents of a paused job ends the job with "出现错误，请检查！" and the
// reason on stderr, exit status 1, and no crash.
#include "support/cups_server.h"
#include "support/sqlite_fixture.h"
#include "support/pdf_readback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace velmora::testing {
namespace {

const QString kProgram = QStringLiteral(VELMORA_BINARY_DIR "/apps/velmora-print");

// Seventy rows on continuous fanfold paper (the size the control knows as fanfold, so the job
// pauses only when asked to): three pages in style 2.
constexpr const char* kFixture =
    "CREATE TABLE t(名称 VARCHAR(6), 数量 INTEGER);"
    "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 70)"
    "  INSERT INTO t SELECT '行' || i, i * 11 FROM c;";
const QStringList kTable = {"--sql",  "SELECT * FROM t", "--title", "测试表", "--date", "1999-03-09",
                            "--style", "2",             "--paper", "20992x16024"};
constexpr int kPages = 3;

struct ProcessRun {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

ProcessRun run(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kProgram, args);
    ProcessRun r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.crashed = true;
    }
    r.crashed = r.crashed || p.exitStatus() != QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every page of the documents as its non-empty lines, blanks collapsed.
std::vector<QStringList> pagesOf(const QStringList& pdfs) {
    std::vector<QStringList> pages;
    for (const QString& pdf : pdfs)
        for (const QString& page : pdfText(pdf).split(QLatin1Char('\f'))) {
            QStringList lines;
            for (const QString& line : page.split(QLatin1Char('\n')))
                if (!line.trimmed().isEmpty()) lines << line.trimmed();
            if (!lines.isEmpty()) pages.push_back(lines);
        }
    return pages;
}

QString collapse(QString s) { return s.replace(QRegularExpression(" +"), " ").trimmed(); }

// The pages style 2 prints from the table lines (`--lines`: title, blank, date, top rule, head,
// middle rule, rows, bottom rule): the title block and heads on every page, the middle rule
// before every row, the bottom rule and the footer "共N页 第n页".
std::vector<QStringList> expectedPages(const QStringList& tableLines, int rowsPerPage, const std::vector<int>& pages) {
    const QStringList rows = tableLines.mid(6, tableLines.size() - 7);
    std::vector<QStringList> out;
    for (int page : pages) {
        QStringList lines{collapse(tableLines[0]), collapse(tableLines[2]), collapse(tableLines[3]), collapse(tableLines[4])};
        for (int r = (page - 1) * rowsPerPage; r < std::min<int>(page * rowsPerPage, rows.size()); ++r)
            lines << collapse(tableLines[5]) << collapse(rows[r]);
        lines << collapse(tableLines.last()) << QStringLiteral("共%1页 第%2页").arg(kPages).arg(page);
        out.push_back(lines);
    }
    return out;
}

std::string show(const std::vector<QStringList>& pages) {
    std::string s;
    for (const QStringList& page : pages) s += "--- page\n" + page.join('\n').toStdString() + "\n";
    return s;
}

class CupsPrintCommand : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_CUPS(cups);
        ASSERT_TRUE(QFileInfo(kProgram).isExecutable()) << "velmora-print is not built: " << kProgram.toStdString();
        ASSERT_TRUE(dir.isValid());
        cups.addFileQueue(queue);
        const ProcessRun lines = run(args({"--lines"}));
        ASSERT_EQ(lines.exitCode, 0) << lines.err.toStdString();
        tableLines = lines.out.split(QLatin1Char('\n'));
        while (!tableLines.isEmpty() && tableLines.last().isEmpty()) tableLines.removeLast();
        ASSERT_EQ(tableLines.size(), 77) << lines.out.toStdString();
        const ProcessRun layout = run(args({"--layout"}));
        ASSERT_EQ(layout.exitCode, 0) << layout.err.toStdString();
        const auto figure = [&](const char* name) {
            const auto m = QRegularExpression(QStringLiteral("^%1=(-?\\d+)$").arg(name), QRegularExpression::MultilineOption)
                               .match(layout.out);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        rowsPerPage = figure("lonRows1");
        ASSERT_EQ(figure("intPages"), kPages) << layout.out.toStdString();
    }
    QStringList args(const QStringList& more) const { return QStringList{"--sqlite", db.path()} + kTable + more; }
    // An environment whose PATH starts with an `lp` that runs `onSecondCall` (shell) on its second
    // call, then hands over to the real lp every time. Empty when the script cannot be written.
    QProcessEnvironment withLpThatOnItsSecondCall(const QString& onSecondCall) const {
        const QString bin = dir.filePath("bin");
        QFile lp(bin + "/lp");
        if (!QDir().mkpath(bin) || !lp.open(QIODevice::WriteOnly)) return {};
        lp.write(QStringLiteral("#!/bin/sh\n"
                                "count=\"%1/lp-calls\"\n"
                                "echo x >> \"$count\"\n"
                                "if [ \"$(wc -l < \"$count\")\" -eq 2 ]; then\n"
                                "%2\n"
                                "fi\n"
                                "exec /usr/bin/lp \"$@\"\n")
                     .arg(dir.path(), onSecondCall)
                     .toUtf8());
        lp.close();
        if (!lp.setPermissions(lp.permissions() | QFile::ExeOwner)) return {};
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin + ":" + env.value("PATH"));
        return env;
    }
    QStringList documents(int count) { return cups.documentsOfJobs(queue, count); }

    CupsServer& cups = CupsServer::instance();
    const QString queue = QStringLiteral("velmora_cmd_%1").arg(++queues);
    static inline int queues = 0;
    SqliteFixture db{kFixture};
    QTemporaryDir dir;
    QStringList tableLines;
    int rowsPerPage = 0;
};

struct QueueRun {
    const char* name;
    QStringList options;
    int jobs;                        // documents the queue receives
    std::vector<int> pages;          // the pages they hold, in order
};
void PrintTo(const QueueRun& c, std::ostream* os) { *os << c.name; }

class CupsPrintCommandRuns : public CupsPrintCommand, public ::testing::WithParamInterface<QueueRun> {};

TEST_P(CupsPrintCommandRuns, QueueReceivesThePagesOfThePdfRun) {
    const QueueRun& c = GetParam();
    const ProcessRun printed = run(args(QStringList{"--printer", queue} + c.options));
    ASSERT_FALSE(printed.crashed) << printed.err.toStdString();
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const QStringList docs = documents(c.jobs);
    ASSERT_EQ(docs.size(), c.jobs) << printed.err.toStdString();
    const std::vector<QStringList> pages = pagesOf(docs);
    EXPECT_EQ(show(pages), show(expectedPages(tableLines, rowsPerPage, c.pages)));

    // The same job to a PDF file gives the same pages.
    const QString pdf = dir.filePath("same.pdf");
    const ProcessRun toPdf = run(args(QStringList{"--pdf", pdf} + c.options));
    ASSERT_EQ(toPdf.exitCode, 0) << toPdf.err.toStdString();
    EXPECT_EQ(show(pagesOf({pdf})), show(pages));
    EXPECT_EQ(toPdf.err, printed.err) << "the job asked other questions on the queue";
}

const QueueRun kQueueRuns[] = {
    {"AllPagesOneJob", {}, 1, {1, 2, 3}},
    {"PauseAfterEveryPage", {"--pause"}, 3, {1, 2, 3}},
    {"RangeTwoToThree", {"--from", "2", "--to", "3"}, 1, {2, 3}},
    {"TwoCopies", {"--copies", "2", "--from", "3", "--to", "3"}, 2, {3, 3}},
    {"PageTwoAnsweredNo", {"--pause", "--answers", "yes,ok,no"}, 2, {1, 3}},
};
INSTANTIATE_TEST_SUITE_P(Cups, CupsPrintCommandRuns, ::testing::ValuesIn(kQueueRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// The queue changes between two documents of a paused job. The process answers its questions from
// the command line without waiting, so the change is made by an `lp` placed first on its PATH: on
// its second call it changes the queue through the real scheduler, then hands over to the real lp.
struct QueueChange {
    const char* name;
    const char* command;  // run with the queue name as its last argument
    const char* reason;   // part of the real lp's message
};
void PrintTo(const QueueChange& c, std::ostream* os) { *os << c.name; }

class CupsPrintCommandQueueChange : public CupsPrintCommand, public ::testing::WithParamInterface<QueueChange> {};

TEST_P(CupsPrintCommandQueueChange, FailsWithTheReasonAndTheOutputErrorStatus) {
    const QueueChange& c = GetParam();
    // The first page has printed by the time the paper for the second is loaded.
    const QProcessEnvironment env = withLpThatOnItsSecondCall(
        QStringLiteral("  i=0; while [ $i -lt 100 ] && /usr/bin/lpstat -o %2 | grep -q .; do sleep 0.1; i=$((i+1)); done\n"
                       "  %1 %2 >&2")
            .arg(QString::fromUtf8(c.command), queue));
    ASSERT_FALSE(env.isEmpty()) << "cannot write the lp script";

    const ProcessRun r = run(args({"--printer", queue, "--pause"}), env);
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("出现错误，请检查！"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.reason))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(queue)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("此前已送出1个打印文档。"))) << r.err.toStdString();
    // Nothing after the failure: no prompt for page 3.
    EXPECT_FALSE(r.err.contains(QStringLiteral("打印第3页"))) << r.err.toStdString();
    // The first page reached the queue before the change (the scheduler keeps a finished job's
    // document when its queue is removed).
    const QStringList docs = cups.jobDocuments(queue);
    ASSERT_EQ(docs.size(), 1) << cups.logTail().toStdString();
    EXPECT_EQ(show(pagesOf(docs)), show(expectedPages(tableLines, rowsPerPage, {1})));
}

const QueueChange kQueueChanges[] = {
    {"Removed", "/usr/sbin/lpadmin -x", "does not exist"},
    {"RejectingJobs", "/usr/sbin/cupsreject", "not accepting jobs"},
};
INSTANTIATE_TEST_SUITE_P(Cups, CupsPrintCommandQueueChange, ::testing::ValuesIn(kQueueChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopped while the queue takes a document: Ctrl-C reaches velmora-print while `lp` hands over
// page 2 of a paused job (an `lp` first on its PATH sends the signal on its second call, then runs
// the real lp). The queue is held meanwhile, so nothing prints before the program has ended.
// Page 2's job is cancelled rather than left to print, page 3 is never sent, page 1 prints whole.
TEST_F(CupsPrintCommand, InterruptWhileTheQueueTakesADocumentCancelsThatJob) {
    const QProcessEnvironment env = withLpThatOnItsSecondCall(QStringLiteral("  kill -INT $PPID"));
    ASSERT_FALSE(env.isEmpty()) << "cannot write the lp script";
    cups.disableQueue(queue);

    const ProcessRun r = run(args({"--printer", queue, "--pause"}), env);
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 130) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("stopped by SIGINT"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 of 3 page(s) were not printed"))) << r.err.toStdString();

    cups.enableQueue(queue);
    const QStringList docs = documents(2);
    EXPECT_TRUE(cups.pendingJobs(queue).isEmpty()) << cups.pendingJobs(queue).join('\n').toStdString();
    EXPECT_EQ(cups.endedJobs(queue).size(), 2) << cups.endedJobs(queue).join('\n').toStdString();
    EXPECT_EQ(show(pagesOf(docs)), show(expectedPages(tableLines, rowsPerPage, {1})))
        << "only page 1 is printed, and whole";
}

// Chosen before the job starts: a queue that does not exist is refused with its name.
TEST_F(CupsPrintCommand, UnknownQueueIsRefused) {
    const ProcessRun r = run(args({"--printer", "velmora_no_such_queue"}));
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains("velmora_no_such_queue")) << r.err.toStdString();
}

// --list-printers names the private scheduler's queues.
TEST_F(CupsPrintCommand, ListsTheSchedulersQueues) {
    const ProcessRun r = run({"--list-printers"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.split('\n').contains(queue)) << r.out.toStdString();
}

// With no scheduler to answer (CUPS_SERVER names a socket nobody listens on), --list-printers
// says so and fails instead of listing nothing.
TEST(CupsDown, ListPrintersSaysNoPrintServiceIsReachable) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CUPS_SERVER", dir.filePath("no-scheduler.sock"));
    const ProcessRun r = run({"--list-printers"}, env);
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("no print service reachable"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

}  // namespace
}  // namespace velmora::testing
