// What velmora-print tells about its outputs is true, and what it tells is harmless on a terminal:
// a job of which nothing was printed is no success; a file that cannot be made durable (its sync
// fails) or written (a full disk) keeps its old content and says why on one line; any legal file
// name can be written; closed or terminal standard descriptors are refused or fail, never used
// for something else; data holding terminal controls reaches stderr escaped and stdout blanked.
#include "support/cups_server.h"
#include "support/run_folder.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const QByteArray kPrevious = "%PDF-1.4 the previous output, which a run that printed nothing must leave as it was\n";

class Folder : public RunFolder {
public:
    explicit Folder(std::string_view sql = "CREATE TABLE t(a INTEGER, b VARCHAR(10)); INSERT INTO t VALUES(1, '甲'), (2, '乙');")
        : RunFolder(sql, kPrevious) {}
    QByteArray read(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
};

// The messages of a run: each is one line beginning with "velmora-print: " or "? " (a question
// of the window, answered).
void expectOneLineEach(const PrintRun& run) {
    for (const QString& line : run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith("velmora-print: ") || line.startsWith("? ")) << "a message runs over lines:\n" << run;
}

struct NothingCase {
    const char* name;
    QStringList output;     // with %1 for the previous file's path
    bool previousIsTarget;  // the previous file is the output's target
};
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

class NothingPrinted : public ::testing::TestWithParam<NothingCase> {};

// Every document answered No (style 0 asks before its one document): exit 1, said, old file kept.
TEST_P(NothingPrinted, IsNoSuccess) {
    const NothingCase& c = GetParam();
    Folder f;
    QStringList args = f.sqlite("SELECT * FROM t") << "--style" << "0" << "--answers" << "no,no,no";
    for (const QString& a : c.output) args << QString(a).replace("%1", f.target());
    const PrintRun run = runVelmoraPrint(args);
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("nothing was printed"));
    EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("no document had been ended")));
    EXPECT_EQ(run.out, QString()) << "something was written to stdout";
    EXPECT_EQ(f.read(f.target()), kPrevious);
    EXPECT_EQ(f.temporaries(), QStringList());
}

const NothingCase kNothing[] = {
    {"PdfFile", {"--pdf", "%1"}, true},
    {"PdfStdout", {"--pdf", "-"}, false},
    {"TextFile", {"--text-file", "%1"}, true},
    {"TextStdout", {"--text-file", "-"}, false},
};
INSTANTIATE_TEST_SUITE_P(VelmoraPrint, NothingPrinted, ::testing::ValuesIn(kNothing),
                         [](const auto& info) { return std::string(info.param.name); });

// NAME_MAX is 255 bytes: a name that long (ASCII, or Chinese cut anywhere by the limit) is written.
class LongName : public ::testing::TestWithParam<int> {};

