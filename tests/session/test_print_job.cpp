// The print job against a recording printer and a scripted UI: the whole sequence of printed
// lines, page and document operations and questions, flattened into one string per case.
#include <Velmora/session/print_job.h>

#include "support/job_fixture.h"
#include <Velmora/platform/progress.h>
#include <Velmora/session/ui.h>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using session::PrintOutcome;
namespace answer = session::answer;

constexpr const char* kNow = "? 现在就进行打印吗？ [36] -> ";

struct JobCase {
    const char* name;
    int style;
    int rows;
    int lonRows1;
    int lonRowsN;
    int pages;
    int from, to;
    int prnMode;
    int copies;
    std::deque<int> answers;
    PrintOutcome outcome;
    std::string expected;
};

std::string titleBlock() { return "TITLE\n·\n·\nDATE\nTOP\nHEAD\n"; }
std::string now(int a = answer::Yes) { return kNow + std::to_string(a) + "\n"; }
std::string paper(int page, int a = answer::Ok) {
    return "? 请把打印机、纸张准备好，按‘确定’打印第" + std::to_string(page) + "页\\n或者按‘取消’结束打印。 [33] -> " +
           std::to_string(a) + "\n";
}
std::string copiesPrompt(int copy, int a) {
    return "? 请把打印机、纸张准备好，按‘确定’打印第" + std::to_string(copy) + "份，\\n或者按‘取消’结束打印。 [49] -> " +
           std::to_string(a) + "\n";
}
std::string rows(int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i) out += "MID\nr" + std::to_string(i) + "\n";
    return out;
}
std::string footer(int pages, int page) {
    return "  共" + std::to_string(pages) + "页  第" + std::to_string(page) + "页\n";
}

class PrintJobCase : public ::testing::TestWithParam<JobCase> {};

TEST_P(PrintJobCase, Transcript) {
    const JobCase& c = GetParam();
    RecordingPrinter printer;
    LoggingUi ui(printer, c.answers);
    const core::TableText table = namedTable(c.rows);
    core::打印专用 state = jobState(c.pages, c.from, c.to, c.prnMode, c.copies);
    const session::PrintJobInput input{table, pageFigures(c.lonRows1, c.lonRowsN), c.style};

    const session::PrintResult result = session::printTable(input, state, printer, ui);

    EXPECT_EQ(flatten(printer.transcript), c.expected);
    EXPECT_EQ(result.outcome, c.outcome) << result.message.toStdString();
    EXPECT_EQ(ui.answersLeft(), 0u);
    EXPECT_TRUE(printer.openPages.empty()) << "a document was left open";
    EXPECT_EQ(result.documentsSent, int(printer.sentDocuments.size()));
    std::size_t pages = 0;
    for (const auto& doc : printer.sentDocuments) pages += doc.size();
    EXPECT_EQ(result.pagesSent, int(pages)) << "the pages of the documents sent";
}

