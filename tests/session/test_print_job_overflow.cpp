// Pages that hold more than the layout reckoned: a body font so large that the title block, the
// head lines, the bottom rule and the footer outgrow the layout's fixed allowance for them. The
// job carries on at the top of a new sheet instead of drawing below the paper's edge: every line
// lies on the paper and every row is printed once, with all the footers. A paper too short for a
// single line fails with a message naming the paper instead of ejecting empty sheets forever.
#include <Velmora/core/page_layout.h>
#include <Velmora/session/print_job.h>

#include "support/job_fixture.h"

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using session::PrintOutcome;

TEST(PrintJobOverflow, TallPagesContinueOnANewSheetWithNothingLost) {
    RecordingPrinter printer;
    LoggingUi ui(printer);
    const core::TableText table = namedTable(30);
    core::打印专用 state = jobState(0, 1, 0, 0, 1);
    state.intBbSize = 36;  // 900 twips a line: the head and footer lines alone take 3600
    const core::PageLayout layout =
        core::computeLayout(printer, core::pageFormat(state), {core::kTitleEachPage, table.intLine, "MID", 9000});
    ASSERT_TRUE(layout.fits);
    core::applyPrintRange(state, layout);
    ASSERT_GT(layout.intPages, 1);

    const session::PrintJobInput input{table, pageFigures(layout.lonRows1, layout.lonRowsN), core::kTitleEachPage};
    const session::PrintResult result = session::printTable(input, state, printer, ui);
    ASSERT_EQ(result.outcome, PrintOutcome::Completed) << result.message.toStdString();

    std::vector<std::string> texts;
    int sheets = 0;
    for (const auto& document : printer.sentDocuments)
        for (const PrintedPage& page : document) {
            ++sheets;
            for (const PrintedLine& line : page.lines) {
                const double height = line.font.contains("36") ? 900 : line.font.contains("16") ? 400 : 225;
                EXPECT_LE(line.y + height, state.lonPaperH) << line.text.toStdString() << " at " << line.y;
                texts.push_back(line.text.toStdString());
            }
        }
    EXPECT_GT(sheets, layout.intPages) << "the overflow went to sheets of its own";
    EXPECT_EQ(result.pagesSent, sheets) << "the sheets the printer ejected count as pages sent";
    for (int r = 1; r <= 30; ++r)
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "r" + std::to_string(r)), 1) << "row " << r;
    std::vector<std::string> footers;
    for (const std::string& t : texts)
        if (t.find("共") != std::string::npos) footers.push_back(t);
    std::vector<std::string> expected;
    for (int p = 1; p <= layout.intPages; ++p)
        expected.push_back("  共" + std::to_string(layout.intPages) + "页  第" + std::to_string(p) + "页");
    EXPECT_EQ(footers, expected);
}

TEST(PrintJobOverflow, PaperShorterThanOneLineFailsNamingThePaper) {
    RecordingPrinter printer;
    LoggingUi ui(printer);
    const core::TableText table = namedTable(3);
    core::打印专用 state = jobState(1, 1, 1, 0, 1);
    state.lonPaperH = 200;  // a 10 pt line is 250 twips
    const session::PrintJobInput input{table, pageFigures(0, 0), core::kUnpaged};
    const session::PrintResult result = session::printTable(input, state, printer, ui);
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    EXPECT_TRUE(result.message.startsWith(session::failureMessage())) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QStringLiteral("12000 × 200"))) << result.message.toStdString();
    EXPECT_EQ(std::count(printer.transcript.begin(), printer.transcript.end(), "newpage"), 0);
}

}  // namespace
}  // namespace velmora::testing
