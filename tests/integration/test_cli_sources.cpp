// velmora-print as a command-line user meets it: the query from stdin or a file, a database by
// URL (the suite's own PostgreSQL server through libpq, a SQLite file, an ODBC connection), the
// PDF on stdout, a page range refused in style 0, the warning for values that did not fit their
// column, and the progress line.
#include "support/pdf_readback.h"
#include "support/postgres_server.h"
#include "support/rule_gaps.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kShop =
    "CREATE TABLE t(名称 VARCHAR(6), 数量 INTEGER); INSERT INTO t VALUES('铅笔', 12), ('橡皮', 3), ('尺子', 7);";

class CliSources : public ::testing::Test {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

protected:
    static QStringList lines(const QStringList& source) { return source + QStringList{"--date", "2024-03-09", "--lines"}; }

    QTemporaryDir dir_;
    SqliteFixture db_{kShop};
};

// The same table whichever way the query arrives.
TEST_F(CliSources, TheQueryFromStdinOrAFileGivesTheSameTable) {
    const PrintRun given = runVelmoraPrint(lines({"--sqlite", db_.path(), "--sql", "SELECT * FROM t"}));
    ASSERT_EQ(given.exitCode, 0) << given;

    PrintRunSetup stdinQuery;
    stdinQuery.standardInput = QByteArray("-- the shop's table\nSELECT * FROM t;\n");
    const PrintRun fromStdin = runVelmoraPrint(lines({"--sqlite", db_.path(), "--sql", "-"}), stdinQuery);
    EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin;
    EXPECT_EQ(fromStdin.out, given.out);

    const QString file = write("query.sql", "\xEF\xBB\xBFSELECT * FROM t\n");
    const PrintRun fromFile = runVelmoraPrint(lines({"--sqlite", db_.path(), "--sql-file", file}));
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile;
    EXPECT_EQ(fromFile.out, given.out);
}

struct QueryFault {
    const char* name;
    std::function<QString(const CliSources&)> file;  // the --sql-file
    const char* said;
};
void PrintTo(const QueryFault& c, std::ostream* os) { *os << c.name; }

class QueryFileFaults : public CliSources, public ::testing::WithParamInterface<QueryFault> {};

TEST_P(QueryFileFaults, AreNamedAndNothingIsRead) {
    const QueryFault& c = GetParam();
    const PrintRun run = runVelmoraPrint(lines({"--sqlite", db_.path(), "--sql-file", c.file(*this)}));
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr(c.said)) << run;
    EXPECT_TRUE(run.out.isEmpty()) << run;
}

