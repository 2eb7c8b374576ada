// A load that fails in the window 打印 says why: "打印内容错误，请检查！" and, on the next line, the
// reason with its figures, from real SQLite databases.
#include <Velmora/core/print_state.h>
#include "support/test_context.h"
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/core/load_failure.h>
#include <Velmora/widgets/preview_window.h>
#include "support/fresh_print_state.h"
#include "support/formshow_state.h"
#include "support/recording_printer.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"
#include "support/window_parts.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

struct LoadFailureCase {
    const char* name;
    const char* sql;    // builds the database
    const char* query;  // what the host prints
    const char* message;
};
void PrintTo(const LoadFailureCase& c, std::ostream* os) { *os << c.name; }

class LoadFailure : public ::testing::TestWithParam<LoadFailureCase> {
protected:
    void SetUp() override {
        auto& s = velmora::testing::printState();
        setFormShowState(s, 1);
    }
    void TearDown() override {
        if (window_) {
            window_->document().setBolReady(false);
            delete window_.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui->verifyAllShown();
    }

    FreshPrintState freshState_;
    ScopedRecordingPrinter printer;
    ScopedScriptedUi ui;
    QPointer<widgets::PreviewWindow> window_;
};

TEST_P(LoadFailure, TheMessageIsFollowedByTheReasonOnOneLine) {
    const LoadFailureCase& c = GetParam();
    SqliteFixture db(c.sql);
    platform::DaoRecordset set(db.path(), QString::fromUtf8(c.query));
    auto& s = velmora::testing::printState();
    s.strSetKind = "DAO";
    s.objDaoSet = &set;
    ui->expect(QString::fromUtf8(c.message), session::mb::OkOnly + session::mb::Exclamation);
    widgets::PreviewWindow::open(window_, velmora::testing::processContext());
    EXPECT_FALSE(window_->document().bolReady());
    EXPECT_FALSE(part<QPushButton>(window_, "cmd打印")->isEnabled());
    ASSERT_EQ(ui->shown.size(), 1u);
    EXPECT_EQ(ui->shown[0].text.count(QLatin1Char('\n')), 1) << "the reason is not on one line of its own";
}

const LoadFailureCase kLoadFailures[] = {
    {"RowsOverTheLimitWithTheNumbers",
     "CREATE TABLE t(a INTEGER);"
     "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 32762) INSERT INTO t SELECT i FROM c;",
     "SELECT a FROM t", "打印内容错误，请检查！\n结果集至少有32,762行，超过了表格最多32,761行的限度。"},
    // SQLite fails on the second row, while the window reads the rows: its own message, as it gave
    // it, inside the window's Chinese sentence.
    {"TheDriversMessageWhileReading", "CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1), (-9223372036854775807 - 1);",
     "SELECT abs(a) FROM t ORDER BY rowid", "打印内容错误，请检查！\n读取数据库失败：integer overflow"},
};
INSTANTIATE_TEST_SUITE_P(Sqlite, LoadFailure, ::testing::ValuesIn(kLoadFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// The host's own attempt to open a database that is not there (the demo shows it this way).
TEST(LoadFailureMessage, AMissingDatabaseFileIsNamed) {
    SqliteFixture db;
    const QString missing = db.directory() + QStringLiteral("/没有的.db");
    try {
        platform::DaoRecordset set(missing, QStringLiteral("SELECT 1"));
        FAIL() << "a missing file opened";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.code(), platform::ErrorCode::CannotOpenDatabase);
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("unable to open database file (%1)").arg(missing));
        EXPECT_EQ(core::loadFailedMessage(e), QStringLiteral("打印内容错误，请检查！\n无法打开数据库文件“%1”。").arg(missing));
    }
}

TEST(LoadFailureMessage, ALineBreakInADriverMessageStaysOnOneLine) {
    const platform::Error driver(std::string("ERROR:  relation \"x\" does not exist\nLINE 1: SELECT * FROM x"));
    EXPECT_EQ(core::loadFailedMessage(driver),
              QStringLiteral("打印内容错误，请检查！\nERROR: relation \"x\" does not exist LINE 1: SELECT * FROM x"));
    const platform::Error crLf(std::string("no such table: t\r\n\r\nnear \"t\": syntax error\r"));
    EXPECT_EQ(core::loadFailedMessage(crLf), QStringLiteral("打印内容错误，请检查！\nno such table: t near \"t\": syntax error"));
    EXPECT_EQ(core::loadFailedMessage(QString()), QStringLiteral("打印内容错误，请检查！"));
}

// Each failure of the library's own has its words in both languages, filled with its values; the
// English words are what() (logs, the command line), the Chinese ones what the windows show.
struct WordsCase {
    const char* name;
    platform::ErrorCode code;
    QStringList args;
    const char* english;
    const char* chinese;
};
void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class ErrorWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(ErrorWords, AreTheCodesWordsWithItsValues) {
    const WordsCase& c = GetParam();
    const platform::Error e(c.code, c.args);
    EXPECT_STREQ(e.what(), c.english);
    EXPECT_EQ(e.chinese(), QString::fromUtf8(c.chinese));
    EXPECT_EQ(platform::userWords(e), QString::fromUtf8(c.chinese));
}

const WordsCase kWords[] = {
    {"TooManyRows", platform::ErrorCode::TooManyRows, {"32,762", "32,761"},
     "the result set has at least 32,762 rows; a table holds at most 32,761", "结果集至少有32,762行，超过了表格最多32,761行的限度。"},
    {"ColumnTooWide", platform::ErrorCode::ColumnTooWide, {"备注", "40000", "32766"},
     "column \"备注\" would be 40000 cells wide; at most 32766 are possible", "“备注”列宽40000个字符，超过了最多32766个字符的限度。"},
    // A column name that looks like a placeholder is shown as it is.
    {"ANameHoldingAPercentSign", platform::ErrorCode::ValueTooWide, {"%2列", "12", "10"},
     "a value of column \"%2列\" has 12 wide characters, more than the column's 10 cells",
     "“%2列”列的一个值有12个字符宽，超过了该列的10个字符。"},
    {"PaperSizeTooLarge", platform::ErrorCode::PaperSizeTooLarge, {"300000", "16032", "288000"},
     "paper size 300000 × 16032 twips is not valid: neither may exceed 288000 twips (200 inches)",
     "纸张尺寸 300000 × 16032 缇无效：宽和高都不能超过288000缇。"},
    {"NoResultSetToBuild", platform::ErrorCode::NoResultSetToBuild, {"DAO", "recordset"},
     "no DAO recordset to build the table from", "没有可用来生成表格的DAO结果集。"},
    {"ADriversWords", platform::ErrorCode::Failure, {"no such table: 没有的表"}, "no such table: 没有的表",
     "no such table: 没有的表"},
    // A refusal of the library's own reaches a window in Chinese and the command line in English.
    {"NotAQuery", platform::ErrorCode::NotAQuery, {}, "the SQL statement is not a query", "该 SQL 语句不是查询。"},
    {"PaperTooSmallForLine", platform::ErrorCode::PaperTooSmallForLine, {"1000", "200", "18", "4", "10.5"},
     "the paper 1000 × 200 twips (18 × 4 mm) is too small: a line of 10.5 pt text does not fit a page",
     "纸张 1000 × 200 缇（18 × 4 毫米）太小，一页放不下一行 10.5 磅的文字。"},
    {"DatabaseDamagedQuotesTheDatabase", platform::ErrorCode::DatabaseDamaged, {"database disk image is malformed", "/d/店.db"},
     "database disk image is malformed (/d/店.db)", "数据库文件已损坏：database disk image is malformed（/d/店.db）"},
    // A failed write: the path and the system's reason are values, the sentence is the table's.
    {"WritingFileFailed", platform::ErrorCode::WritingFileFailed, {"/纸/%2.pdf", "No space left on device"},
     "writing /纸/%2.pdf failed: No space left on device", "写入“/纸/%2.pdf”失败：No space left on device"},
    // A reason that is itself a failure with a code: each language has its own words of it.
    {"PdfFileNotCompleted", platform::ErrorCode::PdfFileNotCompleted,
     platform::withReason({"/out/a.pdf"}, platform::Error(platform::ErrorCode::WritingFileFailed, {"/out/a.pdf", "File too large"})),
     "the PDF file /out/a.pdf could not be completed: writing /out/a.pdf failed: File too large; the file was not changed",
     "PDF文件“/out/a.pdf”未能完成：写入“/out/a.pdf”失败：File too large；该文件未被改动。"},
    // A driver's words behind a step of the library's own: the step is in the window's language.
    {"CannotFetchRow", platform::ErrorCode::CannotFetchRow, {"[unixODBC]server closed the connection"},
     "cannot fetch a row: [unixODBC]server closed the connection", "无法读取一行：[unixODBC]server closed the connection"},
};
INSTANTIATE_TEST_SUITE_P(Platform, ErrorWords, ::testing::ValuesIn(kWords),
                         [](const auto& info) { return std::string(info.param.name); });

// No code goes without words: each gives the table's words, not its values joined.
TEST(ErrorWordsTable, EveryCodeHasWordsInBothLanguages) {
    for (int code = int(platform::ErrorCode::Cancelled); code <= int(platform::kLastErrorCode); ++code) {
        const QStringList args{"\x01"};
        for (const auto language : {platform::Language::English, platform::Language::Chinese})
            EXPECT_NE(platform::errorText(platform::ErrorCode(code), args, language), QStringLiteral("\x01"))
                << "code " << code << " has no words";
    }
}

// The container's numbers belong to their codes; a damaged database is told by its code.
TEST(ErrorWordsTable, NumbersAndDamageAreToldByTheCode) {
    EXPECT_EQ(platform::errorNumber(platform::ErrorCode::SetOnlyAtRunTime), 382);
    EXPECT_EQ(platform::errorNumber(platform::ErrorCode::ReadOnlyInDesign), 383);
    EXPECT_EQ(platform::errorNumber(platform::ErrorCode::NotAQuery), 0);
    for (const auto code : {platform::ErrorCode::DatabaseCutOff, platform::ErrorCode::DatabaseDamaged,
                            platform::ErrorCode::IntegrityCheckFailed})
        EXPECT_TRUE(platform::isDamagedDatabase(code));
    EXPECT_FALSE(platform::isDamagedDatabase(platform::ErrorCode::HotJournal));
    EXPECT_EQ(platform::errorText(platform::ErrorCode::LoadFailed, {}, platform::Language::English),
              QStringLiteral("the table could not be loaded"));
    EXPECT_EQ(core::loadFailedText(), QStringLiteral("打印内容错误，请检查！"));
}

}  // namespace
}  // namespace velmora::testing
