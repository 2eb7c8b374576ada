// FormShow: the result set's kind and the copy of every property into the print state record.
#include <Velmora/widgets/velmora.h>
#include "support/test_context.h"
#include "support/fresh_print_state.h"
#include "support/fake_result_sets.h"
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/widgets/preview_window.h>
#include "support/recording_printer.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"
#include "support/window_parts.h"

using velmora::testing::part;

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using platform::ResultSet;
using testing::KindOnlyResultSet;

// Drives a Velmora control through FormShow and reads back the record that printState() returns,
// to pin down which property reaches which field and in what form. A test sets properties on a
// local control, usually launches it through the fixture's formShow helper, then compares fields,
// the result set references and sometimes the preview window. The fixture's doubles stand in for
// the message boxes and the printer and must outlive the window, so TearDown deletes it before
// they go. Parameterised suites at the end cover the conversions: font points to whole sizes,
// style numbers and paper measures.
QFont font(const QString& family, double points, bool bold = false, bool underline = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

// Runs FormShow the way a host does, with the desktop replaced by test doubles, and unloads
// whatever preview window it opened.
class FormShowTest : public ::testing::Test {
protected:
    // Many tests launch without a usable result set or a scripted answer, so the scripted UI is
    // made lenient before the body runs.
    void SetUp() override { ui->setLenient(true); }
    // Runs after the test body has returned, when its local control is already destroyed, so a
    // leftover window is looked up by object name among the top-level widgets. That list is
    // returned by value, so deleting a window does not disturb the loop. The fixture's members are
    // still alive here and serve the window's destructor.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("打印")) delete w;
        }
    }
    // Overwrites the about flag on each call, so a test that checks bolAbout has to call FormShow
    // itself.
    void formShow(widgets::Velmora& control) {
        control.setAboutEnable(true);  // no About box when a test closes the preview
        control.FormShow();
    }

    // Members are built in this order and destroyed in reverse, after TearDown: the printer double
    // goes first and the fresh state last.
    testing::FreshPrintState freshState_;
    testing::ScopedScriptedUi ui;
    testing::ScopedRecordingPrinter printer;
};

TEST_F(FormShowTest, NoResultSetGivesTheEmptyKind) {
    widgets::Velmora control;
    // The kind starts as DAO, so an empty string afterwards proves that FormShow cleared it and
    // did not just leave a default alone.
    control.printState().strSetKind = QStringLiteral("DAO");
    formShow(control);
    EXPECT_TRUE(control.printState().strSetKind.isEmpty());
}

TEST_F(FormShowTest, NoResultSetOpensTheWindowWithItsMessage) {
    widgets::Velmora control;
    formShow(control);
    EXPECT_NE(control.previewWindow(), nullptr);
    // The flag is OR-ed over all messages shown, so others before or after the expected one do not
    // matter. The window opens even though this one appears.
    bool told = false;
    for (const auto& m : ui->shown) told |= m.text == QStringLiteral("没有指定打印的结果集类型！程序不能正确运行，请修正。");
    EXPECT_TRUE(told);
}

TEST_F(FormShowTest, RdoKind) {
    // The control receives a bare address, so the set is declared first: locals are destroyed in
    // reverse order, and it outlives the control.
    KindOnlyResultSet set(ResultSet::Kind::Rdo);
    widgets::Velmora control;
    control.setDyReslutset(&set);
    formShow(control);
    EXPECT_EQ(control.printState().strSetKind, QStringLiteral("RDO"));
    EXPECT_EQ(control.printState().objRdoSet.data(), &set);
    EXPECT_EQ(control.printState().objDaoSet.data(), nullptr);
}

TEST_F(FormShowTest, RealSqliteRecordsetIsDaoAndLoads) {
    // One row is enough to give the Eof check below its meaning: an empty recordset would be at
    // its end before the window had read anything.
    testing::SqliteFixture db("CREATE TABLE 职工(编号 INTEGER, 姓名 VARCHAR(8)); INSERT INTO 职工 VALUES(1, '张三');");
    platform::DaoRecordset set(db.path(), QStringLiteral("SELECT * FROM 职工"));
    widgets::Velmora control;
    control.setDyReslutset(&set);
    control.setStrBgBT(QStringLiteral("职工名册"));
    formShow(control);
    EXPECT_EQ(control.printState().strSetKind, QStringLiteral("DAO"));
    EXPECT_EQ(control.printState().objDaoSet.data(), &set);
    EXPECT_EQ(control.printState().strTitle, QStringLiteral("职工名册"));
    EXPECT_NE(control.previewWindow(), nullptr);
    EXPECT_TRUE(set.Eof()) << "the window read every record";
    for (const auto& m : ui->shown) ADD_FAILURE() << "unexpected message: " << m.text.toStdString();
}

