// The session on the text-mode printer: the layout counts rows by the printer's line spacing and
// page length, the preview steps its rows as the printer does, and the paper button's printer
// dialog can switch the session's printer into text mode, the window's layout then running on it.
#include <Velmora/core/print_state.h>
#include <Velmora/output/page_painter.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/text_mode_printer.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/session/context.h>
#include <Velmora/session/paper_selection.h>
#include <Velmora/session/print_target.h>
#include <Velmora/session/table_document.h>

#include "support/recording_printer.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora::testing {
namespace {

namespace answer = session::answer;

class TextModeSession : public ::testing::Test {
protected:
    void SetUp() override {
        set_ = std::make_unique<platform::DaoRecordset>(db_.path(), QStringLiteral("SELECT * FROM t"));
        s_.strSetKind = QStringLiteral("DAO");
        s_.objDaoSet = set_.get();
        s_.lonPaperW = 21000;
        s_.lonPaperH = 16032;
        s_.strBtName = s_.strBrName = s_.strBbName = QStringLiteral("宋体");
        s_.intBtSize = 16;
        s_.intBrSize = 9;
        s_.intBbSize = 10;
        s_.intStyle = 1;
        ui_->setLenient(true);
    }
    void TearDown() override { set_.reset(); }
    session::Context context() { return {s_, output::DeviceSlot::over(text_), *ui_}; }
    SqliteFixture db_{
        "CREATE TABLE t(名称 VARCHAR(8), 数量 INTEGER);"
        "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 80)"
        "  INSERT INTO t SELECT '行' || i, i FROM c;"};
    core::打印专用 s_;
    std::unique_ptr<platform::DaoRecordset> set_;
    ScopedScriptedUi ui_;
    output::TextModePrinter text_;
};

// Fanfold of 16032 twips; the title (16 pt) enlarged, 48 dots; the date (9 pt) and the body
// (10 pt) one glyph height, 24 dots = 192 twips. Rows on page 1: (16032 − 384 − 3 × 192 − 2200)
// / 192 / 2 = 33.5 → 33; on later pages (16032 − 1960) / 192 / 2 = 36.6 → 36; 80 rows: 3 pages.
TEST_F(TextModeSession, LayoutCountsThePrintersLines) {
    session::TableDocument doc(context());
    ASSERT_TRUE(doc.open());
    EXPECT_EQ(doc.layout().hT, 384);
    EXPECT_EQ(doc.layout().hD, 192);
    EXPECT_EQ(doc.layout().hB, 192);
    EXPECT_EQ(doc.layout().lonRows1, 33);
    EXPECT_EQ(doc.layout().lonRowsN, 36);
    EXPECT_EQ(s_.intPages, 3);
}

// The preview draws its rows one printer line apart, so it shows the page the printer prints.
TEST_F(TextModeSession, PreviewStepsRowsAsThePrinterDoes) {
    session::TableDocument doc(context());
    ASSERT_TRUE(doc.open());
    RecordingPrinter canvas;  // its own fonts step 10 pt × 25 = 250 twips a line
    output::PreviewTarget target{canvas, 12000, 20000, {}, {}};
    output::PreviewInput input{doc.table(), core::pageFormat(s_), 1, QStringLiteral(""), QStringLiteral("1"), 0, doc.layout()};
    ASSERT_TRUE(output::drawPreview(target, input).drawn);
    const auto& lines = canvas.openPages.at(0).lines;
    std::vector<double> rowTops;
    for (const PrintedLine& line : lines)
        if (line.text.startsWith(QStringLiteral("┃")) || line.text.startsWith(QStringLiteral("┠"))) rowTops.push_back(line.y);
    ASSERT_GT(rowTops.size(), 10u);
    for (std::size_t i = 1; i < rowTops.size(); ++i) EXPECT_DOUBLE_EQ(rowTops[i] - rowTops[i - 1], 192) << i;
}

// 纸 张, No, and in the printer dialog a queue with 文本方式 ticked: the session's printer (the
// PDF and CUPS one) is replaced by the text-mode printer, its paper in the print state,
// and the relayout already measures as the dot-matrix printer prints.
TEST_F(TextModeSession, PaperButtonSwitchesThePrinterIntoTextMode) {
    const auto devices = std::make_shared<output::DeviceSlot>(std::make_shared<output::QtPrinter>());
    s_.lonLeft = 567;
    ui_->expect(session::paperQuestion(), session::mb::YesNo + session::mb::Question, answer::No);
    ui_->onPrinterSetup = [](output::DeviceSlot& slot) {
        output::Printer& p = slot.current();
        output::PrinterSetup choice = *session::printerSetupOf(p);
        choice.queue = QStringLiteral("dot_matrix");
        choice.pdfPath.clear();
        choice.textMode = true;
        choice.layout.setPageSize(QPageSize(QSizeF(210, 140), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        session::applyPrinterSetup(slot, choice);
    };
    double bodyStep = 0;
    const bool changed = session::choosePaperForWindow({s_, devices, *ui_}, nullptr, [&] {
        output::Printer& printer = devices->current();
        printer.setFontName(QStringLiteral("宋体"));
        printer.setFontSize(10);
        bodyStep = printer.textHeight(QStringLiteral("文本行高"));
    });
    EXPECT_TRUE(changed);
    output::Printer& printer = devices->current();
    EXPECT_EQ(bodyStep, 192) << "24/180 inch: the printer's glyph height";
    EXPECT_TRUE(printer.setup().textMode);
    EXPECT_EQ(printer.outputDescription(), QStringLiteral("CUPS queue dot_matrix (text mode)"));
    EXPECT_EQ(printer.textWidth(QStringLiteral("田2")), 3 * 96);
    EXPECT_EQ(printer.pageWidth(), 11906);
    EXPECT_EQ(printer.pageHeight(), 7937);
    EXPECT_EQ(s_.lonPaperW, 11906 + 567);
    EXPECT_EQ(s_.lonPaperH, 7937);

    // The same dialog with the box cleared: PDF printing again, with the paper and the font.
    output::PrinterSetup back = printer.setup();
    back.textMode = false;
    session::applyPrinterSetup(*devices, back);
    output::Printer& page = devices->current();
    EXPECT_FALSE(page.setup().textMode);
    EXPECT_EQ(page.pageWidth(), 11906);
    EXPECT_EQ(page.fontSize(), 10);
    EXPECT_NE(page.textWidth(QStringLiteral("田2")), 3 * 96);
}

// Fanfold chosen, then 纸 张, No, and 文本方式 ticked with the paper left as the dialog shows it:
// one step, and the paper is still fanfold (its size to the twip, its pauses), now printed in
// text mode.
TEST_F(TextModeSession, TickingTextModeKeepsFanfold) {
    const auto devices = std::make_shared<output::DeviceSlot>(std::make_shared<output::QtPrinter>());
    s_.lonLeft = 567;
    ui_->expect(session::paperQuestion(), session::mb::YesNo + session::mb::Question, answer::Yes);
    ASSERT_TRUE(session::choosePaperForWindow({s_, devices, *ui_}, nullptr, {}));
    ASSERT_EQ(s_.bolFanfold, core::kTrue);
    const std::int32_t width = s_.lonPaperW, height = s_.lonPaperH;
    const std::int16_t mode = s_.intPrnMode;
    ui_->expect(session::paperQuestion(), session::mb::YesNo + session::mb::Question, answer::No);
    ui_->onPrinterSetup = [](output::DeviceSlot& slot) {
        output::Printer& p = slot.current();
        output::PrinterSetup choice = *session::printerSetupOf(p);
        choice.queue = QStringLiteral("dot_matrix");
        choice.pdfPath.clear();
        choice.textMode = true;
        // The dialog hands back the paper in its own units: a few twips off.
        choice.layout.setPageSize(QPageSize(choice.layout.pageSize().size(QPageSize::Point), QPageSize::Point, QString(),
                                            QPageSize::ExactMatch));
        session::applyPrinterSetup(slot, choice);
    };
    ASSERT_TRUE(session::choosePaperForWindow({s_, devices, *ui_}, nullptr, {}));
    output::Printer& printer = devices->current();
    EXPECT_TRUE(printer.setup().textMode);
    EXPECT_EQ(s_.bolFanfold, core::kTrue);
    EXPECT_EQ(s_.intPrnMode, mode);
    EXPECT_EQ(s_.lonPaperW, width);
    EXPECT_EQ(s_.lonPaperH, height);
    EXPECT_EQ(printer.pageWidth(), width);
    EXPECT_EQ(printer.pageHeight(), height);
}

TEST_F(TextModeSession, ATextModePrinterTakesTextModeOnly) {
    output::PrinterSetup pdf = text_.setup();
    pdf.textMode = false;
    pdf.pdfPath = QStringLiteral("/tmp/x.pdf");
    EXPECT_THROW(text_.applySetup(pdf), platform::Error);
    RecordingPrinter none;
    EXPECT_THROW(session::applyPrinterSetup(*output::DeviceSlot::over(none), text_.setup()), platform::Error);
    EXPECT_FALSE(session::printerSetupOf(none).has_value());
}

}  // namespace
}  // namespace velmora::testing
