// Text mode on paper, as the test reader's model of the printer prints the stream of a real job:
// glyph cells with their spacing, the carriage's right margin and its automatic wrap, the form
// of each page. For the three styles, copies, ranges, enlarged and normal titles, fanfold and A4,
// both carriages and a table wider than the carriage: no unprinted dot along a rule or between
// the rows of a vertical rule, nothing past the carriage or the paper, nothing the printer
// would wrap, every page within its form, and the forms adding up to the paper.
#include <Velmora/core/print_state.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/text_mode_printer.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/session/context.h>
#include <Velmora/session/print_job.h>
#include <Velmora/session/table_document.h>

#include "support/escp_reader.h"
#include "support/job_fixture.h"
#include "support/output_folder.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace velmora::testing {
namespace {

// 80 rows of four columns: three pages in the paged styles on fanfold.
const char* kNarrow =
    "CREATE TABLE t(编号 INTEGER, 名称 VARCHAR(8), 数量 INTEGER, 金额 REAL);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80)"
    " INSERT INTO t SELECT i, '货品' || i, i * 7 % 113, i * 12.5 FROM n;";

// 40 rows of twenty columns: far wider than a 136-column carriage.
std::string wideTable() {
    std::string columns, values;
    for (int c = 1; c <= 20; ++c) {
        columns += (c > 1 ? ", " : "") + std::string("列") + std::to_string(c) + " VARCHAR(10)";
        values += (c > 1 ? " || ', ' || " : "") + std::string("'值' || i");
    }
    std::string insert;
    // Each value names its column and row: the third column is written as '值3_' || i, which gives
    // 值3_7 in row 7. The longest value, 值20_40, has six characters and stays within VARCHAR(10).
    for (int c = 1; c <= 20; ++c) insert += (c > 1 ? ", " : "") + std::string("'值") + std::to_string(c) + "_' || i";
    return "CREATE TABLE t(" + columns + ");"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
           " INSERT INTO t SELECT " + insert + " FROM n;";
}

// Twips, 1440 to the inch. At the printer's 180 dots per inch a dot is 8 twips, so the fanfold
// sheet is 2625 by 2004 dots.
constexpr std::int32_t kFanfoldW = 21000, kFanfoldH = 16032;
constexpr std::int32_t kA4W = 11906, kA4H = 16838;

// The cases fill this by position and leave the rest to the defaults, so a new field belongs at
// the end: put in the middle, it would shift the values of the longer cases.
struct PaperCase {
    // Also the test's name suffix, so it must be unique and made of letters, digits and
    // underscores, as googletest requires.
    const char* name;
    bool wide = false;   // the twenty-column table
    int style = 2;
    int from = 0, to = 0;  // 0: all pages
    int copies = 1;
    int titlePoints = 16;  // 16 enlarged, 10 normal
    std::int32_t paperW = kFanfoldW, paperH = kFanfoldH;
    int carriage = output::TextModePrinter::kCarriageFromPaper;
    // What carriage() must report once the paper is known: the cases that pass 0 as `carriage`
    // expect 80 on A4 and 136 on fanfold.
    int carriageInForce = 136;
    bool cut = false;    // lines are cut at the carriage or the paper
};
void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }

// state_ holds a plain pointer to the recordset that set_ owns, and the recordset is opened on the
// file of db_, so both must last as long as a document uses the state.
class TextModeOnPaper : public ::testing::TestWithParam<PaperCase> {
protected:
    void SetUp() override {
        output::ensureFonts();
        ASSERT_TRUE(dir_.isValid());
        const PaperCase& c = GetParam();
        db_ = std::make_unique<SqliteFixture>(c.wide ? wideTable() : std::string(kNarrow));
        set_ = std::make_unique<platform::DaoRecordset>(db_->path(), QStringLiteral("SELECT * FROM t"));
        state_.strSetKind = QStringLiteral("DAO");
        state_.objDaoSet = set_.get();
        state_.strTitle = QStringLiteral("货品清单");
        state_.bolSeqNo = core::kTrue;
        state_.lonPaperW = c.paperW;
        state_.lonPaperH = c.paperH;
        state_.strBtName = state_.strBrName = state_.strBbName = QStringLiteral("宋体");
        state_.intBtSize = std::int16_t(c.titlePoints);
        state_.bolBtBold = core::kTrue;
        state_.intBrSize = 9;
        state_.intBbSize = 10;
        state_.intStyle = std::int16_t(c.style);
        // Chosen before the test opens its document, so that the layout and the print work with
        // the same carriage.
        text_.setCarriage(c.carriage);
        ui_->setLenient(true);
    }
    void TearDown() override { set_.reset(); }

    SqliteFixture& db() { return *db_; }

    QTemporaryDir dir_;
    std::unique_ptr<SqliteFixture> db_;
    core::打印专用 state_;
    std::unique_ptr<platform::DaoRecordset> set_;
    ScopedScriptedUi ui_;
    output::TextModePrinter text_;
};