const QueryFault kQueryFaults[] = {
    {"Missing", [](const CliSources& t) { return t.path("none.sql"); }, "none.sql: there is no such file"},
    {"NotUtf8", [](const CliSources& t) { return t.write("latin1.sql", "SELECT 'caf\xE9'"); }, "the query is not UTF-8 text"},
    {"Empty", [](const CliSources& t) { return t.write("empty.sql", "  \n"); }, "there is no query in it"},
    {"AFifo",
     [](const CliSources& t) {
         ::mkfifo(QFile::encodeName(t.path("pipe.sql")).constData(), 0600);
         return t.path("pipe.sql");
     },
     "is not a regular file (it is a FIFO)"},
};
INSTANTIATE_TEST_SUITE_P(VelmoraPrint, QueryFileFaults, ::testing::ValuesIn(kQueryFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A SQLite file and an ODBC connection by URL print the rows as a host's Qt SQL query does.
TEST_F(CliSources, SqliteAndOdbcUrlsPrintTheTable) {
    const PrintRun sqlite = runVelmoraPrint(lines({"--db", "sqlite:" + db_.path(), "--sql", "SELECT * FROM t"}));
    ASSERT_EQ(sqlite.exitCode, 0) << sqlite;
    EXPECT_THAT(sqlite.out.toStdString(), HasSubstr("铅笔")) << sqlite;
    EXPECT_EQ(sqlite.stdoutLines().size(), 3 + 3 + 4);  // title, blank, date, rules and head, 3 rows, bottom
    const PrintRun odbc =
        runVelmoraPrint(lines({"--db", "odbc:Driver=SQLite3;Database=" + db_.path() + ";", "--sql", "SELECT * FROM t"}));
    ASSERT_EQ(odbc.exitCode, 0) << odbc;
    // The same rows; the column widths are each driver's (Qt's SQLite driver declares no length).
    EXPECT_EQ(odbc.stdoutLines().size(), sqlite.stdoutLines().size());
    for (const char* value : {"铅笔", "橡皮", "尺子"}) EXPECT_THAT(odbc.out.toStdString(), HasSubstr(value)) << odbc;
}

struct UrlFault {
    const char* name;
    QStringList args;
    const char* said;
};
void PrintTo(const UrlFault& c, std::ostream* os) { *os << c.name; }
class UrlFaults : public ::testing::TestWithParam<UrlFault> {};

TEST_P(UrlFaults, AreRefusedWithTheirReason) {
    const UrlFault& c = GetParam();
    const PrintRun run = runVelmoraPrint(c.args + QStringList{"--sql", "SELECT 1", "--lines"});
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr(c.said)) << run;
}

const UrlFault kUrlFaults[] = {
    {"UnknownScheme", {"--db", "oracle://scott@db/orcl"}, "not a database URL (postgresql://user@host:port/dbname"},
    // libpq reads the URI: its words for a parameter it does not know.
    {"UnknownUriParameter", {"--db", "postgresql://clerk@127.0.0.1:5432/shop?colour=red"}, "invalid URI query parameter: \"colour\""},
    {"NoFile", {"--db", "sqlite:"}, "no file follows \"sqlite:\""},
    // sqlite:PATH is --sqlite PATH, refusals included.
    {"MissingSqliteFile", {"--db", "sqlite:/nonexistent/shop.db"}, "unable to open database file (/nonexistent/shop.db)"},
    // A port nobody listens on: the MySQL driver is there, and says why it could not connect.
    {"MysqlNobodyListens", {"--db", "mysql://clerk@127.0.0.1:9/shop"}, "cannot connect to mysql://clerk@127.0.0.1:9/shop"},
    {"TwoSources", {"--db", "sqlite:x.db", "--sqlite", "x.db"}, "give exactly one of --sqlite FILE, --odbc CONNECTION and --db URL"},
    {"PasswordFileWithoutDb", {"--sqlite", "x.db", "--password-file", "p.txt"}, "--password-file goes with --db URL"},
};
INSTANTIATE_TEST_SUITE_P(VelmoraPrint, UrlFaults, ::testing::ValuesIn(kUrlFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The suite's PostgreSQL server by URL: the password from PGPASSWORD (libpq reads it), from a
// file, or written in the URL, which works and is warned about, never echoed.
class PostgresUrl : public CliSources {
protected:
    void SetUp() override {
        pg = PostgresServer::instance();
        if (!pg) GTEST_SKIP() << PostgresServer::skipMessage();
        pg->exec("DROP TABLE IF EXISTS 库存; CREATE TABLE 库存(名称 varchar(6), 数量 int4);"
                 "INSERT INTO 库存 VALUES ('铅笔', 12), ('橡皮', 3);");
    }
    QString url(const QString& password = {}) const {
        const QString who = password.isEmpty() ? PostgresServer::user() : PostgresServer::user() + ":" + password;
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(who).arg(pg->port()).arg(PostgresServer::database());
    }
    PrintRun print(const QStringList& more, const QStringList& environment = {}) const {
        PrintRunSetup setup;
        setup.environment = environment;
        return runVelmoraPrint(lines(QStringList{"--sql", "SELECT * FROM 库存 ORDER BY 数量"} + more), setup);
    }
    PostgresServer* pg = nullptr;
};

TEST_F(PostgresUrl, ThePasswordFromTheDriversPlaceOrAFile) {
    const PrintRun env = print({"--db", url()}, {"PGPASSWORD=" + pg->password()});
    ASSERT_EQ(env.exitCode, 0) << env;
    EXPECT_THAT(env.out.toStdString(), HasSubstr("铅笔"));
    EXPECT_THAT(env.err.toStdString(), Not(HasSubstr("warning"))) << env;

    const QString file = write("pg.password", pg->password().toUtf8() + "\n");
    const PrintRun fromFile = print({"--db", url(), "--password-file", file}, {"PGPASSWORD=wrong"});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile;
    EXPECT_EQ(fromFile.out, env.out);
}

TEST_F(PostgresUrl, APasswordInTheUrlWorksButIsWarnedAbout) {
    const PrintRun run = print({"--db", url(pg->password())});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("warning: the password is written in the --db URL")) << run;
    EXPECT_THAT(run.err.toStdString(), Not(HasSubstr(pg->password().toStdString()))) << run;
}

TEST_F(PostgresUrl, AWrongPasswordIsTheServersWordsWithoutThePassword) {
    const PrintRun run = print({"--db", url(QStringLiteral("not-the-password"))});
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("cannot connect to postgresql://")) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr(":***@")) << run;
    EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("not-the-password"))) << run;
}

// The URL's connection reads only: a statement that writes is refused by the server.
TEST_F(PostgresUrl, TheConnectionOnlyReads) {
    const PrintRun run = print({"--db", url(), "--sql", "DELETE FROM 库存 RETURNING *"}, {"PGPASSWORD=" + pg->password()});
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("read-only transaction")) << run;
}

