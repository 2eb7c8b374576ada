// The print job in text mode against the PDF route: a table built from a real SQLite file and
// laid out on the text-mode printer is printed by the same job twice, as the printer's byte
// stream (read back by the test reader) and as PDF (read back by pdftotext). For the three
// styles, page ranges, copies and pauses both give exactly the page plan's lines, page by page;
// the stream's lines stand on the printer's grid.
#include <Velmora/core/numbers.h>
#include <Velmora/core/print_state.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/page_painter.h>
#include <Velmora/output/page_plan.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/text_mode_printer.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/session/context.h>
#include <Velmora/session/print_job.h>
#include <Velmora/session/table_document.h>

#include "support/escp_reader.h"
#include "support/job_fixture.h"
#include "support/output_folder.h"
#include "support/pdf_readback.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace velmora::testing {
namespace {

namespace answer = session::answer;
using session::PrintOutcome;

// 80 rows: three pages in both paged styles on fanfold with a 10 pt body.
const char* kGoods =
    "CREATE TABLE 货品(编号 INTEGER, 名称 VARCHAR(8), 数量 INTEGER, 金额 REAL);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80)"
    " INSERT INTO 货品 SELECT i, '货品' || i, i * 7 % 113, i * 12.5 FROM n;";

std::string collapsed(const QString& line) {
    static const QRegularExpression blanks(QStringLiteral(" +"));
    QString text = line;
    text.replace(blanks, QStringLiteral(" "));
    return text.trimmed().toStdString();
}

// The non-empty lines of the planned pages `printed`, in pdfLines' form.
std::string plannedText(const core::TableText& table, const core::PageLayout& layout, int style, int pages,
                        const std::vector<int>& printed) {
    const output::PagePlan plan({style, layout.lonRows1, layout.lonRowsN, table.intLine});
    std::string out;
    for (const int n : printed) {
        out += "--- page\n";
        for (const output::PlannedLine& line : plan.page(n).lines()) {
            const QString text = line.role == output::LineRole::Footer
                                     ? output::footerText(layout.strIndent, pages, QString::number(n), output::Medium::Paper)
                                     : QString::fromStdString(table.strLines.at(std::size_t(line.index)));
            const std::string shown = collapsed(text);
            if (!shown.empty()) out += shown + "\n";
        }
    }
    return out;
}

// Style 0 runs on over as many sheets as it needs, which differ between devices: compared as one run.
std::string withoutPageBreaks(std::string text) {
    for (std::size_t at; (at = text.find("--- page\n")) != std::string::npos;) text.erase(at, 9);
    return text;
}

struct JobCase {
    const char* name;
    int style;
    int from, to;  // 0: all pages
    int prnMode;   // 0 a pause every five pages, 1 after every page
    int copies;
    std::deque<int> answers;  // then Yes/OK
    std::vector<int> printed;  // the planned pages on paper, in order
    int documents;
};
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class TextModeJob : public ::testing::TestWithParam<JobCase> {
protected:
    void SetUp() override {
        output::ensureFonts();
        ASSERT_TRUE(dir_.isValid());
        set_ = std::make_unique<platform::DaoRecordset>(db_.path(), QStringLiteral("SELECT * FROM 货品"));
        state_.strSetKind = QStringLiteral("DAO");
        state_.objDaoSet = set_.get();
        state_.strTitle = QStringLiteral("货品清单");
        state_.bolSeqNo = core::kTrue;
        state_.lonPaperW = 21000;
        state_.lonPaperH = 16032;
        state_.strBtName = state_.strBrName = state_.strBbName = QStringLiteral("宋体");
        state_.intBtSize = 16;  // enlarged on the printer
        state_.bolBtBold = core::kTrue;
        state_.intBrSize = 9;
        state_.intBbSize = 10;
    }
    void TearDown() override { set_.reset(); }

    // The table built and laid out on the text-mode printer in `style`, the margin 10 mm.
    session::TableDocument& document(int style) {
        state_.intStyle = std::int16_t(style);
        doc_ = std::make_unique<session::TableDocument>(session::Context{state_, output::DeviceSlot::over(text_), *ui_});
        EXPECT_TRUE(doc_->open()) << doc_->loadFailure().toStdString();
        EXPECT_TRUE(doc_->setMargin(QStringLiteral("10")));
        return *doc_;
    }

    // The job of `c` on `printer`, on a copy of the state: the print settings as chosen.
    session::PrintResult print(const session::TableDocument& doc, const JobCase& c, output::Printer& printer) {
        core::打印专用 s = state_;
        s.intFromPage = std::int16_t(c.from ? c.from : 1);
        s.intToPage = std::int16_t(c.to ? c.to : s.intPages);
        s.intPrnMode = std::int16_t(c.prnMode);
        s.intCopies = std::int16_t(c.copies);
        RecordingPrinter log;
        LoggingUi ui(log, c.answers);
        return session::printTable(doc.jobInput(), s, printer, ui);
    }

    SqliteFixture db_{kGoods};
    QTemporaryDir dir_;
    core::打印专用 state_;
    std::unique_ptr<platform::DaoRecordset> set_;
    ScopedScriptedUi ui_;
    output::TextModePrinter text_;  // the session lays out and prints on it
    std::unique_ptr<session::TableDocument> doc_;
};

TEST_P(TextModeJob, StreamAndPdfHoldThePlannedLines) {
    const JobCase& c = GetParam();
    ui_->setLenient(true);
    session::TableDocument& doc = document(c.style);
    ASSERT_TRUE(doc.layout().fits);
    ASSERT_EQ(state_.intPages, c.style == 0 ? 1 : 3) << "the cases assume three pages";

    output::TextModePrinter& text = text_;
    text.setTextOutput(dir_.filePath("job.prn"));
    const session::PrintResult sentText = print(doc, c, text);
    ASSERT_EQ(sentText.outcome, PrintOutcome::Completed) << sentText.message.toStdString();
    text.completeOutput();

    output::QtPrinter pdf;
    pdf.setPdfOutput(dir_.filePath("job.pdf"));
    const session::PrintResult sentPdf = print(doc, c, pdf);
    ASSERT_EQ(sentPdf.outcome, PrintOutcome::Completed) << sentPdf.message.toStdString();
    pdf.completeOutput();

    const EscpReading stream = readEscp(fileBytes(dir_.filePath("job.prn")));
    ASSERT_TRUE(stream.ok()) << stream;
    EXPECT_EQ(stream.documents, c.documents);
    EXPECT_EQ(sentText.documentsSent, c.documents);
    const std::string planned = plannedText(doc.table(), doc.layout(), c.style, state_.intPages, c.printed);
    if (c.style == 0) {
        EXPECT_EQ(withoutPageBreaks(escpPagesText(stream)), withoutPageBreaks(planned));
        EXPECT_EQ(withoutPageBreaks(pdfLines(dir_.filePath("job.pdf"))), withoutPageBreaks(planned));
    } else {
        EXPECT_EQ(escpPagesText(stream), planned);
        EXPECT_EQ(pdfLines(dir_.filePath("job.pdf")), planned);
        EXPECT_EQ(int(stream.pages.size()), int(c.printed.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, TextModeJob,
    ::testing::Values(
        // Style 0 is one run whatever the range; its table is longer than a sheet.
        JobCase{"Unpaged", 0, 0, 0, 0, 1, {}, {1}, 1},
        JobCase{"SingleTitleAll", 1, 0, 0, 0, 1, {}, {1, 2, 3}, 1},
        JobCase{"SingleTitleRangeTwoToTwo", 1, 2, 2, 0, 1, {}, {2}, 1},
        JobCase{"TitleEveryPageRangeTwoToThree", 2, 2, 3, 0, 1, {}, {2, 3}, 1},
        JobCase{"TwoCopies", 2, 0, 0, 0, 2, {}, {1, 2, 3, 1, 2, 3}, 2},
        // A pause after every page, each its own document; page 2's is answered No.
        JobCase{"PauseEveryPageSecondDropped", 1, 0, 0, 1, 1,
                {answer::Yes, answer::Ok, answer::No, answer::Ok, answer::Yes}, {1, 3}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Every line of the stream stands where the printer's grid puts it: the body one line spacing
// (the body font's step) below the line above, at the margin; the title enlarged and centred over
// the table; the date block under it at the margin.
TEST_F(TextModeJob, LinesStandOnThePrintersGrid) {
    ui_->setLenient(true);
    session::TableDocument& doc = document(2);
    output::TextModePrinter& text = text_;
    text.setFontName(state_.strBbName);
    text.setFontSize(state_.intBbSize);
    const int body = text.currentForm().lineStep;
    EXPECT_EQ(doc.layout().hB, body * 8) << "the layout steps rows by the printer's line spacing";
    text.setTextOutput(dir_.filePath("grid.prn"));
    const JobCase all{"", 2, 1, 1, 0, 1, {}, {1}, 1};
    ASSERT_EQ(print(doc, all, text).outcome, PrintOutcome::Completed);
    text.completeOutput();
    const EscpReading stream = readEscp(fileBytes(dir_.filePath("grid.prn")));
    ASSERT_TRUE(stream.ok()) << stream;
    ASSERT_EQ(stream.pages.size(), 1u);
    EXPECT_EQ(stream.lineSpacing, body);
    EXPECT_EQ(stream.pageLength, 2004);  // 16032 twips
    const std::vector<EscpLine> lines = stream.pages[0].lines();
    ASSERT_GT(lines.size(), 8u);

    // The job's scale puts the margin and the paper width (which includes it) over the paper, so
    // a user unit is `k` twips on the device; a column of ESC $ is 24 twips, 3 dots.
    const double k = double(state_.lonPaperW) / (state_.lonPaperW + state_.lonLeft);
    const auto dotsAt = [&](double userX) { return 3 * int(std::lround((userX + state_.lonLeft) * k / 24)); };
    const int margin = dotsAt(0);
    const QString rule = QString::fromStdString(doc.table().strLines[5]);
    const double tableWidth = core::roundHalfEven(2 * int(rule.size()) * 96.0 / k);
    const QString title = QString::fromStdString(doc.table().strLines[0]);
    EXPECT_EQ(lines[0].text, title.chopped(1)) << "the title line but its last blank, which carries no ink";
    EXPECT_TRUE(lines[0].enlarged);
    const double titleWidth = 2 * 96.0 * (2 * (title.size() - 2) + 3) / k;  // its ideographs and three blanks
    EXPECT_EQ(lines[0].x, dotsAt((tableWidth - titleWidth) / 2));
    EXPECT_EQ(lines[1].text.trimmed(), QString::fromStdString(doc.table().strLines[2]).trimmed());
    EXPECT_EQ(lines[1].x, margin);
    // The footer's indent is skipped, not sent: the footer starts at its first ink.
    const int indent = 12 * int(doc.layout().strIndent.size());
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].x, margin + (i + 1 == lines.size() ? indent : 0)) << lines[i].text.toStdString();
        if (i > 2) {
            EXPECT_EQ(lines[i].top - lines[i - 1].top, body) << lines[i].text.toStdString();
        }
    }
    // Every table line is as wide as the rule line: a Chinese character takes exactly two cells.
    EXPECT_EQ(stream.fullWidthDots, 2 * stream.cellDots);
    for (const EscpText& t : stream.pages[0].texts)
        if (t.text.startsWith(rule.front()) || t.text.startsWith(QString::fromStdString(doc.table().strLines[3]).front())) {
            EXPECT_EQ(t.width, 2 * int(rule.size()) * stream.cellDots) << t.text.toStdString();
        }
    EXPECT_EQ(lines[2].text, QString::fromStdString(doc.table().strLines[3]));
    EXPECT_EQ(lines[3].text, QString::fromStdString(doc.table().strLines[4]));
}

// The job's questions and pauses are the PDF route's, and so are the documents: each ended one
// is one ESC @ document in the stream, and those ended before a Cancel at a paper prompt are
// written when the job ends.
TEST_F(TextModeJob, CancelAtThePaperPromptKeepsTheEndedDocuments) {
    session::TableDocument& doc = document(2);
    output::TextModePrinter& text = text_;
    text.setTextOutput(dir_.filePath("cancel.prn"));
    const JobCase c{"", 2, 0, 0, 1, 1, {answer::Yes, answer::Cancel}, {1}, 1};
    const session::PrintResult result = print(doc, c, text);
    EXPECT_EQ(result.outcome, PrintOutcome::Cancelled);
    EXPECT_EQ(result.documentsSent, 1);
    // The job settles its output when it ends: the file is there without a finish.
    const EscpReading stream = readEscp(fileBytes(dir_.filePath("cancel.prn")));
    ASSERT_TRUE(stream.ok()) << stream;
    EXPECT_EQ(stream.documents, 1);
    EXPECT_EQ(escpPagesText(stream), plannedText(doc.table(), doc.layout(), 2, state_.intPages, {1}));
}

}  // namespace
}  // namespace velmora::testing
