// Paper selection behind both cmd纸张 buttons, with the scripted UI seam and a recording printer.
#include <Velmora/session/paper_selection.h>
#include "support/test_context.h"

#include <Velmora/core/print_state.h>
#include <Velmora/platform/error.h>
#include "support/recording_printer.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace velmora;
using namespace velmora::session;
using velmora::session::answer::No;
using velmora::session::answer::Yes;
namespace mb = velmora::session::mb;

namespace {

// GoogleTest builds a new fixture for each test, so the scripted UI, the recording printer and the
// relayout count start fresh. The print state is reached through a free function instead, which is
// why SetUp writes its fields.
class PaperSelection : public ::testing::Test {
protected:
    void SetUp() override {
        // The baseline is sheet paper of 11906 x 16838 twips (A4, 210 x 297 mm) with no left
        // margin. Tests that expect the paper to be unchanged compare with these numbers.
        auto& s = velmora::testing::printState();
        s.bolFanfold = core::kFalse;
        s.lonLeft = 0;
        s.lonPaperW = 11906;
        s.lonPaperH = 16838;
        s.intPrnMode = 0;
    }
    // TearDown runs even when an ASSERT has left the test body early, so the scripted messages are
    // checked there too.
    void TearDown() override { ui->verifyAllShown(); }
    // Call this before the function under test, because the answer has to be scripted by the time
    // the question comes up.
    void expectQuestion(int answer) { ui->expect(paperQuestion(), mb::YesNo + mb::Question, answer); }
    // The callback holds the fixture's this pointer and must not be kept beyond the test.
    std::function<void()> countRelayouts() {
        return [this] { ++relayouts; };
    }

