// The Qt printer and the print job against a real, private CUPS scheduler: what a queue receives,
// read back page by page with pdftotext, and what happens when the queue goes away, stops taking
// jobs or is paused in the middle of a job.
#include <Velmora/platform/error.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include "support/job_fixture.h"
#include "support/output_folder.h"
#include <Velmora/session/print_job.h>
#include "support/cups_server.h"
#include "support/pdf_readback.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace velmora::testing {
namespace {

using session::PrintOutcome;

// The longest run of dark pixels in any row of page 1, rendered at 100 dpi by pdftoppm: the
// picture check that the queue's document draws its rules as joined lines.
int longestDarkRun(const QString& pdf, const QString& workDir) {
    const QString base = workDir + QStringLiteral("/page");
    runTool(QStringLiteral("pdftoppm"), {"-r", "100", "-gray", "-f", "1", "-l", "1", "-singlefile", pdf, base});
    QFile file(base + QStringLiteral(".pgm"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = file.readAll();
    // Binary PGM: "P5\n<w> <h>\n255\n" then one byte a pixel.
    const QList<QByteArray> head = data.left(64).split('\n');
    if (head.size() < 3 || head[0] != "P5") return -1;
    const QList<QByteArray> size = head[1].split(' ');
    const int w = size.value(0).toInt(), h = size.value(1).toInt();
    const qsizetype offset = head[0].size() + head[1].size() + head[2].size() + 3;
    if (w <= 0 || h <= 0 || data.size() < offset + qsizetype(w) * h) return -1;
    int best = 0;
    for (int y = 0; y < h; ++y) {
        int run = 0;
        for (int x = 0; x < w; ++x) {
            run = static_cast<unsigned char>(data[offset + qsizetype(y) * w + x]) < 128 ? run + 1 : 0;
            best = std::max(best, run);
        }
    }
    return best;
}

class CupsQueue : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_CUPS(cups);
        output::ensureFonts();
        cups.addFileQueue(queue);
    }
    QStringList documents(int count) { return cups.documentsOfJobs(queue, count); }
    CupsServer& cups = CupsServer::instance();
    // A queue of its own for every test: the scheduler serves the whole test program.
    const QString queue = QStringLiteral("velmora_keep_%1").arg(++queues);
    static inline int queues = 0;
};

// The process-wide printer on a named queue: a two-page document is one job holding both pages,
// exactly as drawn, and it reaches the queue's device unchanged.
TEST_F(CupsQueue, TwoPageDocumentIsOneJobWithItsPages) {
    output::Printer& printer = output::printer();
    ASSERT_TRUE(printer.capabilities().pdfFile) << "the process-wide printer is not the page printer";
    printer.setPrinterName(queue);
    EXPECT_EQ(printer.outputDescription(), "CUPS queue " + queue);
    printer.setPageWidth(11906);
    printer.setPageHeight(16838);
    printer.setFontName(QStringLiteral("宋体"));
    printer.setFontSize(10);
    for (const char* line : {"┌──┬──┐", "│名称│数量│", "│甲乙│  12│", "└──┴──┘"}) printer.print(QString::fromUtf8(line));
    printer.newPage();
    printer.print(QStringLiteral("第二页  共2页"));
    printer.endDoc();
    EXPECT_EQ(printer.documentsSent(), 1);

    const QStringList docs = documents(1);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(pdfPages(docs[0]), 2);
    EXPECT_EQ(pdfPageSize(docs[0]).toStdString(), "595 x 842");  // the queue's A4
    EXPECT_EQ(pdfLines(docs[0]), "--- page\n┌──┬──┐\n│名称│数量│\n│甲乙│ 12│\n└──┴──┘\n--- page\n第二页 共2页\n");
    EXPECT_EQ(fileBytes(cups.deviceFile(queue)), fileBytes(docs[0])) << "the device did not get the job as sent";
}

// A picture of what the queue received: the table's rules come out as joined lines.
TEST_F(CupsQueue, RulesReachTheQueueAsJoinedLines) {
    output::QtPrinter printer;
    printer.setPrinterName(queue);
    printer.setFontName(QStringLiteral("宋体"));
    printer.setFontSize(10);
    for (const char* line : {"┏━━━━┯━━━━┓", "┃  名称  │  数量  ┃", "┠────┼────┨", "┗━━━━┷━━━━┛"})
        printer.print(QString::fromUtf8(line));
    printer.endDoc();
    const QStringList docs = documents(1);
    ASSERT_EQ(docs.size(), 1);
    // Eleven full-width characters at 10 pt are 110 pt, about 153 pixels at 100 dpi.
    EXPECT_GE(longestDarkRun(docs[0], cups.directory()), 140);
}

// Every ended document is its own job, in order; an abandoned one sends nothing.
TEST_F(CupsQueue, EachEndedDocumentIsOneJobInOrder) {
    output::QtPrinter printer;
    printer.setPrinterName(queue);
    printer.print(QStringLiteral("文档一"));
    printer.endDoc();
    printer.print(QStringLiteral("废弃的文档"));
    printer.killDoc();
    printer.print(QStringLiteral("文档二"));
    printer.endDoc();
    printer.endDoc();  // nothing drawn: no empty job
    EXPECT_EQ(printer.documentsSent(), 2);

    const QStringList docs = documents(2);
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(pdfLines(docs[0]), "--- page\n文档一\n");
    EXPECT_EQ(pdfLines(docs[1]), "--- page\n文档二\n");
    EXPECT_EQ(cups.endedJobs(queue).size(), 2);
}

// A queue that went away after it was chosen, or that takes no more jobs, makes the end of the
// document fail with lp's reason; the drawn pages stay open, nothing is counted as sent.
struct QueueFault {
    const char* name;
    std::function<void(CupsServer&, const QString&)> apply;
    const char* reason;  // part of lp's message
};

void PrintTo(const QueueFault& c, std::ostream* os) { *os << c.name; }

class CupsQueueFault : public CupsQueue, public ::testing::WithParamInterface<QueueFault> {};

TEST_P(CupsQueueFault, EndDocFailsWithTheReason) {
    output::QtPrinter printer;
    printer.setPrinterName(queue);
    printer.print(QStringLiteral("不会送出"));
    GetParam().apply(cups, queue);
    try {
        printer.endDoc();
        FAIL() << "endDoc reported success";
    } catch (const platform::Error& e) {
        const QString what = QString::fromUtf8(e.what());
        EXPECT_TRUE(what.contains(queue)) << e.what();
        EXPECT_TRUE(what.contains(QString::fromUtf8(GetParam().reason))) << e.what();
    }
    EXPECT_EQ(printer.documentsSent(), 0);
    EXPECT_EQ(printer.openPages().size(), 1u);
    EXPECT_TRUE(cups.jobDocuments(queue).isEmpty());
}

const QueueFault kQueueFaults[] = {
    {"Removed", [](CupsServer& c, const QString& q) { c.removeQueue(q); }, "does not exist"},
    {"RejectingJobs", [](CupsServer& c, const QString& q) { c.rejectJobs(q); }, "not accepting jobs"},
};
INSTANTIATE_TEST_SUITE_P(Cups, CupsQueueFault, ::testing::ValuesIn(kQueueFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the print job, pausing after every page, while the queue changes under it ----

// Answers every question with its default and runs `atPrompt` when the paper prompt for page 2
// is shown, i.e. while the job pauses after the first document went to the queue.
class PausingUi : public LoggingUi {
public:
    PausingUi(RecordingPrinter& log, std::function<void()> atPrompt) : LoggingUi(log), atPrompt_(std::move(atPrompt)) {}
    int msgBox(const QString& text, int buttonsAndIcon, const QString& title) override {
        if (text == session::paperPrompt(2) && atPrompt_) std::exchange(atPrompt_, nullptr)();
        return LoggingUi::msgBox(text, buttonsAndIcon, title);
    }

private:
    std::function<void()> atPrompt_;
};

struct PauseCase {
    const char* name;
    std::function<void(CupsServer&, const QString&)> apply;
    const char* reason;  // empty: the job completes
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class CupsPausedJob : public CupsQueue, public ::testing::WithParamInterface<PauseCase> {};

// Style 2, two rows a page, three pages, a pause after every page.
TEST_P(CupsPausedJob, QueueChangedWhileTheJobPauses) {
    const PauseCase& c = GetParam();
    output::QtPrinter printer;
    printer.setPrinterName(queue);
    RecordingPrinter log;
    PausingUi ui(log, [&] {
        // The first document has printed by the time the user loads the paper.
        EXPECT_TRUE(cups.waitForJobs(queue, 1)) << cups.logTail().toStdString();
        c.apply(cups, queue);
    });
    const core::TableText table = boxTable();
    core::打印专用 state = a4State(3, 1, 3, 1, 1);
    const auto result = session::printTable({table, pageFigures(2, 2), 2}, state, printer, ui);

    if (*c.reason) {
        EXPECT_EQ(result.outcome, PrintOutcome::Failed);
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("出现错误，请检查！\n"))) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.reason))) << result.message.toStdString();
        EXPECT_TRUE(result.message.endsWith(QStringLiteral("此前已送出1个打印文档。"))) << result.message.toStdString();
        EXPECT_EQ(ui.shown.back().text, result.message);
        EXPECT_EQ(result.documentsSent, 1);
        const QStringList docs = cups.jobDocuments(queue);
        ASSERT_EQ(docs.size(), 1);
        EXPECT_EQ(pdfLines(docs[0]), boxPageText(1, {1, 2}));
        return;
    }
    // A stopped queue still takes jobs and holds them: nothing is lost, they print when it is
    // started again.
    ASSERT_EQ(result.outcome, PrintOutcome::Completed) << result.message.toStdString();
    EXPECT_EQ(result.documentsSent, 3);
    EXPECT_EQ(cups.pendingJobs(queue).size(), 2) << "the jobs after the pause were not held";
    cups.enableQueue(queue);
    const QStringList docs = documents(3);
    ASSERT_EQ(docs.size(), 3);
    EXPECT_EQ(pdfLines(docs[0]), boxPageText(1, {1, 2}));
    EXPECT_EQ(pdfLines(docs[1]), boxPageText(2, {3, 4}));
    EXPECT_EQ(pdfLines(docs[2]), boxPageText(3, {5}));
}

const PauseCase kPauseCases[] = {
    {"Removed", [](CupsServer& c, const QString& q) { c.removeQueue(q); }, "does not exist"},
    {"RejectingJobs", [](CupsServer& c, const QString& q) { c.rejectJobs(q); }, "not accepting jobs"},
    {"Stopped", [](CupsServer& c, const QString& q) { c.disableQueue(q); }, ""},
};
INSTANTIATE_TEST_SUITE_P(Cups, CupsPausedJob, ::testing::ValuesIn(kPauseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