// --pdf - writes the PDF to stdout, and only a complete one; the same pages as --pdf FILE.
TEST_F(CliSources, ThePdfOnStdoutIsTheWholePdf) {
    const QStringList args{"--sqlite", db_.path(), "--sql", "SELECT * FROM t", "--date", "2024-03-09"};
    const PrintRun toFile = runVelmoraPrint(args + QStringList{"--pdf", path("file.pdf")});
    ASSERT_EQ(toFile.exitCode, 0) << toFile;
    PrintRunSetup toStdout;
    toStdout.standardOutputFile = path("stdout.pdf");
    const PrintRun piped = runVelmoraPrint(args + QStringList{"--pdf", "-"}, toStdout);
    ASSERT_EQ(piped.exitCode, 0) << piped;
    EXPECT_EQ(pdfPages(path("stdout.pdf")), pdfPages(path("file.pdf")));
    EXPECT_EQ(pdfText(path("stdout.pdf")), pdfText(path("file.pdf")));

    const PrintRun both = runVelmoraPrint(args + QStringList{"--pdf", "-", "--lines"});
    EXPECT_EQ(both.exitCode, 2) << both;
    EXPECT_THAT(both.err.toStdString(), HasSubstr("--pdf - writes to stdout, and so would --lines or --layout")) << both;
}

// Nothing ended before the Cancel: nothing at all on stdout.
TEST_F(CliSources, ACancelledPdfOnStdoutWithNothingEndedWritesNothing) {
    PrintRunSetup toStdout;
    toStdout.standardOutputFile = path("stdout.pdf");
    const PrintRun run = runVelmoraPrint({"--sqlite", db_.path(), "--sql", "SELECT * FROM t", "--copies", "2", "--answers",
                                          "no,cancel", "--pdf", "-"},
                                         toStdout);
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("no PDF was written to stdout")) << run;
    EXPECT_EQ(QFileInfo(path("stdout.pdf")).size(), 0);
}

// Style 0 is one long page: a range would be passed over without a word.
TEST_F(CliSources, APageRangeInStyleZeroIsRefused) {
    const PrintRun byDefault =
        runVelmoraPrint({"--sqlite", db_.path(), "--sql", "SELECT * FROM t", "--from", "2", "--to", "3", "--pdf", path("r.pdf")});
    EXPECT_EQ(byDefault.exitCode, 2) << byDefault;
    EXPECT_THAT(byDefault.err.toStdString(),
                HasSubstr("style 0 (不分页, the control's default) prints one long page: give --style 1 or 2 to print a range"))
        << byDefault;
    EXPECT_FALSE(QFile::exists(path("r.pdf")));
    const PrintRun paged = runVelmoraPrint({"--sqlite", db_.path(), "--sql", "SELECT * FROM t", "--style", "1", "--from", "1",
                                            "--to", "1", "--pdf", path("r.pdf")});
    EXPECT_EQ(paged.exitCode, 0) << paged;
}

// With no scheduler to answer, --printer says so as --list-printers does.
TEST_F(CliSources, APrinterWithNoPrintServiceSaysSo) {
    PrintRunSetup noScheduler;
    noScheduler.environment << "CUPS_SERVER=" + path("no-scheduler.sock");
    const PrintRun run =
        runVelmoraPrint({"--sqlite", db_.path(), "--sql", "SELECT * FROM t", "--printer", "office"}, noScheduler);
    EXPECT_EQ(run.exitCode, 3) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("no print service reachable")) << run;
    EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("there is no printer queue named"))) << run;
}

// Values that did not fit their column: the printout is as the table is laid out, and one line
// says how many there were and which came first.
TEST_F(CliSources, ValuesThatDidNotFitTheirColumnAreCounted) {
    SqliteFixture db("CREATE TABLE t(键 GUID, 备注 TEXT(4)); INSERT INTO t VALUES('a', '短'), ('ab-0123-cd', '一二三四');");
    const PrintRun run = runVelmoraPrint({"--sqlite", db.path(), "--sql", "SELECT * FROM t", "--pdf", path("w.pdf")});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_THAT(run.err.toStdString(),
                HasSubstr("warning: 2 cell(s) did not fit their column (1 wider than its column, which shifts the rules of "
                          "its row; 1 text(s) cut to their column); the first: row 2, column 键, \"ab-0123-cd\" (wider)"))
        << run;
    EXPECT_EQ(pdfPages(path("w.pdf")), 1);
    const PrintRun fits = runVelmoraPrint({"--sqlite", db_.path(), "--sql", "SELECT * FROM t", "--lines"});
    EXPECT_THAT(fits.err.toStdString(), Not(HasSubstr("did not fit"))) << fits;
}