TEST_P(LongName, IsWritten) {
    Folder f;
    const int bytes = GetParam();
    QString name = QString(bytes % 3 == 0 ? bytes / 3 - 2 : 0, QChar(0x8868)) + "x";  // 表: three bytes each
    while (name.toUtf8().size() < bytes - 4) name.prepend(QLatin1Char('a'));
    name += ".pdf";
    ASSERT_EQ(name.toUtf8().size(), bytes);
    const QString target = f.path(name);
    const PrintRun run = runVelmoraPrint(f.sqlite("SELECT * FROM t") << "--pdf" << target);
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(f.read(target).startsWith("%PDF-"));
    EXPECT_EQ(f.temporaries(), QStringList());
}
INSTANTIATE_TEST_SUITE_P(VelmoraPrint, LongName, ::testing::Values(250, 254, 255),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

#ifdef VELMORA_FAIL_FSYNC_SHIM
// The sync before the rename is what makes the new file durable; when it fails, the new file is
// not put in place and the old one stays, byte for byte.
TEST(SyncFailure, KeepsTheOldFile) {
    for (const char* option : {"--pdf", "--text-file"}) {
        Folder f;
        PrintRunSetup setup;
        setup.environment << QStringLiteral("LD_PRELOAD=" VELMORA_FAIL_FSYNC_SHIM) << "ASAN_OPTIONS=verify_asan_link_order=0";
        const PrintRun run = runVelmoraPrint(f.sqlite("SELECT * FROM t") << option << f.target(), setup);
        EXPECT_EQ(run.exitCode, 3) << option << ": " << run;
        EXPECT_THAT(run.err.toStdString(), HasSubstr("sync failed")) << option;
        EXPECT_THAT(run.err.toStdString(), HasSubstr("Input/output error")) << option;
        EXPECT_EQ(f.read(f.target()), kPrevious) << option;
        EXPECT_EQ(f.temporaries(), QStringList()) << option;
        expectOneLineEach(run);
    }
}
#endif

#ifdef VELMORA_SIGNAL_AFTER_RENAME_SHIM
// A Ctrl-C that comes the moment the output file is in place finds every page printed: the run
// ends as printed and says so, rather than claiming that nothing was printed.
TEST(StopAfterTheOutput, EndsAsPrintedWithTheNewFile) {
    for (const char* option : {"--pdf", "--text-file"}) {
        Folder f;
        PrintRunSetup setup;
        setup.environment << QStringLiteral("LD_PRELOAD=" VELMORA_SIGNAL_AFTER_RENAME_SHIM) << "ASAN_OPTIONS=verify_asan_link_order=0"
                          << QStringLiteral("VELMORA_SIGNAL_AFTER_RENAME=/") + QFileInfo(f.target()).fileName();
        const PrintRun run = runVelmoraPrint(f.sqlite("SELECT * FROM t") << option << f.target(), setup);
        EXPECT_EQ(run.exitCode, 0) << option << ": " << run;
        EXPECT_THAT(run.err.toStdString(), HasSubstr("SIGINT came after the output was complete; all 1 page(s) were printed"))
            << option << ": " << run;
        EXPECT_NE(f.read(f.target()), kPrevious) << option;
        EXPECT_EQ(f.temporaries(), QStringList()) << option;
        expectOneLineEach(run);
    }
}
#endif

// A small tmpfs that fills up: the disk's own "No space left on device", on one line, for every
// route (a file output, the spool file of a queue's hand-over in TMPDIR, stdout's holding file).
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        mountPoint_ = folder_.path("small");
        QDir().mkpath(mountPoint_);
        if (::mount("tmpfs", QFile::encodeName(mountPoint_).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }
    Folder folder_{"CREATE TABLE t(n INTEGER, s TEXT); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                   "WHERE i < 3000) INSERT INTO t SELECT i, '行' || i FROM c;"};
    QString mountPoint_;
    bool mounted_ = false;
};

TEST_F(FullDisk, NamesTheReasonOnOneLine) {
    const QString old = mountPoint_ + "/old.prn";
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kPrevious);
    }
    struct Route {
        const char* name;
        QStringList args;
        QStringList environment;
    };
    const Route routes[] = {
        {"--pdf", {"--style", "2", "--pdf", mountPoint_ + "/out.pdf"}, {}},
        {"--text-file", {"--style", "2", "--pause", "--text-file", old}, {}},
        {"--pdf -", {"--style", "2", "--pdf", "-"}, {"TMPDIR=" + mountPoint_}},
    };
    for (const Route& r : routes) {
        PrintRunSetup setup;
        setup.environment = r.environment;
        const PrintRun run = runVelmoraPrint(folder_.sqlite("SELECT * FROM t") << r.args << "--answers"
                                                                                << QString("yes,").repeated(200) + "yes",
                                             setup);
        EXPECT_EQ(run.exitCode, 3) << r.name << ": " << run;
        EXPECT_THAT(run.err.toStdString(), HasSubstr("No space left on device")) << r.name;
        EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("refused a new page"))) << r.name;
        EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("no document had been ended"))) << r.name;
        expectOneLineEach(run);
    }
    EXPECT_EQ(folder_.read(old), kPrevious);
    EXPECT_EQ(QDir(mountPoint_).entryList(QDir::Files | QDir::Hidden), QStringList{"old.prn"});
}

// A full TMPDIR under --printer: a spool file cannot be written, and the disk's reason is said
// (the documents handed over before it are the queue's).
TEST_F(FullDisk, ThePrintersSpoolFileSaysTheDisksReason) {
    CupsServer& cups = CupsServer::instance();
    VELMORA_REQUIRE_CUPS(cups);
    const QString queue = QStringLiteral("velmora_full_tmpdir");
    cups.addFileQueue(queue);
    // A few kilobytes are left: the spool file of a document of five pages fills them up.
    {
        QFile filler(mountPoint_ + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(4096, 'x')) == 4096 && filler.flush()) {
        }
        filler.close();
        filler.resize(std::max<qint64>(0, filler.size() - 12 * 1024));
    }
    for (const QStringList& mode : {QStringList{}, QStringList{"--text-mode"}}) {
        PrintRunSetup setup;
        setup.environment << "TMPDIR=" + mountPoint_;
        const PrintRun run =
            runVelmoraPrint(folder_.sqlite("SELECT * FROM t") << mode << "--style" << "2" << "--printer" << queue, setup);
        EXPECT_EQ(run.exitCode, 3) << run;
        EXPECT_THAT(run.err.toStdString(), HasSubstr("No space left on device"));
        EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("refused a new page")));
        EXPECT_THAT(run.err.toStdString(), Not(HasSubstr("no document had been ended")));
        expectOneLineEach(run);
    }
    EXPECT_EQ(QDir(mountPoint_).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
}

