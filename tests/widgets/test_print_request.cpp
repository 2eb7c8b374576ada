// The print button without its window: fresh settings after discarding the open document, the
// refusal of a layout without rows per page, and a print only after a confirmed settings step,
// the real 打印设置 among them.
#include <Velmora/session/print_request.h>
#include "support/test_context.h"

#include <Velmora/core/print_state.h>
#include "support/fresh_print_state.h"
#include "support/modal_driver.h"
#include "support/job_fixture.h"
#include <Velmora/widgets/print_settings_dialog.h>
#include <Velmora/core/print_settings_rules.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using session::PrintOutcome;

// Print settings dialogs still in existence (each one is released when it closes).
int settingsDialogsLeft() {
    int n = 0;
    // Adding the cast's result as 0 or 1 counts the matches. allWidgets() returns hidden widgets
    // too, so a dialog that was closed but not yet deleted still counts.
    for (QWidget* w : QApplication::allWidgets()) n += dynamic_cast<widgets::PrintSettingsDialog*>(w) != nullptr;
    return n;
}

class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override {
        velmora::testing::printState() = jobState(3, 2, 2, 1, 7);
        ui_->setLenient(true);
    }
    // The settings step returns nothing; it answers through printState(). Setting intSetupOK to
    // kFalse there is what turns the outcome into NotConfirmed once the step is over.
    session::PrintResult print(const session::PrintJobInput& input, const session::SettingsStep& settings) {
        return session::runPrintRequest(input, velmora::testing::processContext(), settings);
    }

    FreshPrintState freshState_;
    ScopedRecordingPrinter printer_;
    ScopedScriptedUi ui_;
};

TEST_F(PrintCommand, TheSettingsStepFindsFreshJobFieldsAndNoOpenDocument) {
    // Gives the request an open document to discard. That has to happen before the settings step
    // runs, which is why "killdoc" must be the last transcript entry inside the callback.
    printer_->print(QStringLiteral("left over"));
    int runs = 0;
    const core::TableText table = namedTable(3);
    print({table, pageFigures(20, 26), 0}, [&] {
        ++runs;
        const core::打印专用& s = velmora::testing::printState();
        EXPECT_EQ(s.intCopies, 1);
        EXPECT_EQ(s.intFromPage, 1);
        EXPECT_EQ(s.intToPage, 3);
        EXPECT_EQ(s.intPrnMode, 0);
        EXPECT_EQ(printer_->transcript.back(), "killdoc");
        // Declining stops the request after the step, so no job can account for what the printer
        // holds below.
        velmora::testing::printState().intSetupOK = core::kFalse;
    });
    // The expectations above sit inside the callback and would pass unnoticed if it did not run.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(printer_->openPages.empty());
    EXPECT_TRUE(printer_->sentDocuments.empty());
}

TEST_F(PrintCommand, NotConfirmedPrintsNothing) {
    const core::TableText table = namedTable(3);
    const auto result = print({table, pageFigures(20, 26), 0}, [] { velmora::testing::printState().intSetupOK = core::kFalse; });
    EXPECT_EQ(result.outcome, PrintOutcome::NotConfirmed);
    EXPECT_FALSE(result.failed());
    // The discard is recorded even though no document was open, and nothing follows it.
    EXPECT_EQ(printer_->transcriptText(), "killdoc\n");
}

TEST_F(PrintCommand, ConfirmedRunsTheJobOnTheContextsPrinter) {
    velmora::testing::printState().intPages = 1;
    const core::TableText table = namedTable(2);
    const auto result = print({table, pageFigures(20, 26), 0}, [] {
        // The texts are from-page, to-page and copies, checked against the one page set in
        // intPages above. Page 1 to 1 with "2" copies is accepted and goes out as two documents,
        // one per copy.
        core::applySettings(velmora::testing::printState(), core::checkSettings({"1", "1", "2", 0, 0}, 1));
    });
    EXPECT_EQ(result.outcome, PrintOutcome::Completed);
    EXPECT_EQ(printer_->sentDocuments.size(), 2u);  // two copies
    EXPECT_EQ(result.documentsSent, 2);
}

struct TooSmallCase {
    const char* name;
    int style, rows1, rowsN;
};
class PaperTooSmall : public PrintCommand, public ::testing::WithParamInterface<TooSmallCase> {};

// The layout refused the paper: the print button says so again, before the dialog.
TEST_P(PaperTooSmall, RefusedBeforeTheDialog) {
    const auto& c = GetParam();
    bool dialogShown = false;
    const core::TableText table = namedTable(3);
    const auto result = print({table, pageFigures(c.rows1, c.rowsN), c.style}, [&] { dialogShown = true; });
    EXPECT_EQ(result.outcome, PrintOutcome::RefusedPaperTooSmall);
    EXPECT_TRUE(result.failed());
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(ui_->shown.size(), 1u);
    EXPECT_EQ(ui_->shown[0].text.toStdString(), "纸张设置太小，无法打印，请重设！");
    EXPECT_EQ(ui_->shown[0].buttonsAndIcon, session::mb::OkOnly + session::mb::Exclamation);
    // Not even "killdoc" is recorded, so the refusal comes before the old document is discarded as
    // well as before the dialog.
    EXPECT_TRUE(printer_->transcript.empty());
}
// A row count of zero or less refuses the paper. With style 1 either count is enough: 0 and 3
// fails on the first, 2 and 0 on the second. With style 2 a first count of -1 refuses although the
// second is 4.
const TooSmallCase kTooSmall[] = {
    {"Unpaged", 0, 0, 0},
    {"SingleTitle", 1, 0, 3},
    {"SingleTitleLaterPages", 1, 2, 0},
    {"TitleEachPage", 2, -1, 4},
};
INSTANTIATE_TEST_SUITE_P(PrintCommand, PaperTooSmall, ::testing::ValuesIn(kTooSmall),
                         [](const auto& info) { return std::string(info.param.name); });

// The real dialog as the settings step, shown modally: 确 定 starts the job, the close box does not.
TEST_F(PrintCommand, RealDialogConfirmedThenClosed) {
    // On fanfold paper the dialog starts in continuous mode, so pressing 确 定 with nothing changed
    // gives a job without pauses.
    velmora::testing::printState().bolFanfold = core::kTrue;
    const core::TableText table = namedTable(2);
    // The modal dialog blocks inside print(), so the handler that answers it must be registered
    // before the call.
    whenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<widgets::PrintSettingsDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(settingsDialogsLeft(), 1);
        QTest::mouseClick(dialog->cmd确定, Qt::LeftButton);
    });
    const auto realDialog = [] { widgets::showPrintSettingsDialog(velmora::testing::printState(), session::ui()); };
    auto result = print({table, pageFigures(1, 1), 2}, realDialog);
    EXPECT_EQ(result.outcome, PrintOutcome::Completed);
    EXPECT_EQ(printer_->sentDocuments.size(), 1u);
    // Zero shows that the dialog was deleted, not merely hidden, by the time the request returned.
    EXPECT_EQ(settingsDialogsLeft(), 0);

    whenModal([](QWidget* modal) { modal->close(); });
    result = print({table, pageFigures(1, 1), 2}, realDialog);
    EXPECT_EQ(result.outcome, PrintOutcome::NotConfirmed);
    // Still the single document of the first round: closing the box sent nothing more.
    EXPECT_EQ(printer_->sentDocuments.size(), 1u);
    EXPECT_EQ(settingsDialogsLeft(), 0);
}

}  // namespace
}  // namespace velmora::testing
