// The control as a host meets it: bad input through the public calls ends in isValid()/lastError()
// and the window's own message, never an exception; a host's Latin default font still prints an
// aligned table (the body falls back to 宋体); printed and closed tell the host what happened.
#include <Velmora/widgets/velmora.h>
#include "support/test_context.h"
#include <Velmora/platform/error.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/widgets/preview_window.h>
#include <Velmora/session/print_job.h>
#include <Velmora/core/print_settings_rules.h>
#include "support/fresh_print_state.h"
#include "support/pdf_readback.h"
#include "support/recording_printer.h"
#include "support/scripted_ui.h"
#include "support/qt_sql_connection.h"
#include "support/sqlite_fixture.h"
#include "support/window_parts.h"

using velmora::testing::part;

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace velmora {
namespace {

const QString kNoKind = QStringLiteral("没有指定打印的结果集类型！程序不能正确运行，请修正。");
const QString kLoadFailed = QStringLiteral("打印内容错误，请检查！");

// Unloads every preview window a test opened.
void releasePreviewWindows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("打印")) {
            if (auto* window = dynamic_cast<widgets::PreviewWindow*>(w)) window->document().setBolReady(false);
            delete w;
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// True when a message box showed `text`, alone or as its first line (a load failure adds the
// reason on a line of its own).
bool shown(const testing::ScriptedUi& ui, const QString& text) {
    for (const auto& m : ui.shown)
        if (m.text == text || m.text.startsWith(text + QLatin1Char('\n'))) return true;
    return false;
}

using testing::QtSqlConnection;

struct BadInputCase {
    const char* name;
    // Hands the control a bad source; returns what the opening call returned.
    std::function<bool(widgets::Velmora&, const QString& dir, const QString& goodDb)> open;
    const char* reason;  // a part of lastError() after the opening call
    friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
};

class HostBadInput : public ::testing::TestWithParam<BadInputCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ui->setLenient(true);
    }
    void TearDown() override { releasePreviewWindows(); }

    QTemporaryDir dir_;
    testing::SqliteFixture db_{"CREATE TABLE 商品(名称 VARCHAR(8), 数量 INTEGER); INSERT INTO 商品 VALUES('笔', 3);"};
    testing::FreshPrintState freshState_;
    testing::ScopedScriptedUi ui;
    testing::ScopedRecordingPrinter printer;
};

// The opening call fails with the reason, assigns nothing, and FormShow then opens the window with
// the message for a missing result set; nothing throws.
TEST_P(HostBadInput, FailsWithItsReasonAndFormShowTellsTheUser) {
    const auto& c = GetParam();
    widgets::Velmora control;
    control.setAboutEnable(true);
    bool opened = true;
    ASSERT_NO_THROW(opened = c.open(control, dir_.path(), db_.path()));
    EXPECT_FALSE(opened);
    EXPECT_FALSE(control.isValid());
    EXPECT_TRUE(control.lastError().contains(QString::fromUtf8(c.reason))) << control.lastError().toStdString();
    // One language for the host: the control's Chinese, the driver's own words quoted within it.
    EXPECT_TRUE(control.lastError().startsWith(QStringLiteral("无法打开"))) << control.lastError().toStdString();
    EXPECT_EQ(control.lastErrorCode(), std::string_view(c.name) == "MissingSqliteFile"
                                           ? platform::ErrorCode::CannotOpenDatabase
                                           : platform::ErrorCode::ResultSetOpenFailed);
    EXPECT_EQ(control.DyReslutset(), nullptr);

    ASSERT_NO_THROW(control.FormShow());
    EXPECT_FALSE(control.isValid());
    EXPECT_EQ(control.lastError(), kNoKind);
    EXPECT_TRUE(shown(*ui, kNoKind));
}

