// A driver's words that span lines (libpq's "ERROR: …\nDETAIL: …\nHINT: …\n", several ODBC
// diagnostic records) reach a window on one line, inside the code's Chinese sentence; the English
// words keep them as they came. A line break of the window's own message stays.
#include <Velmora/core/load_failure.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/pg_resultset.h>
#include "support/postgres_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using platform::ErrorCode;
using ::testing::HasSubstr;

struct FoldCase {
    const char* name;
    ErrorCode code;
    QStringList args;
    const char* chinese;
};
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

const FoldCase kFolds[] = {
    {"LibpqErrorDetailHint", ErrorCode::QueryFailed,
     {"ERROR:  malformed array literal: \"{1,2\"\nLINE 1: SELECT '{1,2'::int[]\n               ^\nDETAIL:  Unexpected end "
      "of input.\nHINT:  Close the braces.\n"},
     "查询失败：ERROR:  malformed array literal: \"{1,2\" LINE 1: SELECT '{1,2'::int[] ^ DETAIL:  Unexpected end of "
     "input. HINT:  Close the braces."},
    {"OdbcDiagnosticRecords", ErrorCode::CannotFetchRow,
     {"[unixODBC][MariaDB]Lost connection\n[unixODBC][MariaDB]Server has gone away"},
     "无法读取一行：[unixODBC][MariaDB]Lost connection [unixODBC][MariaDB]Server has gone away"},
    {"CarriageReturnLineFeeds", ErrorCode::SqliteFailed, {"near \"x\":\r\n  syntax error\r\n"},
     "读取数据库失败：near \"x\": syntax error"},
    // Every value is folded, a path among them.
    {"TwoValues", ErrorCode::DatabaseUnreadable, {"database is locked\n", "/数据/店.db"},
     "读取数据库失败：database is locked（/数据/店.db）"},
    // One line stays exactly as it came, blanks and all.
    {"OneLineKeepsItsBlanks", ErrorCode::CannotWriteFile, {"/报表/a  b.pdf", "No space left on device "},
     "无法写入“/报表/a  b.pdf”：No space left on device "},
    {"WordsFromElsewhere", ErrorCode::Failure, {"first line\nsecond line"}, "first line second line"},
};

class DriverWordsInAWindow : public ::testing::TestWithParam<FoldCase> {};

TEST_P(DriverWordsInAWindow, AreOnOneLineInChineseAndAsTheyCameInEnglish) {
    const FoldCase& c = GetParam();
    const platform::Error e(c.code, c.args);
    EXPECT_EQ(e.chinese(), QString::fromUtf8(c.chinese));
    EXPECT_EQ(platform::userWords(e), QString::fromUtf8(c.chinese));
    EXPECT_EQ(platform::errorText(c.code, c.args, platform::Language::English), QString::fromUtf8(e.what()));
    for (const QString& arg : c.args) EXPECT_THAT(e.what(), HasSubstr(arg.toStdString())) << "the English words changed them";
}

INSTANTIATE_TEST_SUITE_P(Platform, DriverWordsInAWindow, ::testing::ValuesIn(kFolds),
                         [](const auto& info) { return std::string(info.param.name); });

// A reason that is itself a coded failure is folded in the window's words too, and the window's
// load message keeps its own line break before the reason.
TEST(DriverWordsInAWindow, AFoldedReasonUnderTheLoadMessage) {
    const platform::Error reason(ErrorCode::QueryFailed, {"ERROR:  x\nDETAIL:  y\n"});
    const platform::Error write(ErrorCode::CannotWriteTextFile, platform::withReason({"/a.txt"}, reason));
    EXPECT_EQ(write.chinese(), QStringLiteral("无法写入文本文件“/a.txt”：查询失败：ERROR:  x DETAIL:  y"));
    EXPECT_EQ(core::loadFailedMessage(reason), QStringLiteral("打印内容错误，请检查！\n查询失败：ERROR:  x DETAIL:  y"));
}

// The server's own multi-line words: a query the server refuses with a DETAIL.
TEST(DriverWordsInAWindow, APostgresRefusalWithDetail) {
    VELMORA_REQUIRE_POSTGRES(pg);
    try {
        platform::PgResultset rs(pg->url(), "SELECT '{1,2'::int[] AS a", pg->password());
        ADD_FAILURE() << "the server read a malformed array";
    } catch (const platform::Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("\nDETAIL:")) << "libpq's words as they came, for the command line";
        const QString window = e.chinese();
        EXPECT_THAT(window.toStdString(), HasSubstr("malformed array literal"));
        EXPECT_THAT(window.toStdString(), HasSubstr(" DETAIL:"));
        EXPECT_FALSE(window.contains(QLatin1Char('\n'))) << window.toStdString();
        EXPECT_FALSE(window.endsWith(QLatin1Char(' '))) << window.toStdString();
        const QString message = core::loadFailedMessage(e);
        EXPECT_EQ(message.count(QLatin1Char('\n')), 1) << message.toStdString();
        EXPECT_EQ(message, core::loadFailedText() + QLatin1Char('\n') + window);
    }
}

}  // namespace
}  // namespace velmora::testing
