// The design-time property page 属性 on real Velmora controls and real widgets.
#include <Velmora/widgets/property_page.h>
#include "support/test_context.h"

#include <Velmora/core/print_state.h>
#include <Velmora/widgets/velmora.h>
#include <Velmora/session/paper_selection.h>
#include "support/recording_printer.h"
#include "support/scripted_ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace velmora;
namespace mb = velmora::session::mb;

namespace {

// Drives the property page the way a form designer would: PropertyPage_SelectionChanged loads the
// first selected control into the widgets, edits mark the page changed, and
// PropertyPage_ApplyChanges writes the values back through the control's setters or a writer given
// by the container. The fixture selects one control and spies on its propertyChanged signal, so a
// test can tell which setters ran and when. Paper sizes are held in twips and shown in whole
// millimetres. The member order matters: the spy connects to the control as it is built, and the
// page is destroyed before both. The paper button tests add a scripted UI and a recording printer.
struct PageFixture : ::testing::Test {
    PageFixture() {
        control.setDesignMode(true);
        page.SelectedControls = {&control};
    }
    // Which property setters ran, in order.
    std::vector<std::string> notifications() {
        std::vector<std::string> out;
        for (const auto& args : spy) out.push_back(args.at(0).toString().toStdString());
        return out;
    }
    widgets::Velmora control;
    QSignalSpy spy{&control, &widgets::Velmora::propertyChanged};
    widgets::PropertyPage page;
};

TEST_F(PageFixture, HasEveryControlWithItsCaption) {
    EXPECT_EQ(page.objectName().toStdString(), "属性");
    EXPECT_EQ(page.Option1[0]->text().toStdString(), "不分页");
    EXPECT_EQ(page.Option1[1]->text().toStdString(), "分页单标题");
    EXPECT_EQ(page.Option1[2]->text().toStdString(), "分页多标题");
    EXPECT_EQ(page.lbllonYW->text().toStdString(), "纸张宽度:");
    EXPECT_EQ(page.lbllonYH->text().toStdString(), "纸张高度:");
    EXPECT_EQ(page.cmd纸张->text().toStdString(), "重设纸张");
    EXPECT_EQ(page.chkbolBgXH->text().toStdString(), "自动顺序号");
    EXPECT_EQ(page.chkbolBgJD->text().toStdString(), "简单打印方式");
    EXPECT_TRUE(page.Option1[0]->isChecked());
    EXPECT_FALSE(page.changed());
    // A widget reports itself invisible until its window is shown, so without this call the three
    // checks for hidden boxes would pass for the wrong reason and the label check would fail.
    page.show();
    EXPECT_FALSE(page.txtintBYS->isVisible());
    EXPECT_FALSE(page.txtlonYW->isVisible());
    EXPECT_FALSE(page.txtlonYH->isVisible());
    EXPECT_TRUE(page.Label1[0]->isVisible());
}

TEST_F(PageFixture, ShowsDefaultPaperInMillimetresAndAppliesItBackUnchanged) {
    page.PropertyPage_SelectionChanged();
    // 21000 twips / 1440 * 25.4 = 370.4 mm, shown as 370; the height, 16032 twips, is 282.8 mm,
    // shown as 283.
    EXPECT_EQ(page.Label1[0]->text().toStdString(), "370");
    EXPECT_EQ(page.Label1[1]->text().toStdString(), "283");
    // The millimetres are for display and must not be the source of what is written: 370 mm
    // converted back would give 20976 twips instead of 21000. Applying also calls the setters of
    // unedited properties, so six notifications are expected although nothing was changed.
    page.PropertyPage_ApplyChanges();
    EXPECT_EQ(control.lonYW(), 21000);
    EXPECT_EQ(control.lonYH(), 16032);
    // Every property goes through its setter, in the page's order.
    EXPECT_EQ(notifications(),
              (std::vector<std::string>{"bolBgXH", "bolBgJD", "strBgBT", "lonYH", "lonYW", "intBYS"}));
    EXPECT_FALSE(page.changed());
}

TEST_F(PageFixture, NothingIsWrittenBeforeApply) {
    page.PropertyPage_SelectionChanged();
    page.Option1[2]->click();
    page.chkbolBgXH->click();
    page.txtstrBgBT->setText("月报");
    EXPECT_TRUE(page.changed());
    // Covers the load as well as the edits: filling the widgets from the control must not call its
    // setters either.
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(control.intBYS(), 0);
    EXPECT_FALSE(control.bolBgXH());
}

TEST_F(PageFixture, EveryEditMarksThePageChanged) {
    page.PropertyPage_SelectionChanged();
    page.setChanged(false);
    QSignalSpy changes(&page, &widgets::PropertyPage::changedChanged);
    // Each edit must differ from what its widget holds, because a line edit emits no textChanged
    // for an identical text. The style text is set to 2 since the click on the second button has
    // already made it 1.
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"style", [&] { page.Option1[1]->click(); }},
        {"seqNo", [&] { page.chkbolBgXH->click(); }},
        {"simple", [&] { page.chkbolBgJD->click(); }},
        {"title", [&] { page.txtstrBgBT->setText("x"); }},
        {"width", [&] { page.txtlonYW->setText("100"); }},
        {"height", [&] { page.txtlonYH->setText("100"); }},
        {"styleText", [&] { page.txtintBYS->setText("2"); }},
    };
    for (const auto& [name, edit] : edits) {
        // The flag stays set once an edit has raised it, so without this reset the first edit
        // would make the later rows pass. The spy is cleared afterwards, which drops the signal
        // that the reset itself can emit.
        page.setChanged(false);
        changes.clear();
        edit();
        EXPECT_TRUE(page.changed()) << name;
        // Has to stop the test here, as last() on an empty list is undefined.
        ASSERT_FALSE(changes.isEmpty()) << name;
        EXPECT_TRUE(changes.last().at(0).toBool()) << name;
    }
}