TEST_P(TextModeOnPaper, RulesAreSolidAndNothingLeavesTheCarriageOrTheForm) {
    const PaperCase& c = GetParam();
    session::TableDocument doc(session::Context{state_, output::DeviceSlot::over(text_), *ui_});
    ASSERT_TRUE(doc.open()) << doc.loadFailure().toStdString();
    ASSERT_TRUE(doc.setMargin(QStringLiteral("10")));
    ASSERT_TRUE(doc.layout().fits);
    // 24 dots of 8 twips, 192 in all: a larger step would leave white between the vertical strokes
    // of neighbouring rows.
    EXPECT_EQ(doc.layout().hB, 24 * 8) << "the body steps by the glyph height";
    // At 16 points the title is 48 dots high, 384 twips; at 10 points it takes the body's 192.
    EXPECT_EQ(doc.layout().hT, (c.titlePoints >= 16 ? 48 : 24) * 8);
    EXPECT_EQ(text_.carriage(), c.carriageInForce);

    // Copied after open() and setMargin(), because intPages must already hold the laid-out page
    // count: it is the last page when a case names none. The range and copies change only this
    // copy.
    core::打印专用 s = state_;
    s.intFromPage = std::int16_t(c.from ? c.from : 1);
    s.intToPage = std::int16_t(c.to ? c.to : s.intPages);
    s.intCopies = std::int16_t(c.copies);
    s.intPrnMode = 0;
    text_.setTextOutput(dir_.filePath("paper.prn"));
    // Cuts counted before this point are dropped, so textsCut() below speaks of this job alone.
    text_.resetCutCount();
    RecordingPrinter log;
    LoggingUi ui(log, {});
    const session::PrintResult sent = session::printTable(doc.jobInput(), s, text_, ui);
    ASSERT_EQ(sent.outcome, session::PrintOutcome::Completed) << sent.message.toStdString();
    text_.completeOutput();

    const int carriageDots = escpCarriageDots(c.carriageInForce);
    // The reader is given the carriage in force, since the right margin decides which characters
    // would wrap.
    const EscpReading r = readEscp(fileBytes(dir_.filePath("paper.prn")), carriageDots);
    ASSERT_TRUE(r.ok()) << r;
    // Once per document, because each one starts with ESC @, which resets the printer and with it
    // the spacing of two-byte characters. Any spacing left there would open gaps in the rules.
    EXPECT_EQ(r.commands.count(QStringLiteral("FS S 0 0")), r.documents);
    EXPECT_EQ(r.fullWidthDots, 2 * r.cellDots);
    EXPECT_EQ(r.wraps, 0) << "characters the printer would move onto a new line";
    EXPECT_EQ(r.ignoredPositions, 0);
    // The narrower of carriage and paper is the limit. On the wide carriage A4 is the tighter
    // bound, at 11906 / 8 = 1488 dots.
    EXPECT_LE(r.rightmost, std::min(carriageDots, int(text_.pageWidth() / 8)));
    // Checked both ways: a table that fits must lose nothing, or cutting too much would also
    // satisfy the right-edge check above.
    EXPECT_EQ(text_.textsCut() > 0, c.cut);
    // Style 0 runs on over as many sheets as it needs, so only the paged styles have a known
    // count: pages 2 to 3 give 2, and two copies of three pages give 6.
    if (c.style != 0) {
        const int pages = (c.to ? c.to : s.intPages) - (c.from ? c.from : 1) + 1;
        EXPECT_EQ(int(r.pages.size()), pages * c.copies);
    }

    // Kept as a fraction: A4 is 16838 / 8 = 2104.75 dots, which no form of whole dots can match
    // exactly.
    const double paperDots = c.paperH / 8.0;
    double formsTotal = 0;
    int verticalJoins = 0;
    for (std::size_t p = 0; p < r.pages.size(); ++p) {
        const EscpPage& page = r.pages[p];
        SCOPED_TRACE("page " + std::to_string(p + 1));
        formsTotal += page.formLength;
        EXPECT_LE(std::abs(page.formLength - paperDots), 5) << "the form is the paper";
        // An assertion, so the first glyph below the form ends the test instead of reporting every
        // glyph after it.
        for (const EscpGlyph& g : page.glyphs) ASSERT_LE(g.bottom, page.formLength);
        const RuleGaps gaps = ruleGaps(page);
        // Without joins the zero gap counts below would hold for a page on which no rule was
        // found.
        EXPECT_GT(gaps.horizontalJoins, 0);
        verticalJoins += gaps.verticalJoins;
        EXPECT_EQ(gaps.horizontalGapDots, 0) << "first at top " << gaps.firstGapTop;
        EXPECT_EQ(gaps.verticalGapDots, 0) << "first at top " << gaps.firstGapTop;
    }
    EXPECT_GT(verticalJoins, 100);
    // The tolerance does not grow with the pages, so rounding must not add up: forms of 2106 dots
    // on A4 pass one by one, but three of them are 3.75 dots too long and fail here.
    EXPECT_LE(std::abs(formsTotal - paperDots * double(r.pages.size())), 3) << "the forms add up to the paper";
}

INSTANTIATE_TEST_SUITE_P(
    Papers, TextModeOnPaper,
    ::testing::Values(PaperCase{"UnpagedOnFanfold", false, 0},
                      PaperCase{"SingleTitleOnFanfold", false, 1},
                      PaperCase{"TitleEveryPageTwoCopies", false, 2, 0, 0, 2},
                      PaperCase{"RangeTwoToThree", false, 2, 2, 3},
                      PaperCase{"NormalSizeTitle", false, 2, 0, 0, 1, 10},
                      PaperCase{"A4TakesTheNarrowCarriage", false, 2, 0, 0, 1, 16, kA4W, kA4H, 0, 80},
                      PaperCase{"A4OnTheWideCarriage", false, 1, 0, 0, 1, 16, kA4W, kA4H, 136, 136},
                      PaperCase{"FanfoldOnTheNarrowCarriage", false, 2, 0, 0, 1, 16, kFanfoldW, kFanfoldH, 80, 80},
                      PaperCase{"WideTableCutAtTheWideCarriage", true, 2, 0, 0, 1, 16, kFanfoldW, kFanfoldH, 0, 136, true},
                      PaperCase{"WideTableCutAtTheNarrowCarriage", true, 1, 0, 0, 2, 16, kFanfoldW, kFanfoldH, 80, 80, true},
                      PaperCase{"WideTableCutAtTheA4Paper", true, 0, 0, 0, 1, 16, kA4W, kA4H, 136, 136, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
