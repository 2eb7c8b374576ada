// The print job's failure path: a printer that fails, a layout without rows per page, a table
// shorter than its bottom-rule index. Each ends in "出现错误，请检查！" with the reason, the normal
// cursor and the outcome Failed; documents sent before the failure are counted in the message.
#include <Velmora/session/print_job.h>

#include "support/job_fixture.h"
#include <Velmora/platform/error.h>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using session::PrintOutcome;
namespace answer = session::answer;

// Fails the nth end of a document as a queue that went away would.
class FailingEndPrinter : public RecordingPrinter {
public:
    explicit FailingEndPrinter(int failingEnd) : failingEnd_(failingEnd) {}
    void endDoc() override {
        if (++ends_ == failingEnd_) {
            transcript.push_back("enddoc failed");
            throw platform::Error("the printer queue office refused the job: queue does not exist");
        }
        RecordingPrinter::endDoc();
    }

private:
    int failingEnd_;
    int ends_ = 0;
};

struct Failing {
    session::PrintResult result;
    std::vector<ScriptedUi::Message> shown;
    bool waitCursorAfter = true;
    std::size_t sent = 0;
    std::size_t openPages = 0;
};

Failing runFailing(RecordingPrinter& printer, const core::TableText& table, core::打印专用 state, int rows1,
                   int rowsN, int style) {
    LoggingUi ui(printer);
    ui.setWaitCursor(true);
    Failing f;
    f.result = session::printTable({table, pageFigures(rows1, rowsN), style}, state, printer, ui);
    f.shown = ui.shown;
    f.waitCursorAfter = ui.waitCursor;
    f.sent = printer.sentDocuments.size();
    f.openPages = printer.openPages.size();
    return f;
}

TEST(PrintJobFailure, EndDocFailsBeforeAnythingWasSent) {
    FailingEndPrinter printer(2);  // the start's end passes, the Yes of page 1 fails
    const auto f = runFailing(printer, namedTable(2), jobState(1, 1, 1, 0, 1), 20, 26, 0);
    EXPECT_EQ(f.result.outcome, PrintOutcome::Failed);
    const std::string message = "出现错误，请检查！\nthe printer queue office refused the job: queue does not exist";
    EXPECT_EQ(f.result.message.toStdString(), message);
    ASSERT_EQ(f.shown.size(), 2u);  // the question, then the failure
    EXPECT_EQ(f.shown[1].text.toStdString(), message);
    EXPECT_EQ(f.shown[1].buttonsAndIcon, 0);  // OK, no icon
    EXPECT_FALSE(f.waitCursorAfter);
    EXPECT_EQ(f.result.documentsSent, 0);
    EXPECT_EQ(f.sent, 0u);
    EXPECT_EQ(f.openPages, 1u);  // the failed document is neither ended nor discarded
}

TEST(PrintJobFailure, EndDocFailsAfterADocumentWasSent) {
    FailingEndPrinter printer(3);  // pause after every page: page 1 is sent, page 2's end fails
    const auto f = runFailing(printer, namedTable(3), jobState(3, 1, 3, 1, 1), 1, 1, 2);
    EXPECT_EQ(f.result.outcome, PrintOutcome::Failed);
    EXPECT_EQ(f.result.message.toStdString(),
              "出现错误，请检查！\nthe printer queue office refused the job: queue does not exist\n"
              "此前已送出1个打印文档。");
    EXPECT_EQ(f.result.documentsSent, 1);
    EXPECT_EQ(f.sent, 1u);
    // Nothing after the failure: no paper prompt for page 3.
    EXPECT_EQ(flatten(printer.transcript).find("打印第3页"), std::string::npos);
}

TEST(PrintJobFailure, FailureAtTheStartOfTheJob) {
    RecordingPrinter printer;
    printer.failOn = "enddoc";
    const auto f = runFailing(printer, namedTable(2), jobState(1, 1, 1, 0, 1), 20, 26, 0);
    EXPECT_EQ(f.result.outcome, PrintOutcome::Failed);
    EXPECT_EQ(f.result.message.toStdString(), "出现错误，请检查！\nrecording printer: enddoc failed");
    EXPECT_EQ(flatten(printer.transcript), "? 出现错误，请检查！\\nrecording printer: enddoc failed [0] -> 1\n");
}

struct RowsCase {
    const char* name;
    int style;
    int rows1;
    int rowsN;
    bool fails;
};

class RowsPerPage : public ::testing::TestWithParam<RowsCase> {};

// A layout that did not fit leaves rows per page of 0 (or below): the paged styles would divide by
// them, so the job takes the failure path before printing anything. Style 0 does not page.
TEST_P(RowsPerPage, NeverDividesByZero) {
    const RowsCase& c = GetParam();
    RecordingPrinter printer;
    const auto f = runFailing(printer, namedTable(3), jobState(1, 1, 1, 0, 1), c.rows1, c.rowsN, c.style);
    if (!c.fails) {
        EXPECT_EQ(f.result.outcome, PrintOutcome::Completed);
        return;
    }
    EXPECT_EQ(f.result.outcome, PrintOutcome::Failed);
    EXPECT_TRUE(f.result.message.startsWith(QStringLiteral("出现错误，请检查！\n每页可打印的行数为")))
        << f.result.message.toStdString();
    EXPECT_TRUE(printer.transcript.size() == 1) << printer.transcriptText();  // only the message
}

const RowsCase kRowsCases[] = {
    {"Style1FirstPageZero", 1, 0, 5, true},
    {"Style1LaterPagesZero", 1, 3, 0, true},
    {"Style1FirstPageMinusSix", 1, -6, 5, true},
    {"Style2Zero", 2, 0, 0, true},
    {"Style2Negative", 2, -3, 0, true},
    {"Style2LaterPagesUnused", 2, 3, 0, false},
    {"Style0Unpaged", 0, 0, 0, false},
};
INSTANTIATE_TEST_SUITE_P(PrintJob, RowsPerPage, ::testing::ValuesIn(kRowsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrintJobFailure, BottomRuleIndexOutsideTheTable) {
    RecordingPrinter printer;
    core::TableText table = namedTable(2);
    table.intLine = 20;
    const auto f = runFailing(printer, table, jobState(1, 1, 1, 0, 1), 20, 26, 0);
    EXPECT_EQ(f.result.outcome, PrintOutcome::Failed);
    EXPECT_EQ(f.result.message.toStdString(), "出现错误，请检查！\n表格第9行不存在。");
}

}  // namespace
}  // namespace velmora::testing
