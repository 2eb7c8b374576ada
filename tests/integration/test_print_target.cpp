// Where "打 印" sends the table: the printer already chosen, else the default queue of the private
// CUPS scheduler, else a PDF file named in the file chooser. Real Qt printers, a real scheduler,
// the PDF read back.
#include <Velmora/core/print_state.h>
#include "support/test_context.h"
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/widgets/preview_window.h>
#include <Velmora/core/print_settings_rules.h>
#include <Velmora/session/print_target.h>
#include "support/fresh_print_state.h"
#include "support/formshow_state.h"
#include "support/cups_server.h"
#include "support/pdf_readback.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"
#include "support/window_parts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using session::PrintTarget;

// Fixture for choosing where a print goes. Each test starts with no system default queue, and what
// it sets up on the scheduler is taken down through `queues`. A test builds its own QtPrinter as a
// local, so the printer is gone before TearDown removes the queue it printed to.
class PrintTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_CUPS(cups);
        ASSERT_TRUE(dir.isValid());
        // The tests that expect no output at the start depend on this: a default queue left by an
        // earlier test would give their new printer a destination.
        ASSERT_TRUE(session::systemDefaultQueue().isEmpty()) << "a default queue was left behind";
    }
    void TearDown() override {
        // makeDefault has no undo of its own, so removing the queue here is also what ends its
        // time as the default; SetUp of the next test checks for that.
        for (const QString& q : queues) cups.removeQueue(q);
        ui->verifyAllShown();
    }
    // Queues are recorded in the order they are made, so a test can reach one by index: in the
    // first test below, queues[0] is the chosen queue and queues[1] the default.
    QString addQueue(const char* name) {
        const QString q = QStringLiteral("velmora_target_%1").arg(QLatin1String(name));
        cups.addFileQueue(q);
        queues << q;
        return q;
    }
    void makeDefault(const QString& q) {
        QString out;
        ASSERT_EQ(runCupsTool("lpadmin", {"-d", q}, &out), 0) << out.toStdString();
        // Reads the default back through the same function whose result the tests hand to
        // ensurePrintTarget, so the scheduler's answer is checked and not just lpadmin's exit
        // code.
        ASSERT_EQ(session::systemDefaultQueue(), q);
    }
    // One page with one line, sent.
    static void printLine(output::Printer& p, const QString& text) {
        p.setFontName(QStringLiteral("宋体"));
        p.setFontSize(12);
        p.print(text);
        // Ends the document, so one call makes the one job that documents(queue, 1) waits for.
        p.endDoc();
    }
    // Waits for the jobs before listing them, because the scheduler works in another process.
    // After a timeout the check fails with the scheduler's log but the list is still returned,
    // possibly short, so callers assert its size before they read docs[0].
    QStringList documents(const QString& queue, int count) {
        EXPECT_TRUE(cups.waitForJobs(queue, count)) << cups.logTail().toStdString();
        return cups.jobDocuments(queue);
    }

    CupsServer& cups = CupsServer::instance();
    ScopedScriptedUi ui;
    QTemporaryDir dir;
    QStringList queues;
};

TEST_F(PrintTargetTest, AChosenQueueIsKeptOverTheDefault) {
    const QString chosen = addQueue("chosen");
    makeDefault(addQueue("default"));
    output::QtPrinter printer;
    printer.setPrinterName(chosen);
    EXPECT_EQ(session::ensurePrintTarget(printer, *ui, session::systemDefaultQueue(), dir.filePath("x.pdf")),
              PrintTarget::Chosen);
    EXPECT_EQ(printer.outputDescription(), QStringLiteral("CUPS queue %1").arg(chosen));
    printLine(printer, QStringLiteral("选定的打印机"));
    const QStringList docs = documents(chosen, 1);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_TRUE(pdfText(docs[0]).contains(QStringLiteral("选定的打印机")));
    // Looked at only after the chosen queue has its job, so an empty list here means the print
    // went to one place and not that it was still on its way.
    EXPECT_TRUE(cups.jobDocuments(queues[1]).isEmpty());
    EXPECT_TRUE(ui->pdfFileSuggestions.isEmpty());
}

TEST_F(PrintTargetTest, WithoutAChoiceTheDefaultQueueAppearedSinceTakesThePrint) {
    output::QtPrinter printer;  // made while the system had no default queue
    ASSERT_EQ(printer.outputDescription(), QLatin1String(output::kNoOutputDescription));
    const QString queue = addQueue("late_default");
    makeDefault(queue);
    // The default queue is passed in at the time of the call, so it counts even though the printer
    // was built before the queue existed.
    EXPECT_EQ(session::ensurePrintTarget(printer, *ui, session::systemDefaultQueue(), dir.filePath("x.pdf")),
              PrintTarget::DefaultQueue);
    printLine(printer, QStringLiteral("默认打印机"));
    const QStringList docs = documents(queue, 1);
    ASSERT_EQ(docs.size(), 1);
    EXPECT_TRUE(pdfText(docs[0]).contains(QStringLiteral("默认打印机")));
    EXPECT_TRUE(ui->pdfFileSuggestions.isEmpty());
}

TEST_F(PrintTargetTest, ADefaultQueueThatIsGoneFallsBackToTheFileChooser) {
    output::QtPrinter printer;
    const QString pdf = dir.filePath("gone.pdf");
    // The chooser's answer wins over the suggestion: x.pdf is only proposed, and the printer ends
    // up on gone.pdf.
    ui->onChoosePdfFile = [&](const QString&) { return pdf; };
    EXPECT_EQ(session::ensurePrintTarget(printer, *ui, QStringLiteral("velmora_no_such_queue"), dir.filePath("x.pdf")),
              PrintTarget::PdfFile);
    EXPECT_EQ(printer.outputDescription(), QStringLiteral("PDF file %1").arg(pdf));
}