const JobCase kJobCases[] = {
    {"Style0OnePage", 0, 2, 20, 26, 1, 1, 1, 0, 1, {}, PrintOutcome::Completed,
     "-- enddoc\n" + titleBlock() + rows(1, 2) + "BOT\n" + footer(1, 1) + now() + "-- enddoc\n"},
    // Style 0 ignores the rows per page and prints every row on one page.
    {"Style0IgnoresPageBreaks", 0, 5, 1, 1, 1, 1, 1, 0, 1, {answer::No}, PrintOutcome::Completed,
     "-- enddoc\n" + titleBlock() + rows(1, 5) + "BOT\n" + footer(1, 1) + now(answer::No) + "-- killdoc\n"},
    // 7 rows, 2 on page 1 and 3 on each later page: pages 1 (r1-r2), 2 (r3-r5), 3 (r6-r7).
    {"Style1Range2Of3", 1, 7, 2, 3, 3, 2, 2, 0, 1, {}, PrintOutcome::Completed,
     "-- enddoc\nTOP\nHEAD\n" + rows(3, 5) + "BOT\n" + footer(3, 2) + now() + "-- enddoc\n"},
    // A range of page 1 only gets its question after the copy, not at the page change.
    {"Style1Range1Of3", 1, 7, 2, 3, 3, 1, 1, 0, 1, {}, PrintOutcome::Completed,
     "-- enddoc\n" + titleBlock() + rows(1, 2) + "BOT\n" + footer(3, 1) + now() + "-- enddoc\n"},
    {"Style1PauseAfterEveryPage", 1, 7, 2, 3, 3, 1, 3, 1, 1, {}, PrintOutcome::Completed,
     "-- enddoc\n" + titleBlock() + rows(1, 2) + "BOT\n" + footer(3, 1) + now() + "-- enddoc\n" + paper(2) +
         "TOP\nHEAD\n" + rows(3, 5) + "BOT\n" + footer(3, 2) + now() + "-- enddoc\n" + paper(3) + "TOP\nHEAD\n" +
         rows(6, 7) + "BOT\n" + footer(3, 3) + now() + "-- enddoc\n"},
    {"CancelAtPaperPrompt", 1, 7, 2, 3, 3, 1, 3, 1, 1, {answer::Yes, answer::Cancel}, PrintOutcome::Cancelled,
     "-- enddoc\n" + titleBlock() + rows(1, 2) + "BOT\n" + footer(3, 1) + now() + "-- enddoc\n" +
         paper(2, answer::Cancel)},
    // 7 rows, 2 a page: pages 3 (r5-r6) and 4 (r7), each with the whole title block.
    {"Style2Range3To4Of4", 2, 7, 2, 0, 4, 3, 4, 0, 1, {}, PrintOutcome::Completed,
     "-- enddoc\n" + titleBlock() + rows(5, 6) + "BOT\n" + footer(4, 3) + "-- newpage\n" + titleBlock() + rows(7, 7) +
         "BOT\n" + footer(4, 4) + now() + "-- enddoc\n"},
    // The bottom rule's index begins a page: it closes the last page, no further page starts.
    {"LastPageExactlyFull", 2, 4, 2, 0, 2, 1, 2, 0, 1, {}, PrintOutcome::Completed,
     "-- enddoc\n" + titleBlock() + rows(1, 2) + "BOT\n" + footer(2, 1) + "-- newpage\n" + titleBlock() + rows(3, 4) +
         "BOT\n" + footer(2, 2) + now() + "-- enddoc\n"},
    {"LastPageExactlyFullStyle1", 1, 5, 2, 3, 2, 1, 2, 0, 1, {}, PrintOutcome::Completed,
     "-- enddoc\n" + titleBlock() + rows(1, 2) + "BOT\n" + footer(2, 1) + "-- newpage\nTOP\nHEAD\n" + rows(3, 5) +
         "BOT\n" + footer(2, 2) + now() + "-- enddoc\n"},
    {"TwoCopiesCancelAtCopiesPrompt", 0, 1, 20, 26, 1, 1, 1, 0, 2, {answer::Yes, answer::Cancel},
     PrintOutcome::Cancelled,
     "-- enddoc\n" + titleBlock() + rows(1, 1) + "BOT\n" + footer(1, 1) + now() + "-- enddoc\n" +
         copiesPrompt(2, answer::Cancel)},
    {"TwoCopies", 0, 1, 20, 26, 1, 1, 1, 0, 2, {}, PrintOutcome::Completed,
     "-- enddoc\n" + titleBlock() + rows(1, 1) + "BOT\n" + footer(1, 1) + now() + "-- enddoc\n" +
         copiesPrompt(2, answer::Ok) + titleBlock() + rows(1, 1) + "BOT\n" + footer(1, 1) + now() + "-- enddoc\n"},
    {"NoCopies", 1, 7, 2, 3, 3, 1, 3, 0, 0, {}, PrintOutcome::Completed, "-- enddoc\n"},
};