// The edge cases of the page, one row each: the control as found, the edits, the control after apply.
struct PageCase {
    const char* name;
    int style;
    bool seqNo;
    QString title;
    // May be null, which means that the selection is applied without an edit.
    std::function<void(widgets::PropertyPage&)> edit;
    int checkedOption;  // after SelectionChanged
    int styleAfter;
    bool seqNoAfter;
    QString titleAfter;
};
// Lets GoogleTest print a failing row by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const PageCase& c) { return os << c.name; }

class PageCases : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageCases, ShowsAndApplies) {
    const PageCase& c = GetParam();
    widgets::Velmora control;
    control.setIntBYS(std::int16_t(c.style));
    control.setBolBgXH(c.seqNo);
    control.setStrBgBT(c.title);
    widgets::PropertyPage page;
    page.SelectedControls = {&control};
    page.PropertyPage_SelectionChanged();
    // Checks all three buttons, so a second one left checked fails as well as the wrong one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(page.Option1[i]->isChecked(), i == c.checkedOption) << i;
    // Calling an empty std::function would throw std::bad_function_call.
    if (c.edit) c.edit(page);
    page.PropertyPage_ApplyChanges();
    EXPECT_EQ(control.intBYS(), c.styleAfter);
    EXPECT_EQ(control.bolBgXH(), c.seqNoAfter);
    EXPECT_EQ(control.strBgBT().toStdString(), c.titleAfter.toStdString());
}