INSTANTIATE_TEST_SUITE_P(
    Control, HostBadInput,
    ::testing::Values(
        BadInputCase{"MissingSqliteFile",
                     [](widgets::Velmora& v, const QString& dir, const QString&) {
                         return v.openSqlite(dir + "/无此库.db", QStringLiteral("SELECT 1"));
                     },
                     "无法打开数据库文件"},
        BadInputCase{"FileThatIsNoDatabase",
                     [](widgets::Velmora& v, const QString& dir, const QString&) {
                         QFile f(dir + "/notes.db");
                         f.open(QIODevice::WriteOnly);
                         f.write(QByteArray(4096, 'x'));
                         f.close();
                         return v.openSqlite(f.fileName(), QStringLiteral("SELECT 1"));
                     },
                     "not a database"},
        // The library's own refusal reaches the host in Chinese, not in velmora-print's English.
        BadInputCase{"SqliteDatabaseIsAFolder",
                     [](widgets::Velmora& v, const QString& dir, const QString&) { return v.openSqlite(dir, QStringLiteral("SELECT 1")); },
                     "：它是一个文件夹，不是数据库文件。"},
        BadInputCase{"SqliteSyntaxError",
                     [](widgets::Velmora& v, const QString&, const QString& db) {
                         return v.openSqlite(db, QStringLiteral("SELEC * FROM 商品"));
                     },
                     "syntax error"},
        BadInputCase{"SqliteUnknownTable",
                     [](widgets::Velmora& v, const QString&, const QString& db) {
                         return v.openSqlite(db, QStringLiteral("SELECT * FROM 无此表"));
                     },
                     "no such table"},
        BadInputCase{"SqliteStatementThatWrites",
                     [](widgets::Velmora& v, const QString&, const QString& db) {
                         return v.openSqlite(db, QStringLiteral("DELETE FROM 商品"));
                     },
                     "不是查询"},
        BadInputCase{"OdbcUnknownDriver",
                     [](widgets::Velmora& v, const QString&, const QString&) {
                         return v.openOdbc(QStringLiteral("Driver={NoSuchDriver};Database=x"), QStringLiteral("SELECT 1"));
                     },
                     "NoSuchDriver"},
        // A FIFO named as the driver's database would block the driver's open for good.
        BadInputCase{"OdbcDatabaseIsAFifo",
                     [](widgets::Velmora& v, const QString& dir, const QString&) {
                         const QString fifo = dir + "/管道.db";
                         if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) return true;
                         return v.openOdbc(QStringLiteral("Driver=SQLite3;Database=") + fifo, QStringLiteral("SELECT 1"));
                     },
                     "：它不是普通文件（是命名管道）。"},
        BadInputCase{"OdbcBadSql",
                     [](widgets::Velmora& v, const QString&, const QString& db) {
                         return v.openOdbc(QStringLiteral("Driver=SQLite3;Database=") + db, QStringLiteral("SELECT FROM"));
                     },
                     "syntax error"},
        BadInputCase{"QtQueryThatFailed",
                     [](widgets::Velmora& v, const QString&, const QString& db) {
                         QtSqlConnection c(db);
                         QSqlQuery q(c.db());
                         q.exec(QStringLiteral("SELECT * FROM 无此表"));
                         return v.openQuery(std::move(q));
                     },
                     "no such table"},
        BadInputCase{"QtQueryWithoutRows",
                     [](widgets::Velmora& v, const QString&, const QString&) {
                         QtSqlConnection c(QStringLiteral(":memory:"));
                         QSqlQuery q(c.db());
                         q.exec(QStringLiteral("CREATE TABLE t(a)"));
                         return v.openQuery(std::move(q));
                     },
                     "不返回行"},
        BadInputCase{"QtQueryOnNoConnection",
                     [](widgets::Velmora& v, const QString&, const QString&) {
                         return v.openQuery(QSqlQuery(QSqlDatabase::database(QStringLiteral("无此连接"), false)));
                     },
                     "查询失败"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostBadInput, AFailedOpeningKeepsTheResultSetAssignedBefore) {
    widgets::Velmora control;
    ASSERT_TRUE(control.openSqlite(db_.path(), QStringLiteral("SELECT * FROM 商品")));
    QObject* good = control.DyReslutset();
    ASSERT_NE(good, nullptr);
    EXPECT_FALSE(control.openSqlite(db_.path(), QStringLiteral("SELECT * FROM 无此表")));
    EXPECT_EQ(control.DyReslutset(), good);
}

TEST_F(HostBadInput, AHostsQtQueryLoadsAsTheRdoKind) {
    QtSqlConnection c(db_.path());
    QSqlQuery query(c.db());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT 名称, 数量 FROM 商品")));
    widgets::Velmora control;
    control.setAboutEnable(true);
    ASSERT_TRUE(control.openQuery(std::move(query))) << control.lastError().toStdString();
    control.FormShow();
    ASSERT_TRUE(control.isValid()) << control.lastError().toStdString();
    EXPECT_EQ(control.printState().strSetKind, QStringLiteral("RDO"));
    widgets::PreviewWindow* window = control.previewWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->document().table().intLine, 7);
    EXPECT_EQ(window->document().table().strLines[6], "┃笔  │         3┃");  // RDO text columns are left-aligned
}