    velmora::testing::ScopedScriptedUi ui;
    velmora::testing::ScopedRecordingPrinter printer;
    int relayouts = 0;
};

TEST_F(PaperSelection, QuestionTextIsExact) {
    // The other tests build their expectation from paperQuestion() itself, so a changed wording
    // would show up only here.
    EXPECT_EQ(paperQuestion().toStdString(),
              "是否为连续纸张（窄行、宽行齿孔打印纸）？\n\n建议: 打印2页以上(含2页)使用连续纸张。");
}

TEST_F(PaperSelection, WindowYesAsksContinuousSizePlusMargin) {
    velmora::testing::printState().lonLeft = 567;
    expectQuestion(Yes);
    EXPECT_TRUE(choosePaperForWindow(velmora::testing::processContext(), nullptr, countRelayouts()));
    // The margin widens the request, 21000 + 567 = 21567, while the height stays 16032. The
    // printer is asked for the widened size, and the state holds the same numbers.
    EXPECT_EQ(printer->transcriptText(), "width 21567\nheight 16032\n");
    auto& s = velmora::testing::printState();
    EXPECT_EQ(s.bolFanfold, core::kTrue);
    EXPECT_EQ(s.lonPaperW, 21567);
    EXPECT_EQ(s.lonPaperH, 16032);
    EXPECT_EQ(relayouts, 1);
}

TEST_F(PaperSelection, WindowYesUsesTheSizesThePrinterHoldsAndSaysSo) {
    // A sheet printer that cannot go wider than A4.
    printer->pageSizeRule = [](std::int32_t w, std::int32_t h) {
        // Only the width hits its limit: 21000 is cut to 11906, while 16032 is below 16838 and
        // passes.
        return std::pair{std::min<std::int32_t>(w, 11906), std::min<std::int32_t>(h, 16838)};
    };
    expectQuestion(Yes);
    // The message takes the requested size first and the size the printer kept second.
    ui->expect(adjustedPaperMessage(21000, 16032, 11906, 16032), mb::OkOnly + mb::Information);
    EXPECT_TRUE(choosePaperForWindow(velmora::testing::processContext(), nullptr, countRelayouts()));
    EXPECT_EQ(velmora::testing::printState().lonPaperW, 11906);
    EXPECT_EQ(velmora::testing::printState().lonPaperH, 16032);
    EXPECT_EQ(velmora::testing::printState().bolFanfold, core::kTrue);
    EXPECT_EQ(relayouts, 1);
    // At about 56.7 twips to the millimetre, 21000 gives 370, 16032 gives 283 and 11906 gives 210.
    EXPECT_EQ(adjustedPaperMessage(21000, 16032, 11906, 16032).toStdString(),
              "打印机不支持所要求的连续纸张尺寸（370 × 283 毫米），已调整为 210 × 283 毫米。\n\n"
              "预览和打印将按调整后的尺寸进行。");
}

TEST_F(PaperSelection, WindowYesDeviceRoundingIsNoAdjustment) {
    // Drivers hold whole points: 21000 x 16032 comes back 8 twips smaller.
    printer->pageSizeRule = [](std::int32_t w, std::int32_t h) { return std::pair{w - 8, h - 8}; };
    // Only the question is scripted, with no adjustment message. A loss of 8 twips is 0.4 point,
    // yet the state still takes the sizes the printer reports, 20992 and 16024.
    expectQuestion(Yes);
    EXPECT_TRUE(choosePaperForWindow(velmora::testing::processContext(), nullptr, countRelayouts()));
    EXPECT_EQ(velmora::testing::printState().lonPaperW, 20992);
    EXPECT_EQ(velmora::testing::printState().lonPaperH, 16024);
}

TEST_F(PaperSelection, WindowYesPrinterFailureKeepsThePaperAndSaysSo) {
    // The width is set before the height, so the printer has already taken one new value when this
    // fails. The state must still keep the old paper kind and width, and no relayout may run.
    printer->failOn = "height";
    expectQuestion(Yes);
    // Lenient mode lets the failure message appear without being scripted; the test checks its
    // buttons and icon but not its wording.
    ui->setLenient(true);
    EXPECT_FALSE(choosePaperForWindow(velmora::testing::processContext(), nullptr, countRelayouts()));
    ASSERT_EQ(ui->shown.size(), 2u);
    EXPECT_EQ(ui->shown[1].buttonsAndIcon, mb::OkOnly + mb::Exclamation);
    EXPECT_EQ(velmora::testing::printState().bolFanfold, core::kFalse);
    EXPECT_EQ(velmora::testing::printState().lonPaperW, 11906);
    EXPECT_EQ(relayouts, 0);
}

TEST_F(PaperSelection, WindowNoThenCancelKeepsFanfoldAndSizes) {
    // Starting from continuous paper makes the check meaningful: answering No must not clear the
    // flag unless the dialog is accepted.
    velmora::testing::printState().bolFanfold = core::kTrue;
    expectQuestion(No);
    // No onPrinterSetup: the scripted dialog cancels.
    EXPECT_FALSE(choosePaperForWindow(velmora::testing::processContext(), nullptr, countRelayouts()));
    EXPECT_EQ(ui->printerSetups, 1);
    auto& s = velmora::testing::printState();
    EXPECT_EQ(s.bolFanfold, core::kTrue);
    EXPECT_EQ(s.lonPaperW, 11906);
    EXPECT_EQ(s.lonPaperH, 16838);
    EXPECT_EQ(relayouts, 0);
    EXPECT_EQ(printer->transcriptText(), "");
}

TEST_F(PaperSelection, WindowNoAndOkAddsTheMarginToTheWidthOnly) {
    velmora::testing::printState().bolFanfold = core::kTrue;
    velmora::testing::printState().lonLeft = 680;
    // Setting this callback makes the scripted dialog count as accepted; the sizes it puts on the
    // slot's current printer are what the code reads back.
    ui->onPrinterSetup = [](output::DeviceSlot& slot) {
        output::Printer& p = slot.current();
        p.setPageWidth(12240);
        p.setPageHeight(15840);
    };
    expectQuestion(No);
    EXPECT_TRUE(choosePaperForWindow(velmora::testing::processContext(), nullptr, countRelayouts()));
    auto& s = velmora::testing::printState();
    EXPECT_EQ(s.bolFanfold, core::kFalse);
    // The margin goes into the stored width only, 12240 + 680 = 12920. The transcript below shows
    // the printer keeping 12240, unlike the Yes path, where the printer is asked for the widened
    // size.
    EXPECT_EQ(s.lonPaperW, 12240 + 680);
    EXPECT_EQ(s.lonPaperH, 15840);
    EXPECT_EQ(relayouts, 1);
    // The open document is ended after the dialog.
    EXPECT_EQ(printer->transcriptText(), "width 12240\nheight 15840\nenddoc\n");
}

// Ending the open document after the dialog fails (a PDF that cannot be written): not the user's
// cancel, so the window says what failed, and the paper kind stays as it was.
TEST_F(PaperSelection, WindowNoPrinterFailureRestoresFanfoldAndSaysWhy) {
    // The flag starts as true because an accepted No sets it to false; from the default false, a
    // missing restore would go unnoticed.
    velmora::testing::printState().bolFanfold = core::kTrue;
    // An empty callback still means OK, with the paper left as it was, so the run gets past the
    // dialog to the failing enddoc.
    ui->onPrinterSetup = [](output::DeviceSlot&) {};
    printer->failOn = "enddoc";
    expectQuestion(No);
    ui->expect(QStringLiteral("打印机设置失败，纸张未改变。\n\nrecording printer: enddoc failed"), mb::OkOnly + mb::Exclamation);
    EXPECT_FALSE(choosePaperForWindow(velmora::testing::processContext(), nullptr, countRelayouts()));
    EXPECT_EQ(velmora::testing::printState().bolFanfold, core::kTrue);
    EXPECT_EQ(velmora::testing::printState().lonPaperW, 11906);
    EXPECT_EQ(relayouts, 0);
}

TEST_F(PaperSelection, WindowNoFailureInTheRelayoutRestoresFanfold) {
    velmora::testing::printState().bolFanfold = core::kTrue;
    ui->onPrinterSetup = [](output::DeviceSlot&) {};
    expectQuestion(No);
    // The error comes from the caller's callback, after the dialog was accepted. It must not
    // escape: the function returns false and puts the paper kind back.
    EXPECT_FALSE(choosePaperForWindow(velmora::testing::processContext(), nullptr, [] { throw platform::Error("layout failed"); }));
    EXPECT_EQ(velmora::testing::printState().bolFanfold, core::kTrue);
}

TEST_F(PaperSelection, PageYesProposesTheContinuousSizeWithoutThePrinter) {
    velmora::testing::printState().lonLeft = 567;  // the page knows no margin
    expectQuestion(Yes);
    auto paper = choosePaperForPage(velmora::testing::processContext(), nullptr);
    ASSERT_TRUE(paper);
    // The width is the bare 21000, not 21567 as in the window's case with the same margin.
    EXPECT_EQ(paper->width, 21000);
    EXPECT_EQ(paper->height, 16032);
    EXPECT_EQ(printer->transcriptText(), "");
    EXPECT_EQ(ui->printerSetups, 0);
    // The page variant only returns a proposal; even after a Yes the shared state keeps its paper
    // kind.
    EXPECT_EQ(velmora::testing::printState().bolFanfold, core::kFalse);
}

TEST_F(PaperSelection, PageNoTakesTheDialogsPaperAndCancelGivesNothing) {
    ui->onPrinterSetup = [](output::DeviceSlot& slot) {
        output::Printer& p = slot.current();
        p.setPageWidth(11906);
        p.setPageHeight(16838);
    };
    expectQuestion(No);
    auto paper = choosePaperForPage(velmora::testing::processContext(), nullptr);
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->width, 11906);
    EXPECT_EQ(paper->height, 16838);