// In each row the numbers after the edit are the checked button, then the style after apply. The
// first row opens style 2 on button 2, clicks button 0 and so ends with "2, 0".
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PageCases,
    ::testing::Values(
        PageCase{"StyleTwoOpensOnMultiTitleAndNoPagingApplies0", 2, false, "", [](widgets::PropertyPage& p) { p.Option1[0]->click(); },
                 2, 0, false, ""},
        PageCase{"StyleOneKeptWithoutEdits", 1, false, "", nullptr, 1, 1, false, ""},
        PageCase{"TickingSeqNoAppliesTrue", 0, false, "", [](widgets::PropertyPage& p) { p.chkbolBgXH->click(); }, 0, 0, true, ""},
        PageCase{"UntickingSeqNoAppliesFalse", 0, true, "", [](widgets::PropertyPage& p) { p.chkbolBgXH->click(); }, 0, 0, false, ""},
        PageCase{"TitleAppliedVerbatim", 0, false, "旧",
                 [](widgets::PropertyPage& p) { p.txtstrBgBT->setText("  一九九八年 工资表 "); }, 0, 0, false,
                 "  一九九八年 工资表 "},
        PageCase{"EmptyTitleBoxGivesEmptyTitle", 0, false, "旧", [](widgets::PropertyPage& p) { p.txtstrBgBT->clear(); }, 0, 0,
                 false, ""},
        // No button for these styles: the page shows "不分页" and applies it.
        PageCase{"StyleFiveShowsNoPagingAndApplies0", 5, false, "", nullptr, 0, 0, false, ""},
        PageCase{"StyleMinusOneShowsNoPagingAndApplies0", -1, false, "", nullptr, 0, 0, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFixture, OutOfRangeStyleWritesNothingUntilApplied) {
    control.setIntBYS(5);
    // Drops the notification of the setter call above, leaving the spy to record what the page
    // itself writes.
    spy.clear();
    page.PropertyPage_SelectionChanged();
    EXPECT_TRUE(page.Option1[0]->isChecked());
    EXPECT_EQ(page.txtintBYS->text().toStdString(), "0");
    EXPECT_TRUE(page.changed());  // applying would change the control
    EXPECT_EQ(control.intBYS(), 5);
    EXPECT_TRUE(spy.isEmpty());
}

TEST(PropertyPageSelection, OnlyTheFirstOfSeveralControlsIsReadAndWritten) {
    widgets::Velmora first, second;
    first.setStrBgBT("第一");
    first.setLonYW(12000);
    second.setStrBgBT("第二");
    second.setIntBYS(2);
    second.setLonYW(9000);
    widgets::PropertyPage page;
    page.SelectedControls = {&first, &second};
    page.PropertyPage_SelectionChanged();
    EXPECT_EQ(page.txtstrBgBT->text().toStdString(), "第一");
    EXPECT_TRUE(page.Option1[0]->isChecked());
    // 12000 twips are 211.7 mm, rounded to 212; the second control's 9000 would show 159.
    EXPECT_EQ(page.Label1[0]->text().toStdString(), "212");
    page.txtstrBgBT->setText("新");
    page.PropertyPage_ApplyChanges();
    EXPECT_EQ(first.strBgBT().toStdString(), "新");
    EXPECT_EQ(second.strBgBT().toStdString(), "第二");
    EXPECT_EQ(second.intBYS(), 2);
    EXPECT_EQ(second.lonYW(), 9000);
}

// A selection without a live control: none at all, or one whose control was deleted since.
struct NoControlCase {
    const char* name;
    bool vanished;
};

class PropertyPageNoControl : public ::testing::TestWithParam<NoControlCase> {};

TEST_P(PropertyPageNoControl, SelectionChangedAndApplyLeaveThePageAndWriteNothing) {
    widgets::PropertyPage page;
    std::vector<std::string> written;
    // With no live control there is no signal to spy on, so a recording writer catches any attempt
    // to write.
    page.setPropertyWriter([&](widgets::Velmora&, const char* name, const QVariant&) { written.push_back(name); });
    if (GetParam().vanished) {
        // The control dies at the end of this block while the page still has it selected, so the
        // page must notice that it is gone.
        auto gone = std::make_unique<widgets::Velmora>();
        page.SelectedControls = {gone.get()};
    }
    // Edits the page holds from before: the selection must neither replace nor write them.
    page.txtstrBgBT->setText("页上的标题");
    page.chkbolBgXH->click();
    page.Option1[2]->click();
    page.txtlonYW->setText("11906");
    ASSERT_TRUE(page.changed());
    const QString millimetres = page.Label1[0]->text();
    // Created after the edits, so it counts just the signals raised by the two calls below.
    QSignalSpy changes(&page, &widgets::PropertyPage::changedChanged);

    page.PropertyPage_SelectionChanged();
    page.PropertyPage_ApplyChanges();

    EXPECT_TRUE(written.empty());
    // Nothing was written, so apply must leave the edits marked as pending.
    EXPECT_TRUE(page.changed());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(page.txtstrBgBT->text().toStdString(), "页上的标题");
    EXPECT_TRUE(page.chkbolBgXH->isChecked());
    EXPECT_TRUE(page.Option1[2]->isChecked());
    EXPECT_EQ(page.txtintBYS->text().toStdString(), "2");
    EXPECT_EQ(page.txtlonYW->text().toStdString(), "11906");
    EXPECT_EQ(page.Label1[0]->text(), millimetres);
}

INSTANTIATE_TEST_SUITE_P(EmptyOrVanishedSelection, PropertyPageNoControl,
                         ::testing::Values(NoControlCase{"Empty", false}, NoControlCase{"Vanished", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFixture, WriterReplacesTheSettersForTheContainer) {
    std::vector<std::string> written;
    page.setPropertyWriter([&](widgets::Velmora& c, const char* name, const QVariant& value) {
        EXPECT_EQ(&c, &control);
        written.push_back(std::string(name) + "=" + value.toString().toStdString());
    });
    control.setLonYH(15840);
    page.PropertyPage_SelectionChanged();
    page.chkbolBgJD->click();
    page.PropertyPage_ApplyChanges();
    // The writer receives the same six properties in the same order as the setters would, although
    // one was edited. An empty title arrives as an empty value and is not left out.
    EXPECT_EQ(written, (std::vector<std::string>{"bolBgXH=false", "bolBgJD=true", "strBgBT=", "lonYH=15840",
                                                 "lonYW=21000", "intBYS=0"}));
}

struct PaperButton : PageFixture {
    velmora::testing::ScopedScriptedUi ui;
    velmora::testing::ScopedRecordingPrinter printer;
    void expectQuestion(int answer) {
        ui->expect(session::paperQuestion(), mb::YesNo + mb::Question, answer);
    }
    // Runs before the scripted UI member is destroyed, and fails the test if an expected question
    // was never asked.
    ~PaperButton() override { ui->verifyAllShown(); }
};

TEST_F(PaperButton, YesFillsTheContinuousSizeAndShows370By283) {
    control.setLonYW(11906);
    control.setLonYH(16838);
    page.PropertyPage_SelectionChanged();
    // Clears the flag so that the check below can credit the change to the button alone.
    page.setChanged(false);
    expectQuestion(session::answer::Yes);
    page.cmd纸张->click();
    EXPECT_EQ(page.txtlonYW->text().toStdString(), "21000");
    EXPECT_EQ(page.txtlonYH->text().toStdString(), "16032");
    EXPECT_EQ(page.Label1[0]->text().toStdString(), "370");
    EXPECT_EQ(page.Label1[1]->text().toStdString(), "283");
    EXPECT_TRUE(page.changed());
    EXPECT_EQ(control.lonYW(), 11906);  // only on apply
    page.PropertyPage_ApplyChanges();
    EXPECT_EQ(control.lonYW(), 21000);
    EXPECT_EQ(control.lonYH(), 16032);
}

TEST_F(PaperButton, NoTakesThePrintersPaperWithoutMargin) {
    // A left margin that would show up in the result: added to or taken from the width it would
    // give 12586 or 11226 instead of 11906.
    control.printState().lonLeft = 680;
    page.PropertyPage_SelectionChanged();
    // Stands in for a user who picks A4 in the printer dialog; without this hook the scripted
    // dialog cancels.
    ui->onPrinterSetup = [](output::DeviceSlot& slot) {
        output::Printer& p = slot.current();
        p.setPageWidth(11906);
        p.setPageHeight(16838);
    };
    expectQuestion(session::answer::No);
    page.cmd纸张->click();
    EXPECT_EQ(page.txtlonYW->text().toStdString(), "11906");
    EXPECT_EQ(page.txtlonYH->text().toStdString(), "16838");
    EXPECT_EQ(page.Label1[0]->text().toStdString(), "210");
    EXPECT_EQ(page.Label1[1]->text().toStdString(), "297");
    EXPECT_EQ(printer->transcriptText(), "width 11906\nheight 16838\n");  // no document ended
}

TEST_F(PaperButton, CancelInThePrinterDialogChangesNothing) {
    page.PropertyPage_SelectionChanged();
    page.setChanged(false);
    expectQuestion(session::answer::No);
    page.cmd纸张->click();  // the scripted dialog cancels
    // Proves that the dialog was really reached, so the unchanged values come from the cancel and
    // not from a skipped step.
    EXPECT_EQ(ui->printerSetups, 1);
    EXPECT_EQ(page.txtlonYW->text().toStdString(), "21000");
    EXPECT_EQ(page.Label1[0]->text().toStdString(), "370");
    EXPECT_FALSE(page.changed());
}

}  // namespace
