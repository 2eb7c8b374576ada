// Bad input through the whole product: velmora-print with files, queries, values, names, sizes,
// fonts, margins, titles, page numbers and output paths that are wrong or extreme. Every case
// must end by itself (no crash, no hang, no sanitizer report), say what is wrong on stderr with
// a known exit status, print no half table on stdout and leave no partial PDF or picture behind.
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

// Files of one case: databases, the PDF and picture paths, and whatever the case must keep alive
// while velmora-print runs (a connection holding a lock).
class Scratch {
public:
    Scratch() { dir_.setAutoRemove(true); }
    ~Scratch() {
        if (locker_) {
            sqlite3_exec(locker_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(locker_);
        }
        for (const QString& path : immutable_) QProcess::execute("chattr", {"-i", path});
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString pdf() const { return path("out.pdf"); }
    QString png() const { return path("out.png"); }

    // A database file built from SQL.
    QString db(const std::string& sql, const QString& name = QStringLiteral("t.db")) const {
        execSqlite(path(name), sql);
        return path(name);
    }
    QString file(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    // Another connection takes the exclusive lock (rollback journal: readers are shut out too).
    void lock(const QString& database) {
        ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &locker_), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locker_, "BEGIN EXCLUSIVE; UPDATE t SET a = a;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // A folder nobody may write to. Root ignores permission bits, so as root the folder is also
    // made immutable; `readOnlyWorks` says whether the refusal could be set up at all.
    QString readOnlyFolder() {
        const QString folder = path("readonly");
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        QFile probe(folder + "/probe");
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            if (QProcess::execute("chattr", {"+i", folder}) == 0) immutable_ << folder;
        }
        QFile again(folder + "/probe");
        readOnlyWorks = !again.open(QIODevice::WriteOnly);
        if (!readOnlyWorks) again.remove();
        return folder;
    }
    bool readOnlyWorks = true;

private:
    QTemporaryDir dir_;
    sqlite3* locker_ = nullptr;
    QStringList immutable_;
};

const char* const kTwoRows = "CREATE TABLE t(a INTEGER, b VARCHAR(10)); INSERT INTO t VALUES(1, '甲'), (2, '乙');";

// A table of n rows of one INTEGER column.
std::string rowsTable(int n) {
    return "CREATE TABLE t(a INTEGER); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
           std::to_string(n) + ") INSERT INTO t SELECT i FROM c;";
}

std::string wideTable(int columns) {
    std::string create = "CREATE TABLE t(", values;
    for (int i = 0; i < columns; ++i) {
        create += (i ? ", c" : "c") + std::to_string(i) + " INTEGER";
        values += (i ? ", " : "") + std::to_string(i);
    }
    return create + "); INSERT INTO t VALUES(" + values + ");";
}

QStringList sqlite(const QString& db, const QString& sql) { return {"--sqlite", db, "--sql", sql, "--date", "2024-03-09"}; }

// What a case must leave behind besides its messages.
enum class Leaves {
    Nothing,  // empty stdout, no PDF, no picture
    Lines,    // the table lines on stdout
    Pdf,      // a complete PDF (pdftotext reads it)
    Picture,  // a PNG
};

struct BadInput {
    const char* name;
    std::function<QStringList(Scratch&)> args;
    int exitCode;
    std::vector<const char*> stderrHas;
    Leaves leaves;
    // Further checks of the output (lines on stdout), optional.
    std::function<void(const QStringList& lines, Scratch&)> check = {};
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

class BadInputTable : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTable, EndsWithAClearMessageAndLeavesNothingHalfDone) {
    const BadInput& c = GetParam();
    Scratch scratch;
    const QStringList args = c.args(scratch);
    if (HasFatalFailure()) return;
    if (!scratch.readOnlyWorks) GTEST_SKIP() << "*** no read-only folder can be made here (root without chattr) ***";

    const PrintRun run = runVelmoraPrint(args, 180000);
    ASSERT_TRUE(run.endedCleanly()) << run;
    EXPECT_EQ(run.exitCode, c.exitCode) << run;
    for (const char* text : c.stderrHas) EXPECT_THAT(run.err.toStdString(), HasSubstr(text)) << run;

    const bool pdfLeft = QFile::exists(scratch.pdf());
    const bool pngLeft = QFile::exists(scratch.png());
    switch (c.leaves) {
        case Leaves::Nothing:
            EXPECT_TRUE(run.out.isEmpty()) << "a half table was written\n" << run;
            EXPECT_FALSE(pdfLeft) << "a PDF was left behind";
            EXPECT_FALSE(pngLeft) << "a picture was left behind";
            break;
        case Leaves::Lines:
            EXPECT_FALSE(run.out.isEmpty()) << run;
            break;
        case Leaves::Pdf:
            ASSERT_TRUE(pdfLeft) << run;
            EXPECT_THAT(pdfText(scratch.pdf()).toStdString(), HasSubstr("打印日期： 2024年 3月 9日")) << "PDF unreadable";
            break;
        case Leaves::Picture:
            EXPECT_TRUE(pngLeft) << run;
            break;
    }
    if (c.exitCode != 0) {
        EXPECT_FALSE(pdfLeft) << "a failed run left a PDF behind";
    }
    if (c.check) c.check(run.stdoutLines(), scratch);
}

// Every table line is one output line, and rules, header and rows have one width in cells.
void oneLinePerTableLine(const QStringList& lines, int dataRows) {
    ASSERT_EQ(lines.size(), 7 + dataRows) << lines.join('\n').toStdString();
    const auto cells = [](const QString& s) {
        int n = 0;
        for (const char32_t c : s.toUcs4()) n += c > 128 ? 2 : 1;
        return n;
    };
    for (int i = 4; i < lines.size(); ++i) EXPECT_EQ(cells(lines[i]), cells(lines[3])) << "line " << i;
}

const BadInput kCases[] = {
    // ---- the database file
    {"MissingFile", [](Scratch& s) { return sqlite(s.path("无此文件.db"), "SELECT 1") << "--lines"; }, 2,
     {"unable to open database file"}, Leaves::Nothing,
     [](const QStringList&, Scratch& s) { EXPECT_FALSE(QFile::exists(s.path("无此文件.db"))) << "the file was created"; }},
    {"NotADatabase",
     [](Scratch& s) { return sqlite(s.file("notes.db", QByteArray("plain text\n").repeated(300)), "SELECT * FROM t") << "--lines"; },
     2, {"file is not a database"}, Leaves::Nothing},
    // SQLite reads a file only when a statement needs its schema; "SELECT 1" must not print a table from it.
    {"NotADatabaseWithAQueryReadingNoTable",
     [](Scratch& s) { return sqlite(s.file("notes.db", QByteArray("plain text\n").repeated(300)), "SELECT 1") << "--lines"; },
     2, {"file is not a database"}, Leaves::Nothing},
    // Opening a FIFO or a device would block for good: it is refused before anything opens it.
    {"DatabaseIsAFifo",
     [](Scratch& s) {
         ::mkfifo(QFile::encodeName(s.path("pipe.db")).constData(), 0600);
         return sqlite(s.path("pipe.db"), "SELECT 1") << "--lines";
     },
     2, {"the database", "pipe.db is not a regular file (it is a FIFO)"}, Leaves::Nothing},
    {"DatabaseIsADevice", [](Scratch&) { return sqlite("/dev/zero", "SELECT 1") << "--lines"; }, 2,
     {"the database /dev/zero is not a regular file (it is a character device)"}, Leaves::Nothing},
    {"DatabaseIsAFolder", [](Scratch& s) { return sqlite(s.path("."), "SELECT 1") << "--lines"; }, 2,
     {"is a folder, not a database file"}, Leaves::Nothing},
    {"OdbcDatabaseIsAFifo",
     [](Scratch& s) {
         ::mkfifo(QFile::encodeName(s.path("pipe.db")).constData(), 0600);
         return QStringList{"--odbc", "Driver=SQLite3;Database=" + s.path("pipe.db") + ";", "--sql", "SELECT 1", "--lines"};
     },
     2, {"pipe.db is not a regular file (it is a FIFO)"}, Leaves::Nothing},
    {"LockedDatabase",
     [](Scratch& s) {
         const QString db = s.db(kTwoRows);
         s.lock(db);
         return sqlite(db, "SELECT * FROM t") << "--lines" << "--pdf" << s.pdf();
     },
     2, {"database is locked"}, Leaves::Nothing},
    // ---- the query
    {"QueryError", [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM 没有的表") << "--lines"; }, 2,
     {"no such table: 没有的表"}, Leaves::Nothing},
    {"PragmaReturningNoColumns", [](Scratch& s) { return sqlite(s.db(kTwoRows), "PRAGMA user_version = 7") << "--lines"; },
     2, {"the SQL statement is not a query"}, Leaves::Nothing,
     [](const QStringList&, Scratch& s) {
         // The pragma did not run.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(s.path("t.db").toUtf8().constData(), &db), SQLITE_OK);
         sqlite3_stmt* st = nullptr;
         sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
         ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
         EXPECT_EQ(sqlite3_column_int(st, 0), 0);
         sqlite3_finalize(st);
         sqlite3_close(db);
     }},
    {"UpdateIsRefusedAndChangesNothing",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "UPDATE t SET a = 99") << "--lines"; }, 2,
     {"the SQL statement is not a query"}, Leaves::Nothing,
     [](const QStringList&, Scratch& s) {
         const PrintRun after = runVelmoraPrint(sqlite(s.path("t.db"), "SELECT sum(a) AS s FROM t") << "--lines");
         EXPECT_THAT(after.out.toStdString(), HasSubstr("         3┃")) << after;
     }},
    {"SeveralStatements", [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t; DELETE FROM t") << "--lines"; },
     2, {"only one SQL statement is allowed"}, Leaves::Nothing},
    // ---- rows: one over the 16-bit line index refuses the whole table, also for printing
    {"RowsOverTheLimit", [](Scratch& s) { return sqlite(s.db(rowsTable(32762)), "SELECT * FROM t") << "--lines" << "--pdf" << s.pdf(); },
     2, {"? 打印内容错误，请检查！\\n结果集至少有32,762行，超过了表格最多32,761行的限度。 [OK] -> OK", "at least 32,762 rows; a table holds at most 32,761"}, Leaves::Nothing},
    {"RowsAtTheLimit", [](Scratch& s) { return sqlite(s.db(rowsTable(32761)), "SELECT * FROM t") << "--lines"; }, 0, {},
     Leaves::Lines,
     [](const QStringList& lines, Scratch&) {
         ASSERT_EQ(lines.size(), 32761 + 7);
         EXPECT_EQ(lines[32766].toStdString(), "┃     32761┃");
     }},
    // ---- values
    // A left-aligned CHAR value and a Text value are both cut to their column, and counted.
    {"TenThousandCharacterValues",
     [](Scratch& s) {
         return sqlite(s.db("CREATE TABLE t(c CHAR(6), m TEXT(8)); INSERT INTO t VALUES(printf('%.*c', 10000, 'x'), "
                            "printf('%.*c', 10000, 'y'));"),
                       "SELECT * FROM t")
                << "--lines" << "--pdf" << s.pdf();
     },
     0, {"warning: 2 cell(s) did not fit their column (2 text(s) cut to their column); the first: row 1, column c"},
     Leaves::Pdf,
     [](const QStringList& lines, Scratch&) {
         ASSERT_EQ(lines.size(), 8);
         EXPECT_EQ(lines[6].toStdString(), "┃xxxxxx│yyyyyyyy┃");
     }},
    {"InvalidUtf8",
     [](Scratch& s) {
         return sqlite(s.db("CREATE TABLE t(c CHAR(8), m TEXT(8)); INSERT INTO t VALUES(CAST(x'61ff62c3' AS TEXT), "
                            "CAST(x'e4b8ade6' AS TEXT));"),
                       "SELECT * FROM t")
                << "--lines" << "--pdf" << s.pdf();
     },
     0, {}, Leaves::Pdf,
     [](const QStringList& lines, Scratch&) {
         ASSERT_EQ(lines.size(), 8);
         // Each broken sequence is one U+FFFD, a wide character of two cells.
         EXPECT_EQ(lines[6].toStdString(), "┃a\uFFFDb\uFFFD  │    中\uFFFD┃");
     }},
    {"NulBytesInsideText",
     [](Scratch& s) {
         return sqlite(s.db("CREATE TABLE t(c CHAR(8), m TEXT(8)); INSERT INTO t VALUES(CAST(x'410042' AS TEXT), "
                            "CAST(x'43004400' AS TEXT));"),
                       "SELECT * FROM t")
                << "--lines" << "--pdf" << s.pdf();
     },
     0, {}, Leaves::Pdf,
     [](const QStringList& lines, Scratch&) {
         ASSERT_EQ(lines.size(), 8);
         EXPECT_EQ(lines[6].toStdString(), "┃A\uFFFDB    │  C\uFFFDD\uFFFD┃");
     }},
    // Line feeds, tabs and other controls inside values keep each row on one line, one blank each;
    // a fitted Text value is still cut at its first tab or line end.
    {"ControlCharactersInValues",
     [](Scratch& s) {
         return sqlite(s.db("CREATE TABLE t(c CHAR(8), v VARCHAR(8), d DATE); INSERT INTO t VALUES("
                            "'a' || char(10) || 'b', 'c' || char(9) || 'd', 'x' || char(13) || char(1) || 'y');"),
                       "SELECT * FROM t")
                << "--lines";
     },
     0, {}, Leaves::Lines,
     [](const QStringList& lines, Scratch&) {
         oneLinePerTableLine(lines, 1);
         EXPECT_EQ(lines[6].toStdString(), "┃a b     │       c│      x  y┃");
     }},
    // ---- column names
    {"BoxCharactersInColumnNames",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT a AS \"┃│┏\", b AS \"━┷\" FROM t") << "--lines"; }, 0, {},
     Leaves::Lines,
     [](const QStringList& lines, Scratch&) {
         oneLinePerTableLine(lines, 2);
         EXPECT_EQ(lines[4].toStdString(), "┃  ┃│┏  │   ━┷   ┃");
     }},
    {"TabsAndLineFeedsInColumnNames",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT a AS \"x\ty\", b AS \"p\nq\", a AS \"r\r\ns\" FROM t") << "--lines"; },
     0, {}, Leaves::Lines,
     [](const QStringList& lines, Scratch&) {
         oneLinePerTableLine(lines, 2);
         EXPECT_EQ(lines[4].toStdString(), "┃   x y    │   p q    │   r  s   ┃");
     }},
    // ---- a table wider than any paper prints, cut at the right edge, and says so
    {"TwoHundredColumns", [](Scratch& s) { return sqlite(s.db(wideTable(200)), "SELECT * FROM t") << "--pdf" << s.pdf(); },
     0, {"warning: the table is", "the columns past the right edge are cut off"}, Leaves::Pdf},
    {"TwoHundredColumnsPreview",
     [](Scratch& s) { return sqlite(s.db(wideTable(200)), "SELECT * FROM t") << "--preview-png" << s.png(); }, 0,
     {"the columns past the right edge are cut off"}, Leaves::Picture},
    // ---- fonts
    {"FontSizeZero", [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--font-body" << "宋体,0" << "--pdf" << s.pdf(); },
     2, {"--font-body: the size must be a number of points from 1 to 1000, not \"0\""}, Leaves::Nothing},
    {"FontSizeOne", [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--font-body" << "宋体,1" << "--pdf" << s.pdf(); },
     0, {}, Leaves::Pdf},
    {"BodyFontSize400Printing",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--font-body" << "宋体,400" << "--pdf" << s.pdf(); },
     2, {"? 纸张设置太小，无法打印，请重设！ [OK] -> OK", "velmora-print: 纸张设置太小，无法打印，请重设！"}, Leaves::Nothing},
    {"BodyFontSize400Layout",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--font-body" << "宋体,400" << "--layout" << "--preview-png" << s.png(); },
     2, {"纸张设置太小，无法打印，请重设！", "the paper holds no table row"}, Leaves::Lines,
     [](const QStringList& lines, Scratch& s) {
         EXPECT_THAT(lines.join('\n').toStdString(), HasSubstr("lonRows1=0"));
         EXPECT_FALSE(QFile::exists(s.png()));
     }},
    {"TitleFontSize400", [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--font-title" << "宋体,400" << "--pdf" << s.pdf(); },
     0, {}, Leaves::Pdf},
    // ---- paper sizes: checked with the other options, before the database is read
    {"PaperZero", [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--paper" << "0x0" << "--lines" << "--pdf" << s.pdf(); },
     2, {"--paper \"0x0\": width and height must each be from 1 to 288000 twips"}, Leaves::Nothing},
    {"PaperNegative",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--paper" << "11906x-16838" << "--lines" << "--pdf" << s.pdf(); },
     2, {"--paper needs A4, A3, B5, Letter, Legal, WxHmm (millimetres) or WxH (twips), not \"11906x-16838\""}, Leaves::Nothing},
    // Ten million twips is 176 m: larger than a PDF page can be. Cutting it to 200 inches would
    // leave the layout counting rows for paper that does not exist.
    {"PaperTenMillionTwips",
     [](Scratch& s) {
         return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--paper" << "10000000x10000000" << "--lines" << "--pdf" << s.pdf();
     },
     2, {"--paper \"10000000x10000000\": width and height must each be from 1 to 288000 twips (200 inches)"}, Leaves::Nothing},
    // ---- margins (millimetres): the paper width includes the margin, so a wide margin widens the page
    {"MarginZero", [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--margin" << "0" << "--pdf" << s.pdf(); },
     0, {}, Leaves::Pdf},
    {"MarginWiderThanThePaper",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--margin" << "400" << "--pdf" << s.pdf(); }, 0, {},
     Leaves::Pdf},
    {"MarginWiderThanAnyPage",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--margin" << "100000" << "--pdf" << s.pdf(); }, 2,
     {"--margin needs a number of millimetres from 0 to 5080, not \"100000\""}, Leaves::Nothing},
    {"MarginWithLetters",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--margin" << "abc" << "--pdf" << s.pdf(); }, 2,
     {"--margin needs a number of millimetres from 0 to 5080, not \"abc\""}, Leaves::Nothing},
    {"MarginNegative",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--margin" << "-5" << "--pdf" << s.pdf(); }, 2,
     {"--margin needs a number of millimetres"}, Leaves::Nothing},
    // ---- a title of 5,000 characters: line 0 holds it whole; the printed title runs off both edges
    {"TitleOf5000Characters",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--title" << QString(5000, QChar(0x9898)) << "--lines" << "--pdf" << s.pdf(); },
     0, {}, Leaves::Pdf,
     [](const QStringList& lines, Scratch&) {
         ASSERT_EQ(lines.size(), 9);
         EXPECT_EQ(lines[0], " " + QString(5000, QChar(0x9898)) + " ");  // the preview's title form
     }},
    {"TitleWithLineFeedAndTab",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--title" << "月报\n第一季\t甲" << "--lines"; }, 0, {},
     Leaves::Lines,
     [](const QStringList& lines, Scratch&) {
         ASSERT_EQ(lines.size(), 9);
         EXPECT_EQ(lines[0].toStdString(), " 月报 第一季 甲 ");
     }},
    // ---- page boxes
    {"PageWithLetters",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--preview-png" << s.png() << "--page" << "abc"; }, 2,
     {"--page needs a whole number from 1 to 32767, not \"abc\""}, Leaves::Nothing},
    {"PageBeyondTheTable",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--preview-png" << s.png() << "--page" << "3"; }, 2,
     {"--page 3: the table has 1 page(s)"}, Leaves::Nothing},
    // ---- output paths
    {"PdfInAMissingFolder",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--pdf" << s.path("无此目录/out.pdf"); }, 3,
     {"cannot write the PDF file", "does not exist"}, Leaves::Nothing},
    {"PdfInAReadOnlyFolder",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--pdf" << s.readOnlyFolder() + "/out.pdf"; }, 3,
     {"cannot write the PDF file", "permission denied"}, Leaves::Nothing,
     [](const QStringList&, Scratch& s) { EXPECT_FALSE(QFile::exists(s.path("readonly/out.pdf"))); }},
    {"PictureInAMissingFolder",
     [](Scratch& s) { return sqlite(s.db(kTwoRows), "SELECT * FROM t") << "--preview-png" << s.path("无此目录/out.png"); }, 3,
     {"cannot write the preview picture"}, Leaves::Nothing},
};

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, BadInputTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --busy-timeout is the whole wait for the lock, however many statements the open runs.
TEST(VelmoraPrintLock, BusyTimeoutIsTheWholeWait) {
    Scratch s;
    const QString db = s.db(kTwoRows);
    s.lock(db);
    QElapsedTimer clock;
    clock.start();
    const PrintRun run = runVelmoraPrint(sqlite(db, "SELECT * FROM t") << "--busy-timeout" << "1" << "--lines");
    const qint64 waited = clock.elapsed();
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("database is locked")) << run;
    EXPECT_GE(waited, 950) << run;
    EXPECT_LT(waited, 2000) << "velmora-print took " << waited << " ms with --busy-timeout 1";
}

}  // namespace
}  // namespace velmora::testing