TEST_F(HostBadInput, AResultSetReleasedByTheHostIsReportedByFormShow) {
    widgets::Velmora control;
    control.setAboutEnable(true);
    auto* set = new QObject;  // neither kind
    control.setDyReslutset(set);
    delete set;
    ASSERT_NO_THROW(control.FormShow());
    EXPECT_EQ(control.lastError(), kNoKind);
}

// A result set whose library fails while the window reads it: the window's load message, with the
// reason for the host.
class FailingResultSet : public platform::ResultSet {
public:
    explicit FailingResultSet(platform::Error failure = platform::Error("the disk went away")) : failure_(std::move(failure)) {}
    Kind kind() const override { return Kind::Dao; }
    void MoveLast() override { throw failure_; }
    void MoveFirst() override {}
    void MoveNext() override {}
    bool Eof() const override { return true; }
    std::int64_t rowCount() override { return 0; }
    int columnCount() const override { return 1; }
    const platform::ColumnInfo& columnInfo(int) const override { return info_; }
    platform::CellValue value(int) override { throw platform::Error("no row"); }

private:
    platform::Error failure_;
    platform::ColumnInfo info_{QStringLiteral("a"), 10, 8};
};

TEST_F(HostBadInput, AReadFailureShowsTheLoadMessageAndTellsTheHostWhy) {
    FailingResultSet set;
    widgets::Velmora control;
    control.setAboutEnable(true);
    control.setDyReslutset(&set);
    ASSERT_NO_THROW(control.FormShow());
    EXPECT_FALSE(control.isValid());
    EXPECT_TRUE(control.lastError().startsWith(kLoadFailed)) << control.lastError().toStdString();
    EXPECT_TRUE(control.lastError().contains(QStringLiteral("the disk went away"))) << control.lastError().toStdString();
    EXPECT_TRUE(shown(*ui, kLoadFailed));
}

// The library's own reason for a failed load reaches the host in the control's Chinese, as the
// window shows it, and in English only where English is asked for.
TEST_F(HostBadInput, ALoadRefusedByTheLibraryTellsTheHostWhyInChinese) {
    FailingResultSet set(platform::Error(platform::ErrorCode::ConnectionLost, {QStringLiteral("server closed the connection")}));
    widgets::Velmora control;
    control.setAboutEnable(true);
    control.setDyReslutset(&set);
    ASSERT_NO_THROW(control.FormShow());
    EXPECT_FALSE(control.isValid());
    EXPECT_EQ(control.lastErrorCode(), platform::ErrorCode::TableLoadFailed);
    EXPECT_EQ(control.lastError(), kLoadFailed + QStringLiteral("（与服务器的连接已断开：server closed the connection）"));
    EXPECT_TRUE(shown(*ui, kLoadFailed + QStringLiteral("\n与服务器的连接已断开：server closed the connection")));
}

TEST_F(HostBadInput, AGoodSourceAfterABadOneIsValidAgain) {
    widgets::Velmora control;
    control.setAboutEnable(true);
    EXPECT_FALSE(control.openSqlite(dir_.path() + "/none.db", QStringLiteral("SELECT 1")));
    EXPECT_TRUE(control.openSqlite(db_.path(), QStringLiteral("SELECT * FROM 商品")));
    EXPECT_TRUE(control.isValid());
    EXPECT_TRUE(control.lastError().isEmpty());
    control.FormShow();
    EXPECT_TRUE(control.isValid()) << control.lastError().toStdString();
    EXPECT_EQ(control.printState().strSetKind, QStringLiteral("DAO"));
}

// ---- the body font a host's window gives

struct BodyFontCase {
    const char* name;
    const char* host;     // the host window's font
    const char* body;     // fntBB; nullptr: left at the host's font
    const char* printed;  // the body font FormShow puts into the print state
    friend void PrintTo(const BodyFontCase& c, std::ostream* os) { *os << c.name; }
};

class HostBodyFont : public ::testing::TestWithParam<BodyFontCase> {
protected:
    void SetUp() override {
        output::ensureFonts();
        ui->setLenient(true);
    }
    void TearDown() override { releasePreviewWindows(); }
    testing::FreshPrintState freshState_;
    testing::ScopedScriptedUi ui;
    testing::ScopedRecordingPrinter printer;
};