    // Without the callback the same dialog cancels, and the result is empty rather than a zero
    // size. The second call asks again, so the question is scripted again.
    ui->onPrinterSetup = nullptr;
    expectQuestion(No);
    EXPECT_FALSE(choosePaperForPage(velmora::testing::processContext(), nullptr));
}

// Twips are given as text because millimetreText takes a string, which lets a row hold something
// that is not a number.
struct MmCase {
    const char* name;
    const char* twips;
    const char* mm;
};
std::ostream& operator<<(std::ostream& os, const MmCase& c) { return os << c.name; }

class MillimetreText : public ::testing::TestWithParam<MmCase> {};
TEST_P(MillimetreText, FormatsWholeMillimetres) {
    EXPECT_EQ(millimetreText(QString::fromUtf8(GetParam().twips)).toStdString(), GetParam().mm);
}
// Results are rounded, not cut off: 16032 twips are about 282.8 mm and give 283, while 21000 are
// about 370.4 and give 370. The sign is kept, and text that is not a number counts as 0.
INSTANTIATE_TEST_SUITE_P(Twips, MillimetreText,
                         ::testing::Values(MmCase{"ContinuousWidth", "21000", "370"},
                                           MmCase{"ContinuousHeight", "16032", "283"},
                                           MmCase{"A4Width", "11906", "210"},
                                           MmCase{"Zero", "0", "0"},
                                           MmCase{"NotANumber", "abc", "0"},
                                           MmCase{"Empty", "", "0"},
                                           MmCase{"Negative", "-567", "-10"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