// The second launch switches the kind and fills the DAO reference without clearing the RDO one.
// Code reading the record must therefore choose by strSetKind, not by which reference is non-null.
TEST_F(FormShowTest, DaoKindKeepsTheEarlierRdoReference) {
    KindOnlyResultSet rdo(ResultSet::Kind::Rdo);
    KindOnlyResultSet dao(ResultSet::Kind::Dao);
    widgets::Velmora control;
    control.setDyReslutset(&rdo);
    formShow(control);
    control.setDyReslutset(&dao);
    formShow(control);
    EXPECT_EQ(control.printState().strSetKind, QStringLiteral("DAO"));
    EXPECT_EQ(control.printState().objDaoSet.data(), &dao);
    EXPECT_EQ(control.printState().objRdoSet.data(), &rdo);
}

TEST_F(FormShowTest, AnObjectOfNoKnownKindGivesTheEmptyKindAndKeepsReferences) {
    KindOnlyResultSet dao(ResultSet::Kind::Dao);
    // A plain QObject is accepted by the setter but is no ResultSet, so the kind becomes empty
    // while the DAO reference from the first launch stays.
    QObject stranger;
    widgets::Velmora control;
    control.setDyReslutset(&dao);
    formShow(control);
    control.setDyReslutset(&stranger);
    formShow(control);
    EXPECT_TRUE(control.printState().strSetKind.isEmpty());
    EXPECT_EQ(control.printState().objDaoSet.data(), &dao);
}

TEST_F(FormShowTest, EveryFieldAndTheNineCopies) {
    widgets::Velmora control;
    // The three fonts differ in family and size, so a copy taken from the wrong one shows up in
    // the checks below.
    control.setFntBT(font(QStringLiteral("AR PL UMing CN"), 16, true, true));
    control.setFntBR(font(QStringLiteral("AR PL UKai CN"), 9, true, true));  // underline not taken
    control.setFntBB(font(QStringLiteral("WenQuanYi Zen Hei Mono"), 10.5, true, true));  // bold not taken
    // The three low bytes are all different, so a reversed byte order would not pass for the right
    // colour.
    control.setForeColor(0x00102030);
    control.setBackColor(0x00F0FFFF);
    control.setIntBYS(2);
    control.setLonYW(11906);
    control.setLonYH(16838);
    control.setStrBgBT(QStringLiteral("职工工资表"));
    control.setBolBgXH(true);
    control.setBolBgJD(true);
    control.setAboutEnable(false);
    // Called directly because the helper would turn the about flag back on and hide the false set
    // just above.
    control.FormShow();
    const core::打印专用& s = control.printState();
    EXPECT_EQ(s.bolAbout, core::kFalse);
    EXPECT_EQ(s.strBtName, QStringLiteral("AR PL UMing CN"));
    EXPECT_EQ(s.intBtSize, 16);
    EXPECT_EQ(s.bolBtBold, core::kTrue);
    EXPECT_EQ(s.bolBtUnder, core::kTrue);
    EXPECT_EQ(s.strBrName, QStringLiteral("AR PL UKai CN"));
    EXPECT_EQ(s.intBrSize, 9);
    EXPECT_EQ(s.bolBrBold, core::kTrue);
    EXPECT_EQ(s.strBbName, QStringLiteral("WenQuanYi Zen Hei Mono"));
    // 10.5 lies halfway between two whole sizes and goes to the even one, 10.
    EXPECT_EQ(s.intBbSize, 10);
    // The fields ending in 0 are the as-launched copies: four for the Bt font, three for Br and
    // two for Bb. They equal the working values right after a launch.
    EXPECT_EQ(s.strBtName0, s.strBtName);
    EXPECT_EQ(s.intBtSize0, 16);
    EXPECT_EQ(s.bolBtBold0, core::kTrue);
    EXPECT_EQ(s.bolBtUnder0, core::kTrue);
    EXPECT_EQ(s.strBrName0, s.strBrName);
    EXPECT_EQ(s.intBrSize0, 9);
    EXPECT_EQ(s.bolBrBold0, core::kTrue);
    EXPECT_EQ(s.strBbName0, s.strBbName);
    EXPECT_EQ(s.intBbSize0, 10);
    EXPECT_EQ(s.lonFore, 0x00102030u);
    EXPECT_EQ(s.lonBack, 0x00F0FFFFu);
    EXPECT_EQ(s.intStyle, 2);
    EXPECT_EQ(s.lonPaperW, 11906);
    EXPECT_EQ(s.lonPaperH, 16838);
    EXPECT_EQ(s.strTitle, QStringLiteral("职工工资表"));
    EXPECT_EQ(s.bolSeqNo, core::kTrue);
    EXPECT_EQ(s.bolSimple, core::kTrue);
    // Fields FormShow does not own are the preview window's: its load resets the print job.
    EXPECT_EQ(s.intCopies, 1);
    EXPECT_EQ(s.lonLeft, 0);
}