// A total wider than its column shifts the rules of the totals row on either route: counted in
// the same warning, with the column and the total.
TEST_F(CliSources, ATotalWiderThanItsColumnIsCounted) {
    SqliteFixture db("CREATE TABLE t(名称 CHAR(4), 数量 INTEGER); INSERT INTO t VALUES('甲', 9999999999), ('乙', 9999999999);");
    for (const QStringList& output : {QStringList{"--pdf", path("t.pdf")}, QStringList{"--text-file", path("t.prn")}}) {
        const PrintRun run = runVelmoraPrint(QStringList{"--sqlite", db.path(), "--sql", "SELECT * FROM t", "--totals", "数量"} + output);
        ASSERT_EQ(run.exitCode, 0) << run;
        EXPECT_THAT(run.err.toStdString(),
                    HasSubstr("warning: 1 cell(s) did not fit their column (1 in the totals row wider than its column, which "
                              "shifts the rules of that row); the first: the totals row, column 数量, \"19999999998\" (wider)"))
            << run;
    }
}

// Left-aligned values longer than their column (a uuid in CHAR(16), twelve Chinese characters in
// VARCHAR(20), both left-aligned VARCHAR through ODBC) are cut to it and counted like the others;
// every row keeps the rules, on paper too.
TEST_F(CliSources, LeftAlignedValuesThatDidNotFitAreCutCountedAndKeepTheRules) {
    SqliteFixture db(
        "CREATE TABLE t(键 CHAR(16), 名称 VARCHAR(20), 数量 INTEGER);"
        "INSERT INTO t VALUES('短', '铅笔', 1);"
        "INSERT INTO t VALUES('123e4567-e89b-12d3-a456-426614174000', '一二三四五六七八九十甲乙', 2);"
        "INSERT INTO t VALUES('abc', 'a一二三四五六七八九十', 3);");
    const QString pdf = path("left.pdf");
    const PrintRun run =
        runVelmoraPrint({"--odbc", db.odbcConnectionString(), "--sql", "SELECT * FROM t", "--seq", "--pdf", pdf, "--lines"});
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_THAT(run.err.toStdString(),
                HasSubstr("warning: 3 cell(s) did not fit their column (3 text(s) cut to their column); the first: "
                          "row 2, column 键, \"123e4567-e89b-12d3-a456-426614174000\" (cut)"))
        << run;
    const QStringList lines = run.stdoutLines();
    ASSERT_EQ(lines.size(), 10) << run;
    EXPECT_EQ(lines[7].toStdString(), "┃   2│123e4567-e89b-12│一二三四五六七八九十│         2┃");
    EXPECT_EQ(lines[8].toStdString(), "┃   3│abc             │a一二三四五六七八九 │         3┃");
    EXPECT_THAT(pdfText(pdf).toStdString(), HasSubstr("123e4567-e89b-12│一二三四五六七八九十│")) << pdfText(pdf).toStdString();
    const RuleGaps gaps = ruleGaps(pdf, 1);
    EXPECT_TRUE(gaps.joined()) << gaps;
}

// The progress line: the pages as they are printed, each written over the last, cleared before a
// message of the job and at the end; none with --quiet, nor by default when stderr is no terminal.
TEST_F(CliSources, ProgressShowsThePagesAndGivesWayToMessages) {
    SqliteFixture db("CREATE TABLE t(n INTEGER); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 200) "
                     "INSERT INTO t SELECT i FROM c;");
    const QStringList args{"--sqlite", db.path(), "--sql", "SELECT * FROM t", "--style", "2", "--paper", "A4", "--pdf",
                           path("p.pdf")};
    const PrintRun shown = runVelmoraPrint(args + QStringList{"--progress"});
    ASSERT_EQ(shown.exitCode, 0) << shown;
    const int pages = pdfPages(path("p.pdf"));
    ASSERT_GE(pages, 3);
    EXPECT_THAT(shown.err.toStdString(), HasSubstr(QStringLiteral("\r\x1b[K第 %1/%1 页").arg(pages).toStdString())) << shown;
    // A question of the job starts on a line of its own.
    EXPECT_THAT(shown.err.toStdString(), HasSubstr("页\r\x1b[K? ")) << shown;
    EXPECT_TRUE(shown.err.endsWith(QStringLiteral("\r\x1b[K")) || !shown.err.contains(QStringLiteral("页\n")));

    for (const QStringList& quiet : {QStringList{"--quiet"}, QStringList{}}) {
        const PrintRun run = runVelmoraPrint(args + quiet);
        EXPECT_EQ(run.exitCode, 0) << run;
        EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("第 1/"))) << run;
        EXPECT_FALSE(run.err.contains(QLatin1Char('\r'))) << run;
    }
    const PrintRun both = runVelmoraPrint(args + QStringList{"--progress", "--quiet"});
    EXPECT_EQ(both.exitCode, 2) << both;
}

}  // namespace
}  // namespace velmora::testing
