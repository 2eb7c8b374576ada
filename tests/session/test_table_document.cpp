// The preview session without a window, over a real SQLite file: loading, the layout figures,
// the margin, the sequence-number column, totals, and a print to a real PDF file read back with
// pdftotext. Nothing here builds a widget: every test ends by checking that none exists.
#include <Velmora/session/table_document.h>
#include "support/test_context.h"

#include <Velmora/core/print_state.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/session/settings_answers.h>
#include "support/fresh_print_state.h"
#include "support/formshow_state.h"
#include "support/pdf_readback.h"
#include "support/recording_printer.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora::testing {
namespace {

using session::mb::Exclamation;
using session::mb::OkOnly;

// Rows of (商品, 数量, 金额); 数量 sums to rows * (rows + 1) / 2.
std::string shopSql(int rows) {
    // The recursive query counts x from 1 up to the row number, so row x holds 品x, x and x * 1.5:
    // with 3 rows, 品3, 3 and 4.5. Its first SELECT yields a row unconditionally, so a count of 0
    // would still give one record.
    return "CREATE TABLE t(商品 VARCHAR(6), 数量 INTEGER, 金额 DOUBLE);"
           "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
           std::to_string(rows) + ") INSERT INTO t SELECT '品' || x, x, x * 1.5 FROM c;";
}

// The state FormShow leaves for a DAO recordset: fonts 宋体 16 / 9 / 10, paper 12000 x 16000.
void shopState(core::打印专用& s, platform::ResultSet* set, int style) {
    setFormShowState(s, style, QStringLiteral("商品表"));
    s.strSetKind = QStringLiteral("DAO");
    // The state gets the bare pointer, so the recordset has to stay alive as long as a document
    // reads it. The tests declare the recordset before the document, which is therefore destroyed
    // first.
    s.objDaoSet = set;
}

// Shared ground for the document tests: a fresh print state and a scripted UI. It installs no
// printer, because the PDF test puts a real one in place while the others add a recording printer
// themselves.
class DocumentTest : public ::testing::Test {
protected:
    // Runs while the fixture's members still exist, so the UI can still be asked about the
    // messages the test announced with expect.
    void TearDown() override {
        EXPECT_TRUE(QApplication::allWidgets().isEmpty()) << "the session built a widget";
        ui->verifyAllShown();
    }
    FreshPrintState freshState_;
    ScopedScriptedUi ui;
};

// ---- Loading and layout figures ----------------------------------------------------------------

struct LayoutCase {
    const char* name;
    int style;
    int rows;
    std::int16_t pages;
    const char* caption;
};

// DocumentTest is a plain fixture without a parameter, so the parameter interface is mixed in here
// instead of deriving from TestWithParam.
class DocumentLayout : public DocumentTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    ScopedRecordingPrinter printer;
};