TEST_F(FormShowTest, AsLaunchedCopiesAreRefreshedEachTime) {
    widgets::Velmora control;
    control.setFntBT(font(QStringLiteral("AR PL UMing CN"), 12));
    formShow(control);
    // Puts the working size out of step with its copy, 20 against 12. The next launch has to bring
    // both to 14, so neither the edited value nor the first launch's may survive.
    control.printState().intBtSize = 20;  // the font dialog changed the working value
    control.setFntBT(font(QStringLiteral("AR PL UMing CN"), 14));
    formShow(control);
    EXPECT_EQ(control.printState().intBtSize, 14);
    EXPECT_EQ(control.printState().intBtSize0, 14);
}

TEST_F(FormShowTest, AmbientFontOfTenAndAHalfGivesTen) {
    // The host is declared before the control so that the child is destroyed first and detaches
    // itself; in the other order the parent would delete a stack object. No font is set on the
    // control, so its sizes come from the host's 10.5.
    QWidget host;
    host.setFont(font(QStringLiteral("AR PL UMing CN"), 10.5));
    widgets::Velmora control(&host);
    formShow(control);
    EXPECT_EQ(control.printState().intBtSize, 10);
    EXPECT_EQ(control.printState().intBrSize, 10);
    EXPECT_EQ(control.printState().intBbSize, 10);
}

TEST_F(FormShowTest, EachControlFillsItsOwnRecord) {
    KindOnlyResultSet rdo(ResultSet::Kind::Rdo);
    KindOnlyResultSet dao(ResultSet::Kind::Dao);
    QWidget host;
    widgets::Velmora first(&host);
    widgets::Velmora second(&host);
    first.setDyReslutset(&rdo);
    first.setStrBgBT(QStringLiteral("第一"));
    first.setIntBYS(1);
    first.setBolBgXH(true);
    second.setDyReslutset(&dao);
    second.setStrBgBT(QStringLiteral("第二"));
    // Both launches finish before anything is checked, so a value written by the second into the
    // first's record would be seen. The second control leaves style and sequence number unset: 1
    // and true there would have leaked from the first.
    formShow(first);
    formShow(second);
    EXPECT_NE(&first.printState(), &second.printState());
    const core::打印专用& one = first.printState();
    EXPECT_EQ(one.strTitle, QStringLiteral("第一"));
    EXPECT_EQ(one.intStyle, 1);
    EXPECT_EQ(one.bolSeqNo, core::kTrue);
    EXPECT_EQ(one.strSetKind, QStringLiteral("RDO"));
    EXPECT_EQ(one.objRdoSet.data(), &rdo);
    EXPECT_EQ(one.objDaoSet.data(), nullptr);
    const core::打印专用& two = second.printState();
    EXPECT_EQ(two.strTitle, QStringLiteral("第二"));
    EXPECT_EQ(two.intStyle, 0);
    EXPECT_EQ(two.bolSeqNo, core::kFalse);
    EXPECT_EQ(two.strSetKind, QStringLiteral("DAO"));
    EXPECT_EQ(two.objDaoSet.data(), &dao);
    EXPECT_EQ(two.objRdoSet.data(), nullptr) << "the first control's set is not the second's";
}

TEST_F(FormShowTest, ASecondCallWhileTheWindowIsOpenRefreshesTheRecordOnly) {
    KindOnlyResultSet dao(ResultSet::Kind::Dao);
    widgets::Velmora control;
    control.setDyReslutset(&dao);
    control.setStrBgBT(QStringLiteral("第一次"));
    formShow(control);
    // A QPointer turns null if the window is deleted, so the comparison below cannot pass by a new
    // window reusing the old address.
    QPointer<widgets::PreviewWindow> window = control.previewWindow();
    ASSERT_FALSE(window.isNull()) << "FormShow opens the preview window";
    EXPECT_TRUE(window->isVisible());
    // The title box is read before the second launch and compared with itself afterwards: the
    // record moves on to the new title while the open window keeps its text.
    const QString shownTitle = part<QLineEdit>(window, "Text2")->text();
    control.setStrBgBT(QStringLiteral("第二次"));
    control.setIntBYS(2);
    formShow(control);
    EXPECT_EQ(control.previewWindow(), window.data()) << "the same window, not a new one";
    EXPECT_EQ(control.printState().strTitle, QStringLiteral("第二次"));
    EXPECT_EQ(control.printState().intStyle, 2);
    EXPECT_EQ(part<QLineEdit>(window, "Text2")->text(), shownTitle) << "the open window is not loaded again";
}

