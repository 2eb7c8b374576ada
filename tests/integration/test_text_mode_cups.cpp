// Text mode through the private CUPS scheduler: a raw queue whose device is a network printer
// (the socket backend, here a listener of the test) receives every ended document as one job,
// exactly the bytes the text file holds for the same documents.
#include <Velmora/output/fonts.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/text_mode_printer.h>

#include "support/cups_server.h"
#include "support/escp_reader.h"
#include "support/output_folder.h"
#include "support/socket_printer.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

class TextModeQueue : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_CUPS(cups);
        ASSERT_FALSE(printer.deviceUri().isEmpty()) << "no listening socket";
        output::ensureFonts();
        addRawQueue(queue, printer.deviceUri());
        ASSERT_TRUE(dir.isValid());
    }
    // Two documents, the second of two pages, on a printer in text mode.
    static void printTwoDocuments(output::Printer& p) {
        p.setPageWidth(21000);
        p.setPageHeight(16032);
        p.setFontName(QStringLiteral("宋体"));
        p.setFontSize(10);
        p.print(QStringLiteral("┏━━┓"));
        p.print(QStringLiteral("┃第一┃"));
        p.endDoc();
        p.print(QStringLiteral("┃第二┃"));
        p.newPage();
        p.print(QStringLiteral("┗━━┛"));
        p.endDoc();
    }
    CupsServer& cups = CupsServer::instance();
    SocketPrinter printer;
    const QString queue = QStringLiteral("velmora_dot_matrix_%1").arg(++queues);
    static inline int queues = 0;
    QTemporaryDir dir;
};

TEST_F(TextModeQueue, EachDocumentIsOneRawJobOfExactlyTheBytesWritten) {
    output::TextModePrinter toQueue;
    toQueue.setPrinterName(queue);
    printTwoDocuments(toQueue);
    EXPECT_EQ(toQueue.documentsSent(), 2);
    EXPECT_EQ(toQueue.pagesQueued(), 3);

    output::TextModePrinter toFile;
    toFile.setTextOutput(dir.filePath("same.prn"));
    printTwoDocuments(toFile);
    toFile.completeOutput();

    ASSERT_TRUE(printer.waitForJobs(2)) << cups.logTail().toStdString();
    ASSERT_TRUE(cups.waitForJobs(queue, 2)) << cups.logTail().toStdString();
    const std::vector<QByteArray> jobs = printer.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0] + jobs[1], fileBytes(dir.filePath("same.prn")));
    for (const QByteArray& job : jobs) {
        EXPECT_TRUE(job.startsWith("\x1B@\x1C&"));
        const EscpReading r = readEscp(job);
        EXPECT_TRUE(r.ok()) << r;
        EXPECT_EQ(r.documents, 1);
    }
    EXPECT_EQ(escpPagesText(readEscp(jobs[1])), "--- page\n┃第二┃\n--- page\n┗━━┛\n");
}

// A control's device slot on the PDF and CUPS printer, given text mode by the setup dialog's
// choice, sends the same raw jobs as the text-mode printer itself, and counts their pages as
// queued.
TEST_F(TextModeQueue, TheSlotInTextModeSendsTheSameJobs) {
    output::DeviceSlot slot(std::make_shared<output::QtPrinter>());
    output::PrinterSetup choice = slot.current().setup();
    choice.queue = queue;
    choice.pdfPath.clear();
    choice.textMode = true;
    slot.applySetup(choice);
    printTwoDocuments(slot.current());
    EXPECT_EQ(slot.current().pagesQueued(), 3);
    output::TextModePrinter toFile;
    toFile.setTextOutput(dir.filePath("same.prn"));
    printTwoDocuments(toFile);
    toFile.completeOutput();
    ASSERT_TRUE(printer.waitForJobs(2)) << cups.logTail().toStdString();
    EXPECT_EQ(printer.jobs()[0] + printer.jobs()[1], fileBytes(dir.filePath("same.prn")));
}

// velmora-print sends the same stream to the queue that it writes to a text file.
TEST_F(TextModeQueue, VelmoraPrintSendsTheStreamItWrites) {
    SqliteFixture db("CREATE TABLE t(名称 VARCHAR(8), 数量 INTEGER); INSERT INTO t VALUES('甲乙', 12), ('丙丁', 34);");
    const QStringList common{"--sqlite", db.path(), "--sql", "SELECT * FROM t", "--date", "2024-03-09", "--style", "2", "--title", "测试"};
    const PrintRun sent = runVelmoraPrint(common + QStringList{"--text-mode", "--printer", queue});
    ASSERT_EQ(sent.exitCode, 0) << sent;
    const PrintRun written = runVelmoraPrint(common + QStringList{"--text-file", dir.filePath("cli.prn")});
    ASSERT_EQ(written.exitCode, 0) << written;
    ASSERT_TRUE(printer.waitForJobs(1)) << cups.logTail().toStdString();
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.jobs().front(), fileBytes(dir.filePath("cli.prn")));
    EXPECT_TRUE(readEscp(printer.jobs().front()).ok());
}

}  // namespace
}  // namespace velmora::testing