// RecordingPrinter heights are size * 25: title 400, date 225, body 250. Paper 16000 high:
// usable 16000 - 400 - 3 * 225 = 14925, rows on the first page floor((14925 - 2200) / 500) = 25,
// on later pages floor((16000 - 1960) / 500) = 28.
TEST_P(DocumentLayout, LoadsTheRecordsetAndLaysItOutInPages) {
    const LayoutCase& c = GetParam();
    SqliteFixture db(shopSql(c.rows));
    platform::DaoRecordset set(db.path(), QStringLiteral("SELECT * FROM t"));
    shopState(velmora::testing::printState(), &set, c.style);

    session::TableDocument doc(velmora::testing::processContext());
    ASSERT_TRUE(doc.open()) << doc.loadFailure().toStdString();
    EXPECT_TRUE(set.Eof()) << "every record was read";
    EXPECT_EQ(doc.table().intLine, 6 + c.rows);
    EXPECT_EQ(doc.table().strLines[0], " 商品表 ") << "line 0 as the first page's drawing writes it";
    EXPECT_EQ(doc.table().strLines[2], " 打印日期： 1999年 3月 9日");
    EXPECT_EQ(doc.style(), c.style);

    const core::PageLayout& l = doc.layout();
    EXPECT_TRUE(l.fits);
    EXPECT_EQ(l.hT, 400);
    EXPECT_EQ(l.hD, 225);
    EXPECT_EQ(l.hB, 250);
    EXPECT_EQ(l.lonUsableH, 14925);
    EXPECT_EQ(l.lonRows1, 25);
    EXPECT_EQ(l.lonRowsN, 28);
    EXPECT_EQ(l.pagesCaption.toStdString(), c.caption);
    // Opening also sets the print range to the whole table, from page 1 to the last page.
    EXPECT_EQ(velmora::testing::printState().intPages, c.pages);
    EXPECT_EQ(velmora::testing::printState().intFromPage, 1);
    EXPECT_EQ(velmora::testing::printState().intToPage, c.pages);

    const session::PrintJobInput input = doc.jobInput();
    // The print reads the figures from the document's one layout record, not from a copy.
    EXPECT_EQ(&input.layout, &doc.layout());
    EXPECT_EQ(input.layout.lonRows1, 25);
    EXPECT_EQ(input.layout.lonRowsN, 28);
    EXPECT_EQ(input.style, c.style);
    EXPECT_FALSE(input.layout.strIndent.isEmpty());
}

// The row counts sit on the page limits of 25 and 28. In style 1, 53 rows fill two pages exactly
// and must not start a third. In style 2, 226 rows are nine pages of 25 and one row more, so a
// tenth page. The caption pads the page count to two places, hence the blank before 1 and 3 but
// not before 10.
const LayoutCase kLayouts[] = {
    {"UnpagedIsOnePage", 0, 60, 1, "页/共 1页"},
    {"SingleTitleFirstPageThenLaterPages", 1, 60, 3, "页/共 3页"},      // 25 + 28 + 7
    {"SingleTitleExactlyTwoPages", 1, 53, 2, "页/共 2页"},              // 25 + 28
    {"TitleEachPage", 2, 60, 3, "页/共 3页"},                           // 25 + 25 + 10
    {"TitleEachPageOneFullPage", 2, 25, 1, "页/共 1页"},
    {"TitleEachPageTenPages", 2, 226, 10, "页/共10页"},
};
INSTANTIATE_TEST_SUITE_P(Styles, DocumentLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentTest, NoKindOfResultSetIsRefusedWithItsMessage) {
    ScopedRecordingPrinter printer;
    shopState(velmora::testing::printState(), nullptr, 0);
    // shopState has just set the kind to DAO, so it is cleared again afterwards. The missing kind
    // must be reported before anything is built, with the wait cursor off again.
    velmora::testing::printState().strSetKind.clear();
    ui->expect(QStringLiteral("没有指定打印的结果集类型！程序不能正确运行，请修正。"), OkOnly + session::mb::Information);
    session::TableDocument doc(velmora::testing::processContext());
    EXPECT_FALSE(doc.open());
    EXPECT_FALSE(doc.bolReady());
    EXPECT_FALSE(doc.table().built());
    EXPECT_FALSE(ui->waitCursor);
}

TEST_F(DocumentTest, AStyleOutsideTheThreeFailsTheLoadWithTheReason) {
    ScopedRecordingPrinter printer;
    SqliteFixture db(shopSql(3));
    platform::DaoRecordset set(db.path(), QStringLiteral("SELECT * FROM t"));
    shopState(velmora::testing::printState(), &set, 3);
    ui->expect(QStringLiteral("打印内容错误，请检查！\n表格样式3无效，只能是0、1或2。"), OkOnly + Exclamation);
    session::TableDocument doc(velmora::testing::processContext());
    EXPECT_FALSE(doc.open());
    // The reason kept by the document is a separate text from the message shown to the user.
    // Unlike the refusal for a missing kind, this failure still leaves bolLoaded true.
    EXPECT_EQ(doc.loadFailure(), QStringLiteral("table style 3 is not 0, 1 or 2"));
    EXPECT_TRUE(doc.bolLoaded());
    EXPECT_FALSE(ui->waitCursor);
}