INSTANTIATE_TEST_SUITE_P(PrintJob, PrintJobCase, ::testing::ValuesIn(kJobCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Run {
    RecordingPrinter printer;
    core::TableText table;
    core::打印专用 state;
    session::PrintResult result;
};

// 12 pages of one row each in style 2; the messages and how the pages fall into documents.
std::string runTwelvePages(int prnMode, std::vector<int>* pagesPerDocument) {
    RecordingPrinter printer;
    LoggingUi ui(printer);
    const core::TableText table = namedTable(12);
    core::打印专用 state = jobState(12, 1, 12, prnMode, 1);
    const auto result = session::printTable({table, pageFigures(1, 1), 2}, state, printer, ui);
    EXPECT_EQ(result.outcome, PrintOutcome::Completed);
    std::string messages;
    for (const auto& line : printer.transcript)
        if (line.rfind("? ", 0) == 0) messages += line + "\n";
    int page = 0;
    for (const auto& doc : printer.sentDocuments) {
        pagesPerDocument->push_back(int(doc.size()));
        for (const auto& p : doc) {
            ++page;
            // Every page: title block, rule, its row, bottom rule, its footer.
            EXPECT_EQ(p.lines.size(), 10u);
            EXPECT_EQ(p.lines.at(7).text.toStdString(), "r" + std::to_string(page));
            EXPECT_EQ(p.lines.back().text.toStdString(), "  共12页  第" + std::to_string(page) + "页");
        }
    }
    EXPECT_EQ(page, 12);
    return messages;
}

TEST(PrintJob, TwelvePagesPauseAfterEveryFifth) {
    std::vector<int> docs;
    const std::string messages = runTwelvePages(0, &docs);
    EXPECT_EQ(messages, now() + paper(6) + now() + paper(11) + now());
    EXPECT_EQ(docs, (std::vector<int>{5, 5, 2}));
}

// The pages as the job begins them, for whoever shows progress: pages 3 to 5 of a twelve-page
// table, two copies: 1/6 ... 6/6, the last one reported however fast the job went.
TEST(PrintJob, ReportsThePagesItBeginsOfAllItPrints) {
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    const auto previous = platform::setProgressSink([&](const char* task, std::int64_t done, std::int64_t total) {
        if (std::string_view(task) == session::kPagesProgressTask) reports.emplace_back(done, total);
    });
    RecordingPrinter printer;
    LoggingUi ui(printer);
    const core::TableText table = namedTable(12);
    core::打印专用 state = jobState(12, 3, 5, 0, 2);
    session::printTable({table, pageFigures(1, 1), 2}, state, printer, ui);
    platform::setProgressSink(previous);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), (std::pair<std::int64_t, std::int64_t>{6, 6}));
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_LT(reports[i - 1].first, reports[i].first);
}

TEST(PrintJob, TwelvePagesPauseAfterEveryPage) {
    std::vector<int> docs;
    const std::string messages = runTwelvePages(1, &docs);
    std::string expected;
    for (int page = 1; page < 12; ++page) expected += now() + paper(page + 1);
    expected += now();
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(docs, std::vector<int>(12, 1));
}

// Every operation of a one-page job: page setup, the three fonts, the title centred on the table.
TEST(PrintJob, FullTranscriptOfOnePage) {
    RecordingPrinter printer;
    LoggingUi ui(printer);
    const core::TableText table = namedTable(1);
    core::打印专用 state = jobState(1, 1, 1, 0, 1);
    session::printTable({table, pageFigures(20, 26), 0}, state, printer, ui);
    // Table width: "MID" in the body font, 3 x 10 x 10 = 300; "TITLE " in the title font 6 x 10 x 16
    // = 960; the title starts (300 - 960) / 2 left of the table's edge.
    EXPECT_EQ(printer.transcriptText(),
              "enddoc\n"
              "width 12000\nheight 16000\nscale -567 0 12000 16000\nx 0\n"
              "font 宋体\nsize 10\nbold 0\n"
              "font 黑体\nsize 16\nbold 1\nunderline 1\nx -330\nprint TITLE\nunderline 0\n"
              "font 楷体\nsize 9\nbold 0\nprint \nprint \nprint DATE\n"
              "font 宋体\nsize 10\nbold 0\nprint TOP\nprint HEAD\n"
              "print MID\nprint r1\nprint BOT\nprint   共1页  第1页\n"
              "? 现在就进行打印吗？ [36] -> 6\nenddoc\n");
    ASSERT_EQ(printer.sentDocuments.size(), 1u);
    const auto& lines = printer.sentDocuments[0].at(0).lines;
    EXPECT_EQ(lines.at(0).font.toStdString(), "黑体 16 B U");
    EXPECT_EQ(lines.at(3).font.toStdString(), "楷体 9");
    EXPECT_EQ(lines.at(4).font.toStdString(), "宋体 10");
}

