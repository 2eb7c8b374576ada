// Velmora::printDirect, a host's print without any window or question: the same table the
// preview window prints, to a PDF file (read back with pdftotext), to a queue of the suite's own
// CUPS scheduler, in text mode to a file (read as the dot-matrix printer reads it); and every route
// that cannot print says why, in lastError() and lastErrorCode(), never printing nothing in silence.
#include <Velmora/widgets/velmora.h>

#include <Velmora/output/fonts.h>
#include <Velmora/platform/error.h>
#include <Velmora/session/batch_ui.h>
#include <Velmora/session/direct_print.h>
#include <Velmora/session/settings_answers.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/widgets/preview_window.h>
#include "support/cups_server.h"
#include "support/escp_reader.h"
#include "support/output_folder.h"
#include "support/pdf_readback.h"
#include "support/scripted_ui.h"
#include "support/socket_printer.h"
#include "support/sqlite_fixture.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace velmora {
namespace {

using platform::ErrorCode;
using session::DirectPrint;

// 40 rows of goods: several pages on a small sheet.
std::string goodsTable() {
    std::string sql = "CREATE TABLE 商品(名称 VARCHAR(8), 数量 INTEGER);";
    for (int i = 1; i <= 40; ++i) sql += "INSERT INTO 商品 VALUES('货品" + std::to_string(i) + "', " + std::to_string(i * 3) + ");";
    return sql;
}

class PrintDirect : public ::testing::Test {
protected:
    void SetUp() override {
        output::ensureFonts();
        ASSERT_TRUE(dir.isValid());
        ui->setLenient(true);
        control.setAboutEnable(true);
        control.setIntBYS(2);
        control.setStrBgBT(QStringLiteral("商品库存表"));
        ASSERT_TRUE(control.openSqlite(db.path(), QStringLiteral("SELECT * FROM 商品"))) << control.lastError().toStdString();
    }
    // Single sheets of 12000 × 6000 twips: a few rows per page.
    void smallSheets() {
        control.setLonYW(12000);
        control.setLonYH(6000);
    }
    QString file(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    testing::SqliteFixture db{goodsTable()};
    testing::ScopedScriptedUi ui;
    widgets::Velmora control;
};

TEST_F(PrintDirect, ToAPdfFileWithCopiesAndRange) {
    smallSheets();
    QSignalSpy printed(&control, &widgets::Velmora::printed);
    DirectPrint request = DirectPrint::toPdf(file("库存.pdf"));
    request.copies = 2;
    request.fromPage = 2;
    request.toPage = 3;
    const session::DirectPrintResult r = control.printDirect(request);
    ASSERT_TRUE(r.ok()) << r.errorText().toStdString();
    EXPECT_TRUE(control.isValid()) << control.lastError().toStdString();
    EXPECT_EQ(r.pages, 4) << "pages 2 and 3, twice";
    EXPECT_EQ(testing::pdfPages(file("库存.pdf")), 4);
    ASSERT_EQ(printed.count(), 1);
    EXPECT_EQ(printed.at(0).at(0).toInt(), 4);
    const QString text = testing::pdfText(file("库存.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("商品库存表")));
    EXPECT_TRUE(text.contains(QStringLiteral("第2页"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第3页")));
    EXPECT_FALSE(text.contains(QStringLiteral("第1页"))) << "page 1 is outside the range";
    EXPECT_FALSE(text.contains(QStringLiteral("货品1 "))) << "its rows too";
}

// The whole table, as the preview window would print it: the rows of the window's table text.
TEST_F(PrintDirect, PrintsTheTableThePreviewShows) {
    const session::DirectPrintResult r = control.printDirect(DirectPrint::toPdf(file("all.pdf")));
    ASSERT_TRUE(r.ok()) << r.errorText().toStdString();
    EXPECT_GE(r.documents, 1);
    EXPECT_EQ(r.pages, testing::pdfPages(file("all.pdf")));
    control.FormShow();
    widgets::PreviewWindow* window = control.previewWindow();
    ASSERT_NE(window, nullptr);
    const QString text = testing::pdfText(file("all.pdf"));
    const auto& lines = window->document().table().strLines;
    for (int i = 6; i < window->document().table().intLine; ++i)
        EXPECT_TRUE(text.contains(QString::fromStdString(lines[std::size_t(i)]).simplified())) << lines[std::size_t(i)];
    delete window;
}

TEST_F(PrintDirect, ToAQueueOfThePrivateScheduler) {
    testing::CupsServer& cups = testing::CupsServer::instance();
    VELMORA_REQUIRE_CUPS(cups);
    const QString queue = QStringLiteral("velmora_direct");
    cups.addFileQueue(queue);
    const session::DirectPrintResult r = control.printDirect(DirectPrint::toQueue(queue));
    ASSERT_TRUE(r.ok()) << r.errorText().toStdString();
    ASSERT_EQ(r.documents, 1);
    const QStringList documents = cups.documentsOfJobs(queue, 1);
    ASSERT_EQ(documents.size(), 1);
    const QString text = testing::pdfText(documents.front());
    EXPECT_TRUE(text.contains(QStringLiteral("商品库存表"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("货品40")));
}

TEST_F(PrintDirect, InTextModeToAFile) {
    const session::DirectPrintResult r = control.printDirect(DirectPrint::textModeToFile(file("lq1600k.prn")));
    ASSERT_TRUE(r.ok()) << r.errorText().toStdString();
    ASSERT_TRUE(QFile::exists(file("lq1600k.prn")));
    const testing::EscpReading reading = testing::readEscp(testing::fileBytes(file("lq1600k.prn")));
    EXPECT_TRUE(reading.ok()) << reading;
    EXPECT_EQ(reading.documents, r.documents);
    EXPECT_EQ(int(reading.pages.size()), r.pages);
    const std::string pages = testing::escpPagesText(reading);
    EXPECT_NE(pages.find("商品库存表"), std::string::npos) << pages;
    EXPECT_NE(pages.find("货品40"), std::string::npos) << pages;
}

// A dot-matrix printer behind a raw queue of the private scheduler: each document one raw job,
// read back as the printer reads it.
TEST_F(PrintDirect, InTextModeToARawQueue) {
    testing::CupsServer& cups = testing::CupsServer::instance();
    VELMORA_REQUIRE_CUPS(cups);
    testing::SocketPrinter device;
    ASSERT_FALSE(device.deviceUri().isEmpty()) << "no listening socket";
    const QString queue = QStringLiteral("velmora_direct_lq");
    testing::addRawQueue(queue, device.deviceUri());
    const session::DirectPrintResult r = control.printDirect(DirectPrint::textModeToQueue(queue));
    ASSERT_TRUE(r.ok()) << r.errorText().toStdString();
    ASSERT_TRUE(device.waitForJobs(r.documents)) << cups.logTail().toStdString();
    const std::vector<QByteArray> jobs = device.jobs();
    ASSERT_EQ(int(jobs.size()), r.documents);
    const testing::EscpReading reading = testing::readEscp(jobs.front());
    EXPECT_TRUE(reading.ok()) << reading;
    EXPECT_NE(testing::escpPagesText(reading).find("商品库存表"), std::string::npos);
}

// An open preview window keeps its record: a direct print works on one of its own.
TEST_F(PrintDirect, LeavesAnOpenPreviewAlone) {
    control.FormShow();
    widgets::PreviewWindow* window = control.previewWindow();
    ASSERT_NE(window, nullptr);
    const core::打印专用 before = control.printState();
    control.setStrBgBT(QStringLiteral("另一个标题"));
    control.setLonYW(12000);
    ASSERT_TRUE(control.printDirect(DirectPrint::toPdf(file("other.pdf"))).ok());
    EXPECT_EQ(control.printState().strTitle, before.strTitle);
    EXPECT_EQ(control.printState().lonPaperW, before.lonPaperW);
    EXPECT_EQ(control.printState().intPages, before.intPages);
    EXPECT_TRUE(testing::pdfText(file("other.pdf")).contains(QStringLiteral("另一个标题")));
    delete window;
}

// The routes a host finds in the headers for printing from its window without a person: a batch
// UI seam, an answered settings step, a PDF file chosen on the process-wide printer. They print
// or say why; with the PDF chosen on the control's own printer they print.
TEST_F(PrintDirect, TheWindowsRoutesPrintOrSayWhy) {
    std::unique_ptr<session::Ui> savedUi = session::setUi(std::make_unique<session::BatchUi>(QStringList{}, nullptr));
    std::unique_ptr<output::Printer> savedPrinter = output::setPrinter(std::make_unique<output::QtPrinter>());
    QSignalSpy printed(&control, &widgets::Velmora::printed);
    control.FormShow();
    widgets::PreviewWindow* window = control.previewWindow();
    ASSERT_NE(window, nullptr);
    core::打印专用& state = window->document().state();
    window->setSettingsDialog([&state](QWidget*) { session::answerSettings(state, session::ui(), {}); });
    // The process-wide printer is not the control's: its file stays unwritten, and the print
    // either reaches the control's own printer or fails with its reason.
    output::printer().setOutputFile(file("process.pdf"));
    window->findChild<QPushButton*>(QStringLiteral("cmd打印"))->click();
    EXPECT_FALSE(QFile::exists(file("process.pdf")));
    EXPECT_TRUE(printed.count() > 0 || !control.isValid()) << "neither printed nor failed";
    if (!control.isValid()) {
        EXPECT_EQ(control.lastErrorCode(), ErrorCode::PrintFailed) << control.lastError().toStdString();
    }

    printed.clear();
    control.printer().setOutputFile(file("control.pdf"));
    window->findChild<QPushButton*>(QStringLiteral("cmd打印"))->click();
    EXPECT_TRUE(control.isValid()) << control.lastError().toStdString();
    ASSERT_EQ(printed.count(), 1);
    EXPECT_EQ(printed.at(0).at(0).toInt(), testing::pdfPages(file("control.pdf")));
    window->document().setBolReady(false);
    delete window;
    output::setPrinter(std::move(savedPrinter));
    session::setUi(std::move(savedUi));
}

struct RefusalCase {
    const char* name;
    std::function<void(widgets::Velmora&)> prepare;
    std::function<DirectPrint(const QString& dir, const QString& db)> request;
    ErrorCode code;
    const char* words;  // a part of lastError()
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class PrintDirectRefusal : public PrintDirect, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PrintDirectRefusal, FailsWithItsReasonAndPrintsNothing) {
    const RefusalCase& c = GetParam();
    if (c.prepare) c.prepare(control);
    QSignalSpy printed(&control, &widgets::Velmora::printed);
    session::DirectPrintResult r;
    const DirectPrint request = c.request(dir.path(), db.path());
    ASSERT_NO_THROW(r = control.printDirect(request));
    EXPECT_FALSE(r.ok());
    // Each language's words are its own: the English has no Chinese but in the paths it names,
    // and the Chinese says the same refusal.
    QString english = r.errorText(false);
    for (QFileInfo named(request.target); !request.target.isEmpty() && named.filePath() != QLatin1String("/");
         named = QFileInfo(named.path()))
        english.remove(named.filePath());
    english.remove(QStringLiteral("纸 张"));  // a button, named as its caption reads
    EXPECT_FALSE(english.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) << r.errorText(false).toStdString();
    EXPECT_EQ(r.errorText(true), control.lastError());
    EXPECT_EQ(r.error, c.code);
    EXPECT_EQ(r.documents, 0);
    EXPECT_EQ(printed.count(), 0);
    EXPECT_FALSE(control.isValid());
    EXPECT_EQ(control.lastErrorCode(), c.code);
    EXPECT_TRUE(control.lastError().contains(QString::fromUtf8(c.words))) << control.lastError().toStdString();
    EXPECT_TRUE(ui->shown.empty()) << "no message box: " << ui->shown.front().text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("out.pdf")));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, PrintDirectRefusal,
    ::testing::Values(
        RefusalCase{"NoResultSet", [](widgets::Velmora& v) { v.setDyReslutset(nullptr); },
                    [](const QString& d, const QString&) { return DirectPrint::toPdf(d + "/out.pdf"); },
                    ErrorCode::NoResultSetKind, "没有指定打印的结果集"},
        RefusalCase{"NoFileName", nullptr, [](const QString&, const QString&) { return DirectPrint::toPdf({}); },
                    ErrorCode::PrintOutputRefused, "没有指定文件名"},
        RefusalCase{"FolderThatIsNotThere", nullptr,
                    [](const QString& d, const QString&) { return DirectPrint::toPdf(d + "/无此目录/out.pdf"); },
                    ErrorCode::PrintOutputRefused, "无此目录"},
        RefusalCase{"TextModeQueueWithoutName", nullptr,
                    [](const QString&, const QString&) { return DirectPrint::textModeToQueue({}); },
                    ErrorCode::PrintOutputRefused, "没有指定打印机队列"},
        RefusalCase{"RangeBeyondTheLastPage", nullptr,
                    [](const QString& d, const QString&) {
                        DirectPrint r = DirectPrint::toPdf(d + "/out.pdf");
                        r.fromPage = 5;
                        r.toPage = 9;
                        return r;
                    },
                    ErrorCode::PrintSettingsRefused, "打印设置有误"},
        RefusalCase{"NoCopies", nullptr,
                    [](const QString& d, const QString&) {
                        DirectPrint r = DirectPrint::toPdf(d + "/out.pdf");
                        r.copies = 0;
                        return r;
                    },
                    ErrorCode::PrintSettingsRefused, "打印设置有误"},
        RefusalCase{"PdfOverTheDatabase", nullptr,
                    [](const QString&, const QString& db) { return DirectPrint::toPdf(db); },
                    ErrorCode::PrintFailed, "正在打印的数据库"},
        RefusalCase{"BodyFontThatDoesNotLineUp",
                    [](widgets::Velmora& v) { v.setFntBB(QFont(QStringLiteral("DejaVu Serif"), 11)); },
                    [](const QString& d, const QString&) { return DirectPrint::toPdf(d + "/out.pdf"); },
                    ErrorCode::FontDoesNotLineUp, "表格线不齐"},
        RefusalCase{"PaperThatHoldsNoRow",
                    [](widgets::Velmora& v) {
                        v.setLonYW(12000);
                        v.setLonYH(300);
                    },
                    [](const QString& d, const QString&) { return DirectPrint::toPdf(d + "/out.pdf"); },
                    ErrorCode::PaperTooSmall, "纸张设置太小"}),
    [](const auto& info) { return std::string(info.param.name); });

// A queue the scheduler does not know is refused by name.
TEST_F(PrintDirect, AnUnknownQueueIsRefusedByName) {
    testing::CupsServer& cups = testing::CupsServer::instance();
    VELMORA_REQUIRE_CUPS(cups);
    const session::DirectPrintResult r = control.printDirect(DirectPrint::toQueue(QStringLiteral("无此打印机")));
    EXPECT_EQ(r.error, ErrorCode::PrintOutputRefused);
    EXPECT_EQ(r.documents, 0);
    EXPECT_TRUE(control.lastError().contains(QStringLiteral("无此打印机"))) << control.lastError().toStdString();
}

}  // namespace
}  // namespace velmora