// ---- Margin, sequence numbers, totals ----------------------------------------------------------

class LoadedDocument : public DocumentTest {
protected:
    void SetUp() override {
        // The document is a member and so already constructed here. The state it works from is
        // filled in between its construction and open(). A failed ASSERT in SetUp keeps the test
        // body from running.
        shopState(velmora::testing::printState(), &set_, 1);
        ASSERT_TRUE(doc_.open()) << doc_.loadFailure().toStdString();
    }
    // Uses at(), so an index past the table throws and fails the test instead of reading outside
    // the vector.
    std::string line(int i) const { return doc_.table().strLines.at(std::size_t(i)); }

    ScopedRecordingPrinter printer;
    // The order of these members matters: the recordset needs the database's path, and the
    // document is destroyed before the recordset its state points to.
    SqliteFixture db_{shopSql(3)};
    platform::DaoRecordset set_{db_.path(), QStringLiteral("SELECT * FROM t")};
    session::TableDocument doc_{velmora::testing::processContext()};
};

TEST_F(LoadedDocument, TheMarginWidensThePaperAndAPaperTooNarrowForNothingStaysLaidOut) {
    const auto width = printer->pageWidth();
    EXPECT_TRUE(doc_.setMargin(QStringLiteral("10")));
    // The box is in millimetres and the state in twips: 10 / 25.4 * 1440 = 566.9, rounded to 567.
    // The paper width grows by the same amount.
    EXPECT_EQ(velmora::testing::printState().lonLeft, 567);
    EXPECT_EQ(velmora::testing::printState().lonPaperW, width + 567);
    EXPECT_EQ(doc_.marginBox(), QStringLiteral("10"));

    EXPECT_FALSE(doc_.setMargin(QStringLiteral("mm")));
    EXPECT_EQ(velmora::testing::printState().lonLeft, 567) << "a box without a number keeps the margin";
}

TEST_F(LoadedDocument, APaperThatHoldsNoRowIsSaidAndKeepsThePageNumberIndent) {
    const QString indent = doc_.layout().strIndent;
    // By the figures above, 3000 - 400 - 3 * 225 leaves 1925 usable, less than the 2200 taken off
    // before rows are counted, so the rows on the first page come out below 1. The indent was
    // copied beforehand because layOut() works on the document's own layout record.
    velmora::testing::printState().lonPaperH = 3000;
    ui->expect(QStringLiteral("纸张设置太小，无法打印，请重设！"), OkOnly + Exclamation);
    const auto& l = doc_.layOut();
    EXPECT_FALSE(l.fits);
    EXPECT_LT(l.lonRows1, 1);
    EXPECT_EQ(l.strIndent, indent);
    EXPECT_EQ(velmora::testing::printState().intPages, 1) << "the print range of the last layout that fitted";
}

TEST_F(LoadedDocument, TheSequenceColumnComesAndGoesByRewriting) {
    // A copy, since setSeqNo rewrites the lines in place. Comparing the whole vector at the end
    // shows that switching the column off leaves nothing behind.
    const auto plain = doc_.table().strLines;
    EXPECT_EQ(line(4), "┃ 商品 │   数量   │   金额   ┃");
    EXPECT_EQ(line(6), "┃   品1│         1│       1.5┃");
    doc_.setSeqNo(true);
    EXPECT_TRUE(doc_.seqNo());
    EXPECT_EQ(line(3), "┏━━┯━━━┯━━━━━┯━━━━━┓");
    EXPECT_EQ(line(4), "┃序号│ 商品 │   数量   │   金额   ┃");
    EXPECT_EQ(line(6), "┃   1│   品1│         1│       1.5┃");
    EXPECT_EQ(line(8), "┃   3│   品3│         3│       4.5┃");
    EXPECT_EQ(line(9), "┗━━┷━━━┷━━━━━┷━━━━━┛");
    doc_.setSeqNo(false);
    EXPECT_EQ(doc_.table().strLines, plain);
}