TEST_F(PrintTargetTest, AFileThatCannotBeWrittenIsRefusedInChineseAndAskedAgain) {
    output::QtPrinter printer;
    const QString bad = dir.filePath("没有的文件夹/表.pdf");
    const QString good = dir.filePath("表.pdf");
    // Two rounds: x.pdf is suggested and the answer lies in a folder that does not exist, so the
    // message shows; then the refused path itself is suggested and the second answer is taken. The
    // list holds just these two answers, so a third question has none left.
    QStringList answers{bad, good};
    ui->onChoosePdfFile = [&](const QString&) { return answers.takeFirst(); };
    ui->expect(session::pdfNotWritableMessage(bad), session::mb::OkOnly + session::mb::Exclamation);
    EXPECT_EQ(session::ensurePrintTarget(printer, *ui, {}, dir.filePath("x.pdf")), PrintTarget::PdfFile);
    EXPECT_EQ(ui->pdfFileSuggestions, (QStringList{dir.filePath("x.pdf"), bad}));
    EXPECT_EQ(printer.outputDescription(), QStringLiteral("PDF file %1").arg(good));
}

TEST_F(PrintTargetTest, CancellingTheChooserLeavesThePrinterWithoutOutput) {
    output::QtPrinter printer;
    // Cancelling is an exception, not an empty path, and it passes through ensurePrintTarget to
    // the caller. The return type is written out because a body that only throws would be deduced
    // as void.
    ui->onChoosePdfFile = [](const QString&) -> QString { throw platform::Cancelled(); };
    EXPECT_THROW(session::ensurePrintTarget(printer, *ui, {}, dir.filePath("x.pdf")), platform::Cancelled);
    EXPECT_EQ(printer.outputDescription(), QLatin1String(output::kNoOutputDescription));
}

// A slash in the title would otherwise name a folder, so it becomes an underscore; a blank title
// or ".." gives the fixed name 表格. Needs no scheduler, hence no fixture.
TEST(PrintTargetName, TheProposedFileIsTheTitleInTheHomeFolder) {
    EXPECT_EQ(session::suggestedPdfPath(QStringLiteral("商品/销售表")), QDir::home().filePath("商品_销售表.pdf"));
    EXPECT_EQ(session::suggestedPdfPath(QStringLiteral("  ")), QDir::home().filePath("表格.pdf"));
    EXPECT_EQ(session::suggestedPdfPath(QStringLiteral("..")), QDir::home().filePath("表格.pdf"));
}

// The whole road from the window: no printer chosen and no default queue, so 打 印 asks for a
// file, and the table is in it; no English text on the way.
TEST_F(PrintTargetTest, ThePrintButtonWithNoPrinterAsksForAFileAndPrintsTheTableThere) {
    // The previous printer is kept and put back at the end; the window prints through the shared
    // one, so the test has to replace that.
    auto previous = output::setPrinter(std::make_unique<output::QtPrinter>());
    ASSERT_EQ(output::printer().outputDescription(), QLatin1String(output::kNoOutputDescription));
    ui->setLenient(true);  // the job's print-now question
    FreshPrintState freshState;
    auto& s = velmora::testing::printState();
    setFormShowState(s, 2, QStringLiteral("销售表"));
    SqliteFixture db("CREATE TABLE t(名称 VARCHAR(4)); INSERT INTO t VALUES('甲乙'), ('丙丁');");
    platform::DaoRecordset set(db.path(), "SELECT * FROM t");
    s.strSetKind = QStringLiteral("DAO");
    // The state keeps the address of this local, so the recordset and its database must outlive
    // the window, which is deleted explicitly further down.
    s.objDaoSet = &set;
    const QString pdf = dir.filePath("销售表.pdf");
    ui->onChoosePdfFile = [&](const QString& suggested) {
        EXPECT_TRUE(suggested.endsWith(QStringLiteral("/销售表.pdf"))) << suggested.toStdString();
        return pdf;
    };

    QPointer<widgets::PreviewWindow> window;
    widgets::PreviewWindow::open(window, velmora::testing::processContext());
    ASSERT_TRUE(window->document().bolReady()) << window->document().loadFailure().toStdString();
    // Answers the settings dialog without a user: the values go through checkSettings and
    // applySettings into the shared state. It must be in place before the click.
    window->setSettingsDialog([](QWidget*) {
        core::applySettings(velmora::testing::printState(), core::checkSettings({"1", "1", "1", 0, 0}, velmora::testing::printState().intPages));
    });
    part<QPushButton>(window, "cmd打印")->click();
    EXPECT_EQ(window->document().lastPrint().outcome, session::PrintOutcome::Completed) << window->document().lastPrint().message.toStdString();
    EXPECT_EQ(ui->pdfFileSuggestions.size(), 1);
    // Lenient mode lets unscripted messages through, so they are searched afterwards for the
    // English word.
    for (const auto& m : ui->shown) EXPECT_FALSE(m.text.contains(QStringLiteral("printer"))) << m.text.toStdString();

    window->document().setBolReady(false);
    delete window.data();
    // No event loop runs here, so objects waiting for deleteLater are destroyed by hand before the
    // printer is swapped out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    output::setPrinter(std::move(previous));  // completes the PDF file
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("销售表"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("丙丁"))) << text.toStdString();
}

}  // namespace
}  // namespace velmora::testing