// ---- mappings, one row per case

struct SizeCase {
    // Doubles as the test name's suffix, so it must be unique within the suite and valid in a test
    // name.
    const char* name;
    double points;
    int expected;
    // Found by googletest through argument-dependent lookup; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }
};
// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class FontSizeMapping : public FormShowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FontSizeMapping, RoundsHalfToEven) {
    widgets::Velmora control;
    // The same font goes to all three properties, so one row checks the rounding on three paths
    // and on one as-launched copy.
    const QFont f = font(QStringLiteral("AR PL UMing CN"), GetParam().points);
    control.setFntBT(f);
    control.setFntBR(f);
    control.setFntBB(f);
    formShow(control);
    EXPECT_EQ(control.printState().intBtSize, GetParam().expected);
    EXPECT_EQ(control.printState().intBrSize, GetParam().expected);
    EXPECT_EQ(control.printState().intBbSize, GetParam().expected);
    EXPECT_EQ(control.printState().intBbSize0, GetParam().expected);
}

// The halves tell the rule apart from its neighbours: 10.5 to 10 rules out rounding halves up, and
// 11.5 to 12 rules out cutting the fraction off. 9.25 and 9.75 simply go to the nearest whole
// size.
INSTANTIATE_TEST_SUITE_P(Fonts, FontSizeMapping,
                         ::testing::Values(SizeCase{"TenAndAHalfToTen", 10.5, 10}, SizeCase{"ElevenAndAHalfToTwelve", 11.5, 12},
                                           SizeCase{"SevenAndAHalfToEight", 7.5, 8}, SizeCase{"NineThreeQuartersToTen", 9.75, 10},
                                           SizeCase{"TwelveStaysTwelve", 12, 12}, SizeCase{"NineAndAQuarterToNine", 9.25, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StyleCase {
    const char* name;
    std::int16_t intBYS;
    std::int16_t expected;
    friend void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }
};
class StyleMapping : public FormShowTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(StyleMapping, OutsideZeroToTwoIsZero) {
    widgets::Velmora control;
    control.setIntBYS(GetParam().intBYS);
    // Starts from 9, a value no row expects, so a 0 afterwards was written by FormShow and is not
    // the field's initial value.
    control.printState().intStyle = 9;
    formShow(control);
    EXPECT_EQ(control.printState().intStyle, GetParam().expected);
}

// Values outside the range fall back to 0 and are not clamped to the nearest end: 3, just past the
// top, gives 0 and not 2.
INSTANTIATE_TEST_SUITE_P(Styles, StyleMapping,
                         ::testing::Values(StyleCase{"Zero", 0, 0}, StyleCase{"One", 1, 1}, StyleCase{"Two", 2, 2},
                                           StyleCase{"FiveIsZero", 5, 0}, StyleCase{"MinusOneIsZero", -1, 0},
                                           StyleCase{"ThreeIsZero", 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PaperCase {
    const char* name;
    std::int32_t width, height;
    std::int32_t expectedWidth, expectedHeight;
    friend void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }
};
class PaperMapping : public FormShowTest, public ::testing::WithParamInterface<PaperCase> {};

// Width and height are judged separately: 0 by 16032 keeps its height. A negative measure becomes
// 0, not its absolute value, and 1 is the smallest that passes unchanged.
TEST_P(PaperMapping, NotPositiveIsZero) {
    const auto& c = GetParam();
    widgets::Velmora control;
    control.setLonYW(c.width);
    control.setLonYH(c.height);
    formShow(control);
    EXPECT_EQ(control.printState().lonPaperW, c.expectedWidth);
    EXPECT_EQ(control.printState().lonPaperH, c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Paper, PaperMapping,
                         ::testing::Values(PaperCase{"Default", 21000, 16032, 21000, 16032},
                                           PaperCase{"ZeroWidth", 0, 16032, 0, 16032},
                                           PaperCase{"NegativeWidth", -5, 16032, 0, 16032},
                                           PaperCase{"ZeroHeight", 21000, 0, 21000, 0},
                                           PaperCase{"NegativeBoth", -1, -16032, 0, 0},
                                           PaperCase{"One", 1, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