TEST_F(LoadedDocument, TotalsOfChosenColumnsAddTheLineAndRemovingThemRestoresTheTable) {
    const auto plain = doc_.table().strLines;
    // The text column 商品 is not among the columns offered; the two number columns are, in table
    // order.
    const auto offered = doc_.offerTotals();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].name, QStringLiteral("数量"));
    EXPECT_EQ(offered[1].name, QStringLiteral("金额"));

    ASSERT_TRUE(doc_.chooseTotals({QStringLiteral("数量")}));
    EXPECT_TRUE(doc_.bolSumShown());
    EXPECT_EQ(doc_.table().intLine, 10);
    // 6 is 1 + 2 + 3 from the three rows. 金额 was offered but not chosen, so its cell stays blank.
    EXPECT_EQ(line(9), "┃  合计│         6│          ┃");
    EXPECT_EQ(line(10), plain[9]) << "the bottom rule moved below the totals";

    doc_.removeTotals();
    EXPECT_FALSE(doc_.bolSumShown());
    EXPECT_EQ(doc_.table().intLine, 9);
    // Compares up to intLine, the end of the table proper, and makes no claim about entries the
    // vector may hold beyond it.
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(line(i), plain[std::size_t(i)]) << i;
}

TEST_F(LoadedDocument, AColumnNotOfferedForTotalsAppliesNothing) {
    QStringList offered;
    // One valid and one invalid name together: the choice is all or nothing, so 数量 is not totalled
    // either. The second argument receives the names that could have been chosen.
    EXPECT_FALSE(doc_.chooseTotals({QStringLiteral("数量"), QStringLiteral("商品")}, &offered));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("数量"), QStringLiteral("金额")}));
    EXPECT_FALSE(doc_.bolSumShown());
    EXPECT_EQ(doc_.table().intLine, 9);
}

// ---- Settings answers --------------------------------------------------------------------------

struct AnswersCase {
    const char* name;
    bool fanfold;
    // Left empty, the range means the whole table, pages 1 to 4 here.
    std::optional<int> from, to;
    bool pause;
    int copies;
    bool accepted;
    // The state expected afterwards. A refused answer leaves the range at the values set before
    // the call, with no half-applied page number.
    std::int16_t fromPage, toPage, prnMode, copiesSet;
    const char* message;
};

class SettingsAnswers : public DocumentTest, public ::testing::WithParamInterface<AnswersCase> {};

TEST_P(SettingsAnswers, AreTakenAsTheDialogTakesThem) {
    const AnswersCase& c = GetParam();
    core::打印专用& s = velmora::testing::printState();
    s.intPages = 4;
    s.intFromPage = 1;
    s.intToPage = 4;
    s.intCopies = 1;
    s.bolFanfold = core::toFlag(c.fanfold);
    // Has to be announced before the call, because the message appears while answerSettings runs.
    if (!c.accepted) ui->expect(QString::fromUtf8(c.message), OkOnly + Exclamation);
    const bool accepted = session::answerSettings(s, *ui, {c.from, c.to, c.pause, c.copies});
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(s.intSetupOK, c.accepted ? core::kTrue : core::kFalse);
    EXPECT_EQ(s.intFromPage, c.fromPage);
    EXPECT_EQ(s.intToPage, c.toPage);
    EXPECT_EQ(s.intPrnMode, c.prnMode);
    EXPECT_EQ(s.intCopies, c.copiesSet);
    EXPECT_EQ(ui->beeps, c.accepted ? 0 : 1);
}