TEST_P(HostBodyFont, OnlyTheHostsFailingFontFallsBackToSongTi) {
    const auto& c = GetParam();
    for (const char* name : {c.host, c.body}) {
        const QString family = QString::fromUtf8(name ? name : c.host);
        if (!QFontDatabase::hasFamily(family) && output::mappedFamily(family).isEmpty())
            GTEST_SKIP() << family.toStdString() << " is not installed";
    }
    QWidget host;
    QFont font{QString::fromUtf8(c.host)};
    font.setPointSize(11);
    host.setFont(font);
    widgets::Velmora control(&host);
    if (c.body) {
        QFont body{QString::fromUtf8(c.body)};
        body.setPointSize(11);
        control.setFntBB(body);
    }
    control.setAboutEnable(true);
    control.FormShow();
    const auto& s = control.printState();
    EXPECT_EQ(s.strBbName.toStdString(), c.printed);
    EXPECT_EQ(s.strBbName0.toStdString(), c.printed);  // the font dialog's "缺 省 值" gives it too
    EXPECT_EQ(s.intBbSize, 11);
    EXPECT_EQ(s.strBtName.toStdString(), c.host);  // title and date line keep the host's font
    EXPECT_EQ(s.strBrName.toStdString(), c.host);
}

INSTANTIATE_TEST_SUITE_P(
    Control, HostBodyFont,
    ::testing::Values(BodyFontCase{"HostDejaVuSansFallsBack", "DejaVu Sans", nullptr, "宋体"},
                      BodyFontCase{"HostDejaVuSansMonoFallsBack", "DejaVu Sans Mono", nullptr, "宋体"},
                      BodyFontCase{"HostMappedNameStays", "宋体", nullptr, "宋体"},
                      BodyFontCase{"HostKaiTiStays", "楷体_GB2312", nullptr, "楷体_GB2312"},
                      BodyFontCase{"HostPassingFamilyStays", "AR PL UMing CN", nullptr, "AR PL UMing CN"},
                      BodyFontCase{"HostZenHeiMonoStays", "WenQuanYi Zen Hei Mono", nullptr, "WenQuanYi Zen Hei Mono"},
                      // Chosen on purpose: the print job's font check refuses it, as before.
                      BodyFontCase{"ChosenFailingFontStays", "AR PL UMing CN", "DejaVu Serif", "DejaVu Serif"},
                      BodyFontCase{"ChosenPassingFontUnderAFailingHostStays", "DejaVu Sans", "黑体", "黑体"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a whole print from a host with the default Latin font

class HostPrint : public ::testing::Test {
protected:
    void SetUp() override {
        output::ensureFonts();
        ASSERT_TRUE(dir_.isValid());
        ui->setLenient(true);
        // The printer every control made meanwhile prints on.
        pdf_ = std::make_shared<output::QtPrinter>();
        pdf_->setPdfOutput(out());
        saved_ = output::setPrinterFactory([pdf = pdf_] { return pdf; });
    }
    void TearDown() override {
        releasePreviewWindows();
        output::setPrinterFactory(std::move(saved_));
    }
    QString out() const { return dir_.filePath(QStringLiteral("host.pdf")); }
    // The window's print settings answered with 确 定: every page, `copies` copies.
    static void chooseCopies(widgets::PreviewWindow* window, int copies) {
        core::打印专用& state = window->document().state();
        window->setSettingsDialog([copies, &state](QWidget*) {
            core::applySettings(state, core::checkSettings({"1", "1", QString::number(copies), 0, 0}, state.intPages));
        });
    }

    QTemporaryDir dir_;
    testing::FreshPrintState freshState_;
    testing::ScopedScriptedUi ui;
    std::shared_ptr<output::QtPrinter> pdf_;
    output::PrinterFactory saved_;
};

// The README's host: a window in DejaVu Sans, a SQLite query, FormShow, 打 印 with two copies of
// the one page. The PDF holds the window's table lines exactly (the rules meet), printed reports
// the two pages, and closing the window reports closed.
TEST_F(HostPrint, DefaultLatinFontPrintsAnAlignedTableAndSignals) {
    testing::SqliteFixture db(
        "CREATE TABLE 商品销售(名称 VARCHAR(8), 数量 INTEGER); INSERT INTO 商品销售 VALUES('铅笔', 12), ('橡皮', 3);");
    QWidget host;
    host.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    widgets::Velmora control(&host);
    control.setAboutEnable(true);
    control.setIntBYS(2);
    control.setStrBgBT(QStringLiteral("商品销售表"));
    ASSERT_TRUE(control.openSqlite(db.path(), QStringLiteral("SELECT * FROM 商品销售")));
    QSignalSpy printed(&control, &widgets::Velmora::printed);
    QSignalSpy closed(&control, &widgets::Velmora::closed);

    control.FormShow();
    ASSERT_TRUE(control.isValid()) << control.lastError().toStdString();
    widgets::PreviewWindow* window = control.previewWindow();
    ASSERT_NE(window, nullptr);
    chooseCopies(window, 2);
    part<QPushButton>(window, "cmd打印")->click();
    ASSERT_EQ(window->document().lastPrint().outcome, session::PrintOutcome::Completed) << window->document().lastPrint().message.toStdString();
    ASSERT_EQ(printed.count(), 1);
    EXPECT_EQ(printed.at(0).at(0).toInt(), 2);
    pdf_->completeOutput();

    // Each page: the title block, then each row under the rule line, the bottom rule, the footer;
    // blank runs as pdftotext gives them back.
    const auto line = [&](int i) {
        return QString::fromStdString(window->document().table().strLines[std::size_t(i)]).simplified().toStdString() + "\n";
    };
    std::string page = line(0) + line(2) + line(3) + line(4);
    for (int i = 6; i < window->document().table().intLine; ++i) page += line(5) + line(i);
    page += line(window->document().table().intLine) + "共1页 第1页\n";
    EXPECT_EQ(testing::pdfLines(out()), "--- page\n" + page + "--- page\n" + page);

    EXPECT_EQ(closed.count(), 0);
    part<QPushButton>(window, "cmd返回")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed.count(), 1);
}

// Two copies; the first is ended (Yes to "现在就进行打印吗？"), then Cancel where the second would
// start. The PDF file is there once the job is over and holds the first copy: what the user
// confirmed is not thrown away with the rest. A second print to the same file replaces it.
TEST_F(HostPrint, ACancelKeepsTheCopyAlreadyEndedInThePdf) {
    testing::SqliteFixture db("CREATE TABLE t(名称 VARCHAR(4)); INSERT INTO t VALUES('v1'), ('v2');");
    widgets::Velmora control;
    control.setAboutEnable(true);
    ASSERT_TRUE(control.openSqlite(db.path(), QStringLiteral("SELECT * FROM t")));
    QSignalSpy printed(&control, &widgets::Velmora::printed);
    control.FormShow();
    widgets::PreviewWindow* window = control.previewWindow();
    ASSERT_NE(window, nullptr);
    chooseCopies(window, 2);
    ui->setLenient(false);
    ui->expect(QStringLiteral("现在就进行打印吗？"), session::mb::YesNo + session::mb::Question, session::answer::Yes);
    ui->expect(session::copiesPrompt(2), session::mb::OkCancel + session::mb::Exclamation, session::answer::Cancel);
    part<QPushButton>(window, "cmd打印")->click();
    ui->verifyAllShown();
    EXPECT_EQ(window->document().lastPrint().outcome, session::PrintOutcome::Cancelled);
    EXPECT_EQ(window->document().lastPrint().documentsSent, 1);
    ASSERT_EQ(printed.count(), 1);
    EXPECT_EQ(printed.at(0).at(0).toInt(), 1);
    EXPECT_EQ(testing::pdfPages(out()), 1) << "the ended copy is in the file as soon as the job is over";

    // One copy this time, answered No: nothing is ended, and the file of the first print stays.
    chooseCopies(window, 1);
    ui->expect(QStringLiteral("现在就进行打印吗？"), session::mb::YesNo + session::mb::Question, session::answer::No);
    part<QPushButton>(window, "cmd打印")->click();
    ui->verifyAllShown();
    EXPECT_EQ(window->document().lastPrint().documentsSent, 0);
    EXPECT_EQ(testing::pdfPages(out()), 1);
}

TEST_F(HostPrint, APrintTheUserDoesNotConfirmIsNotReported) {
    testing::SqliteFixture db("CREATE TABLE t(名称 VARCHAR(4)); INSERT INTO t VALUES('v1');");
    widgets::Velmora control;
    control.setAboutEnable(true);
    ASSERT_TRUE(control.openSqlite(db.path(), QStringLiteral("SELECT * FROM t")));
    QSignalSpy printed(&control, &widgets::Velmora::printed);
    control.FormShow();
    widgets::PreviewWindow* window = control.previewWindow();
    ASSERT_NE(window, nullptr);
    window->setSettingsDialog([](QWidget*) {});  // closed without 确 定
    part<QPushButton>(window, "cmd打印")->click();
    EXPECT_EQ(window->document().lastPrint().outcome, session::PrintOutcome::NotConfirmed);
    EXPECT_EQ(printed.count(), 0);
    // Not silent for the host either: the control says why nothing was printed.
    EXPECT_FALSE(control.isValid());
    EXPECT_EQ(control.lastErrorCode(), platform::ErrorCode::PrintNotConfirmed);
    EXPECT_EQ(control.lastError(), QStringLiteral("打印设置没有确认，没有打印。"));
}

}  // namespace
}  // namespace velmora
