// The print job on the real printer writing a PDF file, read back with pdftotext: the pages the
// user sent are there with exactly the table's lines, a discarded batch leaves nothing, and a
// printer whose output cannot be written takes the failure path with its reason.
#include <Velmora/session/print_job.h>

#include "support/job_fixture.h"
#include "support/output_folder.h"
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/fonts.h>
#include "support/pdf_readback.h"
#include "support/sqlite_fixture.h"
#include <Velmora/platform/dao_recordset.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using session::PrintOutcome;
namespace answer = session::answer;

using PrintJobPdf = OutputFolderTest;

// Style 2, two rows a page, a pause after every page; page 2 is answered No.
TEST_F(PrintJobPdf, SentPagesHoldExactlyTheTableLines) {
    const QString out = path("job.pdf");
    const core::TableText table = boxTable();
    {
        output::QtPrinter printer;
        printer.setPdfOutput(out);
        RecordingPrinter log;
        LoggingUi ui(log, {answer::Yes, answer::Ok, answer::No, answer::Ok, answer::Yes});
        core::打印专用 state = a4State(3, 1, 3, 1, 1);
        const auto result = session::printTable({table, pageFigures(2, 2), 2}, state, printer, ui);
        ASSERT_EQ(result.outcome, PrintOutcome::Completed) << result.message.toStdString();
        EXPECT_EQ(result.documentsSent, 2);
        printer.completeOutput();
    }
    EXPECT_EQ(pdfPages(out), 2);
    EXPECT_EQ(pdfLines(out), boxPageText(1, {1, 2}) + boxPageText(3, {5}));
}

TEST_F(PrintJobPdf, TwoCopiesGiveThePagesTwice) {
    const QString out = path("copies.pdf");
    const core::TableText table = boxTable();
    {
        output::QtPrinter printer;
        printer.setPdfOutput(out);
        RecordingPrinter log;
        LoggingUi ui(log);
        core::打印专用 state = a4State(3, 2, 3, 0, 2);
        const auto result = session::printTable({table, pageFigures(2, 2), 2}, state, printer, ui);
        ASSERT_EQ(result.outcome, PrintOutcome::Completed) << result.message.toStdString();
        printer.completeOutput();
    }
    const std::string once = boxPageText(2, {3, 4}) + boxPageText(3, {5});
    EXPECT_EQ(pdfLines(out), once + once);
}

TEST_F(PrintJobPdf, UnwritablePdfTakesTheFailurePathWithTheReason) {
    // The folder goes away after the output was chosen, as a removed network share would.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("gone-folder")));
    output::QtPrinter printer;
    printer.setPdfOutput(path("gone-folder/job.pdf"));
    ASSERT_TRUE(QDir(path("gone-folder")).removeRecursively());
    RecordingPrinter log;
    LoggingUi ui(log);
    const core::TableText table = boxTable();
    core::打印专用 state = a4State(3, 1, 3, 0, 1);
    const auto result = session::printTable({table, pageFigures(2, 2), 2}, state, printer, ui);
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("出现错误，请检查！\n")));
    EXPECT_TRUE(result.message.contains(QStringLiteral("gone-folder"))) << result.message.toStdString();
    EXPECT_EQ(ui.shown.back().text, result.message);
}

// The PDF file chosen in the printer dialog is the database being printed (by another name):
// the job refuses before any page, the database keeps every byte.
TEST_F(PrintJobPdf, PdfOverTheDatabaseIsRefusedAndTheDatabaseKept) {
    SqliteFixture db("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1), (2);");
    const QByteArray before = fileBytes(db.path());
    platform::DaoRecordset set(db.path(), QStringLiteral("SELECT * FROM t"));
    output::QtPrinter printer;
    printer.setPdfOutput(QFileInfo(db.path()).absolutePath() + "/./" + QFileInfo(db.path()).fileName());
    RecordingPrinter log;
    LoggingUi ui(log);
    const core::TableText table = boxTable();
    core::打印专用 state = a4State(3, 1, 3, 0, 1);
    state.strSetKind = QStringLiteral("DAO");
    state.objDaoSet = &set;
    const auto result = session::printTable({table, pageFigures(2, 2), 2}, state, printer, ui);
    EXPECT_EQ(result.outcome, PrintOutcome::Failed);
    EXPECT_EQ(result.documentsSent, 0);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("出现错误，请检查！\n")));
    EXPECT_TRUE(result.message.contains(QStringLiteral("是正在打印的数据库"))) << result.message.toStdString();
    printer.completeOutput();
    EXPECT_EQ(fileBytes(db.path()), before) << "the database was written";
}

}  // namespace
}  // namespace velmora::testing
