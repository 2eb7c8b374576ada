// The print job on the real printer writing a PDF file, read back with pdftotext: the pages the
// user sent are there with exactly the table's lines, a discarded batch leaves nothing, and a
// printer whose output cannot be written takes the failure path with its reason.
#include "printing/print_job.h"

#include "job_fixture.h"
#include "platform/qt_printer.h"
#include "platform/fonts.h"
#include "support/pdf_readback.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using printing::PrintOutcome;
namespace answer = platform::answer;

capture::TableText boxTable() {
    capture::TableText t;
    t.strLines = {"测试表", "", "打印日期：1999年3月9日", "┌──┬──┐", "│名称│数量│", "├──┼──┤"};
    for (const char* row : {"│甲乙│  12│", "│丙丁│  34│", "│戊己│  56│", "│庚辛│  78│", "│壬癸│  90│"})
        t.strLines.push_back(row);
    t.strLines.push_back("└──┴──┘");
    t.intLine = std::int16_t(t.strLines.size() - 1);
    return t;
}

打印专用 a4State(int pages, int from, int to, int prnMode, int copies) {
    打印专用 s = jobState(pages, from, to, prnMode, copies);
    s.lonPaperW = 11906;
    s.lonPaperH = 16838;
    s.lonLeft = 0;
    s.strBtName = QStringLiteral("宋体");
    s.strBrName = QStringLiteral("宋体");
    s.bolBtUnder = kFalse;
    return s;
}

// The non-empty lines of every page, blanks collapsed; pages separated by "--- page".
std::string pdfLines(const QString& path) {
    std::string out;
    for (const QString& page : pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
        if (page.trimmed().isEmpty()) continue;
        out += "--- page\n";
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) out += line.trimmed().toStdString() + "\n";
    }
    return out;
}

std::string pageText(int page, const std::vector<int>& rows) {
    static const char* kRows[] = {"│甲乙│ 12│", "│丙丁│ 34│", "│戊己│ 56│", "│庚辛│ 78│", "│壬癸│ 90│"};
    std::string out = "--- page\n测试表\n打印日期：1999年3月9日\n┌──┬──┐\n│名称│数量│\n";
    for (int r : rows) out += std::string("├──┼──┤\n") + kRows[r - 1] + "\n";
    return out + "└──┴──┘\n共3页 第" + std::to_string(page) + "页\n";
}

class PrintJobPdf : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ensureFonts();
        ASSERT_TRUE(dir_.isValid());
    }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

// Style 2, two rows a page, a pause after every page; page 2 is answered No.
TEST_F(PrintJobPdf, SentPagesHoldExactlyTheTableLines) {
    const QString out = path("job.pdf");
    const capture::TableText table = boxTable();
    {
        platform::QtPrinter printer;
        printer.setPdfOutput(out);
        RecordingPrinter log;
        LoggingUi ui(log, {answer::Yes, answer::Ok, answer::No, answer::Ok, answer::Yes});
        打印专用 state = a4State(3, 1, 3, 1, 1);
        const auto result = printing::printTable({table, QStringLiteral("  "), 2, 2, 2}, state, printer, ui);
        ASSERT_EQ(result.outcome, PrintOutcome::Completed) << result.message.toStdString();
        EXPECT_EQ(result.documentsSent, 2);
        printer.finish();
    }
    EXPECT_EQ(pdfPages(out), 2);
    EXPECT_EQ(pdfLines(out), pageText(1, {1, 2}) + pageText(3, {5}));
}

TEST_F(PrintJobPdf, TwoCopiesGiveThePagesTwice) {
    const QString out = path("copies.pdf");
    const capture::TableText table = boxTable();
    {
        platform::QtPrinter printer;
        printer.setPdfOutput(out);
        RecordingPrinter log;
        LoggingUi ui(log);
        打印专用 state = a4State(3, 2, 3, 0, 2);
        const auto result = printing::printTable({table, QStringLiteral("  "), 2, 2, 2}, state, printer, ui);
        ASSERT_EQ(result.outcome, PrintOutcome::Completed) << result.message.toStdString();
        printer.finish();
    }
    const std::string once = pageText(2, {3, 4}) + pageText(3, {5});
    EXPECT_EQ(pdfLines(out), once + once);
}

TEST_F(PrintJobPdf, UnwritablePdfTakesTheFailurePathWithTheReason) {
    // The folder goes away after the output was chosen, as a removed network share would.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("gone-folder")));
    platform::QtPrinter printer;
    printer.setPdfOutput(path("gone-folder/job.pdf"));
    ASSERT_TRUE(QDir(path("gone-folder")).removeRecursively());
    RecordingPrinter log;
    LoggingUi ui(log);
    const capture::TableText table = boxTable();
    打印专用 state = a4State(3, 1, 3, 0, 1);
    const auto result = printing::printTable({table, QStringLiteral("  "), 2, 2, 2}, state, printer, ui);
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("出现错误，请检查！\n")));
    EXPECT_TRUE(result.message.contains(QStringLiteral("gone-folder"))) << result.message.toStdString();
    EXPECT_EQ(ui.shown.back().text, result.message);
}

}  // namespace
}  // namespace velmora::testing