// Paper that is not fanfold gets print mode 1 even when no pause was asked for. The range 3 to 2
// lies within the four pages, so it passes the first check and is refused by the second, with its
// own message.
const AnswersCase kAnswers[] = {
    {"AllPagesOnFanfoldRunOn", true, {}, {}, false, 1, true, 1, 4, 0, 1, ""},
    {"SheetsAlwaysPause", false, {}, {}, false, 2, true, 1, 4, 1, 2, ""},
    {"RangeWithPauseOnFanfold", true, 2, 3, true, 3, true, 2, 3, 1, 3, ""},
    {"FromPageBeyondTheTable", true, 5, 5, false, 1, false, 1, 4, 0, 1, "页号必须在１和4之间，请重新输入。"},
    {"ToPageBeforeFromPage", true, 3, 2, false, 1, false, 1, 4, 0, 1, "终止页号必须大于起始页号！请重新输入。"},
};
INSTANTIATE_TEST_SUITE_P(Dialog, SettingsAnswers, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Printing to a PDF file --------------------------------------------------------------------

// A table line as pdftotext gives it back: blanks collapsed, none at either end.
std::string squeezed(const std::string& line) {
    // Expected lines go through the same squeezing as the text read back, so the PDF test compares
    // the words and rules of a line but not its column padding.
    QString text = QString::fromStdString(line);
    text.replace(QRegularExpression(" +"), " ");
    return text.trimmed().toStdString();
}

TEST_F(DocumentTest, PrintsTheChosenPagesToAPdfFile) {
    output::ensureFonts();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("商品表.pdf"));
    // setPrinter takes ownership; the bare pointer is kept to choose the output file and to
    // complete it later. It must not be used once the previous printer is back.
    auto* pdf = new output::QtPrinter;
    auto previous = output::setPrinter(std::unique_ptr<output::Printer>(pdf));
    pdf->setPdfOutput(out);

    SqliteFixture db(shopSql(80));
    platform::DaoRecordset set(db.path(), QStringLiteral("SELECT * FROM t"));
    shopState(velmora::testing::printState(), &set, 2);
    // Overrides the paper from shopState and must come before open(), which lays the pages out for
    // it.
    velmora::testing::printState().lonPaperW = 11906;  // A4 sheets: a pause after every page
    velmora::testing::printState().lonPaperH = 16838;
    ui->setLenient(true);  // every question answered Yes / OK

    session::TableDocument doc(velmora::testing::processContext());
    ASSERT_TRUE(doc.open()) << doc.loadFailure().toStdString();
    ASSERT_GE(velmora::testing::printState().intPages, 2);
    // The callback stands in for the settings dialog and picks page 2 alone, one copy. The check
    // before it makes sure that page exists, as a page beyond the table would be refused.
    const session::PrintResult& result = doc.print([&] { session::answerSettings(velmora::testing::printState(), *ui, {2, 2, false, 1}); });
    ASSERT_EQ(result.outcome, session::PrintOutcome::Completed) << result.message.toStdString();
    EXPECT_EQ(result.documentsSent, 1);
    EXPECT_EQ(doc.lastPrint().outcome, session::PrintOutcome::Completed);
    // The file has to be finished before it is read back, and while this printer still exists.
    pdf->completeOutput();
    output::setPrinter(std::move(previous));

    // Page 2 of style 2: the title block again, then the rows after the first page's.
    const auto& lines = doc.table().strLines;
    const std::int32_t rows = doc.layout().lonRows1;
    std::string expected = "--- page\n";
    for (int i : {0, 2, 3, 4}) expected += squeezed(lines[std::size_t(i)]) + "\n";
    for (std::int32_t r = 6 + rows; r < 6 + std::min(2 * rows, 80); ++r)
        expected += squeezed(lines[5]) + "\n" + squeezed(lines[std::size_t(r)]) + "\n";
    expected += squeezed(lines[std::size_t(doc.table().intLine)]) + "\n";
    // The footer's indent and the double blank between its two parts are squeezed like the table
    // lines.
    expected += "共" + std::to_string(velmora::testing::printState().intPages) + "页 第2页\n";
    EXPECT_EQ(pdfPages(out), 1);
    EXPECT_EQ(pdfLines(out), expected);
}

}  // namespace
}  // namespace velmora::testing