// After a pause and after the copies prompt, the page setup comes again before the next line.
TEST(PrintJob, PageSetupAgainAfterEveryEnd) {
    RecordingPrinter printer;
    LoggingUi ui(printer);
    const core::TableText table = namedTable(2);
    core::打印专用 state = jobState(2, 1, 2, 1, 2);
    session::printTable({table, pageFigures(1, 1), 1}, state, printer, ui);
    int ends = 0;
    for (std::size_t i = 0; i < printer.transcript.size(); ++i) {
        if (printer.transcript[i] != "enddoc" || i + 2 >= printer.transcript.size()) continue;
        ++ends;
        if (ends == 1) continue;  // the end at the start of the job
        // enddoc, the prompt, then the page setup.
        EXPECT_EQ(printer.transcript[i + 2], "width 12000") << "after end " << ends;
    }
    EXPECT_EQ(ends, 4);  // start, page 1, page 2 (copy 1), page 1 (copy 2); the last end is the final one
}

TEST(PrintJob, AnswersDecideWhichCopiesAreSent) {
    RecordingPrinter printer;
    LoggingUi ui(printer, {answer::No, answer::Ok, answer::Yes});
    const core::TableText table = namedTable(3);
    core::打印专用 state = jobState(1, 1, 1, 0, 2);
    session::printTable({table, pageFigures(20, 26), 0}, state, printer, ui);
    EXPECT_EQ(printer.sentDocuments.size(), 1u);  // copy 1 was discarded, copy 2 sent
}

TEST(PrintJob, ProportionalFontFailsTheFontCheck) {
    RecordingPrinter printer;
    LoggingUi ui(printer);
    printer.widthRule = [](const QString& text, const FontState& f) {
        double w = 0;
        for (char32_t c : text.toUcs4()) w += (c > 128 ? 18.0 : 9.5) * f.size;
        return w;
    };
    const core::TableText table = namedTable(3);
    core::打印专用 state = jobState(1, 1, 1, 0, 1);
    const auto result = session::printTable({table, pageFigures(20, 26), 0}, state, printer, ui);
    EXPECT_EQ(result.outcome, PrintOutcome::RefusedFont);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(flatten(printer.transcript),
              "-- enddoc\n?     此种字体、此种字号打印出的\\n\\n表格线不齐，请换一种设置。   [64] -> 1\n-- killdoc\n");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title.toStdString(), "提示信息");
    EXPECT_TRUE(printer.sentDocuments.empty());
}

TEST(PrintJob, TitleNarrowerThanTableIsCentred) {
    RecordingPrinter printer;
    LoggingUi ui(printer);
    core::TableText table = namedTable(1);
    table.strLines[5] = std::string(20, 'M');  // 20 x 100 = 2000 wide in the body font
    core::打印专用 state = jobState(1, 1, 1, 0, 1);
    session::printTable({table, pageFigures(20, 26), 0}, state, printer, ui);
    // "TITLE " is 960 wide in the title font: (2000 - 960) / 2.
    EXPECT_EQ(printer.sentDocuments.at(0).at(0).lines.at(0).x, 520);
}

}  // namespace
}  // namespace velmora::testing