// A closed stdout is no output: the table is not written into a file the run opened (the
// database), and the run fails; a closed stdin has no query to read.
TEST(ClosedDescriptors, AreNeverTakenForAnotherFile) {
    Folder f;
    const QByteArray database = f.digest(f.db());
    PrintRunSetup closedOut;  // `<&- >&-`
    closedOut.closeStandardInput = true;
    closedOut.closeStandardOutput = true;
    PrintRun run = runVelmoraPrint(f.sqlite("SELECT * FROM t") << "--lines", closedOut, 30000);
    EXPECT_EQ(run.exitCode, 3) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("cannot write to standard output: it is closed"));
    EXPECT_EQ(f.digest(f.db()), database) << "the table went into the database file";

    PrintRunSetup closedIn;  // `<&-`
    closedIn.closeStandardInput = true;
    run = runVelmoraPrint({"--sqlite", f.db(), "--sql", "-", "--pdf", f.target()}, closedIn, 30000);
    EXPECT_EQ(run.exitCode, 2) << run;
    EXPECT_THAT(run.err.toStdString(), HasSubstr("--sql -: standard input is closed"));
    EXPECT_EQ(f.read(f.target()), kPrevious);
}

// A PDF or a printer's byte stream is not written onto a terminal (as gzip refuses to).
TEST(TerminalStdout, IsRefusedForBinaryOutputs) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString terminal = QString::fromLocal8Bit(::ptsname(master));
    for (const char* option : {"--pdf", "--text-file"}) {
        Folder f;
        PrintRunSetup setup;
        setup.standardOutputFile = terminal;
        const PrintRun run = runVelmoraPrint(f.sqlite("SELECT * FROM t") << option << "-", setup, 30000);
        EXPECT_EQ(run.exitCode, 2) << option << ": " << run;
        EXPECT_THAT(run.err.toStdString(), HasSubstr(std::string(option) + " -: the")) << option;
        EXPECT_THAT(run.err.toStdString(), HasSubstr("not written to a terminal")) << option;
    }
    ::close(master);
}

// The controls a terminal obeys, in a column name and in the values.
const char kHostile[] = "a\x1b[31mRED\x07" "bell\rcr\x1b]0;pwned\x07";

TEST(TerminalInjection, ReachesNoTerminalRaw) {
    SqliteFixture db;
    const std::string name = std::string(kHostile) + "\n名";
    const std::string value = std::string(kHostile) + "\xc2\x9b" "2J\xe2\x80\xae" "evil\nline\x7f";
    // The column is 4 characters wide (varchar(4)): the value is cut, and the warning quotes it.
    db.exec("CREATE TABLE t(\"" + name + "\" VARCHAR(4), b TEXT)");
    db.exec("INSERT INTO t VALUES('" + value + "', 'x\xe2\x81\xa6y\xc2\x85z')");
    const PrintRun run = runVelmoraPrint({"--sqlite", db.path(), "--sql", "SELECT * FROM t", "--lines", "--title",
                                          QString::fromUtf8("T\x1b]0;title\x07\xe2\x80\xaeT")});
    ASSERT_EQ(run.exitCode, 0) << run;
    const QByteArray out = run.out.toUtf8(), err = run.err.toUtf8();
    for (const char* control : {"\x1b", "\x07", "\r", "\x7f", "\xc2\x9b", "\xc2\x85", "\xe2\x80\xae", "\xe2\x81\xa6"}) {
        EXPECT_FALSE(out.contains(control)) << "stdout holds a control: " << QByteArray(control).toHex().toStdString();
        EXPECT_FALSE(err.contains(control)) << "stderr holds a control: " << QByteArray(control).toHex().toStdString();
    }
    // stdout: the controls stand as blanks, every line as wide as the others.
    EXPECT_THAT(run.out.toStdString(), HasSubstr(" T ]0;title  T"));
    EXPECT_THAT(run.out.toStdString(), HasSubstr("┃a [31mRED bell cr ]0;pwned  名│"));
    // stderr: the warning shows what the data holds, escaped, on one line.
    EXPECT_THAT(run.err.toStdString(), HasSubstr("column a\\e[31mRED\\x07bell\\rcr\\e]0;pwned\\x07\\n名"));
    EXPECT_THAT(run.err.toStdString(), HasSubstr("\"a\\e[31mRED\\x07bell\\rcr\\e]0;pwned\\x07\\u009b2J\\u202eevil\\nl"));
    expectOneLineEach(run);
}

// The reasons of a damaged database and of a font the print refuses are one line each.
TEST(Messages, AreOneLineEach) {
    Folder f;
    execSqlite(f.db(), "CREATE TABLE big(x TEXT); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                       "WHERE i < 2000) INSERT INTO big SELECT printf('%.100c', 'x') FROM c;");
    {
        QFile file(f.db());
        file.resize(file.size() / 2);
    }
    const PrintRun damaged = runVelmoraPrint(f.sqlite("SELECT * FROM big") << "--lines");
    EXPECT_EQ(damaged.exitCode, 2) << damaged;
    EXPECT_THAT(damaged.err.toStdString(), HasSubstr("the table could not be loaded: "));
    expectOneLineEach(damaged);

    Folder g;
    const PrintRun font = runVelmoraPrint(g.sqlite("SELECT * FROM t") << "--font-body" << "DejaVu Sans,10" << "--pdf" << g.target());
    EXPECT_EQ(font.exitCode, 2) << font;
    EXPECT_THAT(font.err.toStdString(), HasSubstr("velmora-print: 此种字体、此种字号打印出的 表格线不齐，请换一种设置。"));
    expectOneLineEach(font);
}

}  // namespace
}  // namespace velmora::testing
