// A stop by signal in every phase of a run: opening the database (an ODBC server that never
// answers the login), waiting for another program's lock, a query still running, the print
// itself, the hand-over of a document to a CUPS queue, a write to a reader that does not read (a
// PDF, the table lines, a printer's byte stream on stdout), a query read from a stdin that never
// ends, and a print with stdin and stdout closed. Whatever the phase and the signal (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT), velmora-print ends within a second with 128 + the signal's number,
// says so on stderr, and leaves no temporary or spool file, no helper program running, the
// previous output as it was, the database unchanged and no job in the queue.
#include "support/cups_server.h"
#include "support/run_folder.h"
#include "support/server_process.h"
#include "support/sqlite_fixture.h"
#include "support/velmora_print_runner.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

const QByteArray kPreviousPdf = "%PDF-1.4 the previous output, which a stopped run must leave as it was\n";

// A stop ends the run within a second of its signal. (Sanitizer builds take longer to start and
// end a process; for them the bound is generous: the waits a stop must not be held up by last
// 30 s or more.)
#ifdef VELMORA_TESTS_SANITIZED
constexpr qint64 kPromptMs = 5000;
#else
constexpr qint64 kPromptMs = 1000;
#endif

// Another program's write lock on a SQLite file, held until the end of the test.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const QString& db) {
        sqlite3_open(QFile::encodeName(db).constData(), &db_);
        locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE; UPDATE t SET n = n;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveLock() {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    bool locked() const { return locked_; }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// shop.db with a table of 20,000 rows, the previous output, and a TMPDIR of the run's own
// (tmp/), so that a spool file left behind would be seen.
class Folder : public RunFolder {
public:
    Folder()
        : RunFolder("CREATE TABLE t(n INTEGER, s TEXT); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
                    "SELECT i + 1 FROM c WHERE i < 20000) INSERT INTO t SELECT i, '行' || i FROM c;",
                    kPreviousPdf) {
        QDir().mkpath(tmp());
    }
    QString tmp() const { return path("tmp"); }
    QStringList sqlite(const QString& sql = QStringLiteral("SELECT * FROM t")) const { return RunFolder::sqlite(sql); }
    // Temporaries beside the output, and spool files in the run's TMPDIR.
    QStringList leftovers() const {
        QStringList found = temporaries();
        for (const QString& f : QDir(tmp()).entryList(QDir::Files | QDir::Hidden | QDir::System)) found << "tmp/" + f;
        return found;
    }
};

// What a phase sets up before the run, and how the test knows the run has reached it.
struct Phase {
    QStringList args;
    PrintRunSetup setup;
    std::function<bool()> reached;  // polled until true (or the run ends)
    std::shared_ptr<void> keep;     // what must live as long as the run (a lock, a server)
    QString queue;                  // the CUPS queue the run prints to, if any
    std::function<void()> afterwards = [] {};  // checks of the phase's own, after the run
};

// A pipe whose read end the test holds and does not read: a reader that is slower than any run.
class SlowReader {
public:
    SlowReader() {
        if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    }
    ~SlowReader() {
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
    }
    int writeEnd() const { return fds_[1]; }
    // The pipe holds nearly all it can: the writer is blocked, or about to be.
    bool full() const {
        int held = 0;
        return ::ioctl(fds_[0], FIONREAD, &held) == 0 && held >= ::fcntl(fds_[0], F_GETPIPE_SZ) - 4096;
    }

private:
    int fds_[2] = {-1, -1};
};

struct StopCase {
    const char* name;
    std::function<Phase(Folder&)> phase;
    int signal;
    int exitCode;
    const char* signalName;
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

// A while after the start: the run has had time to reach the wait (it starts in well under 1 s).
std::function<bool()> after(int ms) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return [clock, ms] { return clock->elapsed() >= ms; };
}

Phase openingTheDatabase(Folder& f) {
    auto server = std::make_shared<SilentServer>();
    const QString connection =
        QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=shop;Uid=clerk;Pwd=x;").arg(server->port());
    return {{"--odbc", connection, "--sql", "SELECT 1", "--pdf", f.target()}, {}, after(1000), server, {}};
}

Phase waitingForALock(Folder& f) {
    auto lock = std::make_shared<ExclusiveLock>(f.db());
    return {f.sqlite() << "--busy-timeout" << "60" << "--pdf" << f.target(), {}, after(1000), lock, {}};
}

Phase runningTheQuery(Folder& f) {
    const QString slow = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000000000) "
                         "SELECT max(x) AS m FROM c";
    return {f.sqlite(slow) << "--pdf" << f.target(), {}, after(1000), nullptr, {}};
}

Phase printing(Folder& f) {
    // Pausing after every page ends a document per page, so the temporary PDF is there early.
    return {f.sqlite() << "--style" << "2" << "--pause" << "--pdf" << f.target(), {},
            [&f] { return !f.leftovers().isEmpty(); }, nullptr, {}};
}

// An `lp` first on the PATH that marks its start and then takes its time before the real lp.
Phase handingOverToTheQueue(Folder& f) {
    CupsServer& cups = CupsServer::instance();
    const QString queue = QStringLiteral("velmora_stops");
    cups.addFileQueue(queue);
    const QString bin = f.path("bin");
    QDir().mkpath(bin);
    QFile lp(bin + "/lp");
    lp.open(QIODevice::WriteOnly);
    // The script writes its process id before the marker, and waits in a child of its own (as a
    // real helper might): both must be gone when the run is.
    lp.write(QStringLiteral("#!/bin/sh\necho $$ > \"%1\"\ntouch \"%2\"\nsleep 60\nexec /usr/bin/lp \"$@\"\n")
                 .arg(f.path("lp-pid"), f.path("lp-started"))
                 .toUtf8());
    lp.close();
    lp.setPermissions(lp.permissions() | QFile::ExeOwner);
    PrintRunSetup setup;
    setup.environment << "PATH=" + bin + ":" + qEnvironmentVariable("PATH");
    const QString marker = f.path("lp-started");
    Phase p{f.sqlite("SELECT * FROM t LIMIT 30") << "--printer" << queue, setup,
            [marker] { return QFile::exists(marker); }, nullptr, queue};
    const QString pidFile = f.path("lp-pid");
    p.afterwards = [pidFile] {
        QFile file(pidFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const pid_t lpPid = pid_t(file.readAll().trimmed().toInt());
        ASSERT_GT(lpPid, 0);
        // The helper was killed with the run; it may take a moment to be reaped by init.
        QElapsedTimer gone;
        gone.start();
        while (::kill(lpPid, 0) == 0 && gone.elapsed() < 1000) QThread::msleep(10);
        QFile status(QStringLiteral("/proc/%1/status").arg(lpPid));
        const bool zombie = status.open(QIODevice::ReadOnly) && status.readAll().contains("State:\tZ");
        EXPECT_TRUE(::kill(lpPid, 0) != 0 || zombie) << "the lp hand-over went on after the run had ended";
    };
    return p;
}

// The whole run's output goes to a reader that does not read.
Phase writingToASlowReader(Folder& f, const QStringList& output) {
    auto reader = std::make_shared<SlowReader>();
    PrintRunSetup setup;
    setup.standardOutputDescriptor = reader->writeEnd();
    SlowReader* pipe = reader.get();
    return {f.sqlite() << output, setup, [pipe] { return pipe->full(); }, reader, {}};
}

Phase pdfToASlowReader(Folder& f) { return writingToASlowReader(f, {"--pdf", "-"}); }
Phase linesToASlowReader(Folder& f) { return writingToASlowReader(f, {"--lines"}); }
Phase textToASlowReader(Folder& f) { return writingToASlowReader(f, {"--text-file", "-"}); }

// --sql - from a stdin that is open but never says a word (nor ends).
Phase readingASilentStdin(Folder& f) {
    QStringList args{"--sqlite", f.db(), "--sql", "-", "--pdf", f.target()};
    return {args, {}, after(1000), nullptr, {}};
}

// The print to a file with stdin and stdout closed (`<&- >&-`): the descriptors the program opens
// for itself take none of their places.
Phase printingWithClosedDescriptors(Folder& f) {
    Phase p = printing(f);
    p.setup.closeStandardInput = true;
    p.setup.closeStandardOutput = true;
    return p;
}

class StopInEveryPhase : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopInEveryPhase, EndsPromptlyAndLeavesNothingBehind) {
    const StopCase& c = GetParam();
    if (std::string_view(c.name).find("HandOver") != std::string_view::npos) {
        VELMORA_REQUIRE_CUPS(CupsServer::instance());
    }
    Folder folder;
    // Read before the phase takes its lock: closing any file of the database in this process
    // would release the lock (POSIX record locks belong to the process, not to a descriptor).
    const QByteArray database = folder.digest(folder.db());
    Phase phase = c.phase(folder);
    phase.setup.environment << "TMPDIR=" + folder.tmp();

    VelmoraPrintProcess run(phase.args, phase.setup);
    QElapsedTimer waited;
    waited.start();
    while (run.running() && !phase.reached() && waited.elapsed() < 60000) QThread::msleep(5);
    ASSERT_TRUE(run.running()) << "the run ended before it reached the phase: " << run.wait(1000);
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    run.signal(c.signal);
    const PrintRun result = run.wait(60000);
    const qint64 took = sinceSignal.elapsed();

    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_LT(took, kPromptMs) << "the stop waited for the phase to end";
    EXPECT_EQ(result.exitCode, c.exitCode) << result;
    EXPECT_THAT(result.err.toStdString(), HasSubstr(std::string("velmora-print: stopped by ") + c.signalName)) << result;
    EXPECT_EQ(folder.leftovers(), QStringList()) << "temporary or spool files were left";
    phase.keep.reset();
    EXPECT_EQ(folder.digest(folder.db()), database) << "the database changed";
    QFile previous(folder.target());
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly)) << "the previous output is gone";
    EXPECT_EQ(previous.readAll(), kPreviousPdf) << "the previous output was replaced";
    if (!phase.queue.isEmpty()) {
        EXPECT_EQ(CupsServer::instance().pendingJobs(phase.queue), QStringList()) << "a job was left in the queue";
    }
    phase.afterwards();
}

struct Signal {
    int number;
    int exitCode;
    const char* name;
};
constexpr Signal kInt{SIGINT, 130, "SIGINT"}, kTerm{SIGTERM, 143, "SIGTERM"}, kHup{SIGHUP, 129, "SIGHUP"},
    kQuit{SIGQUIT, 131, "SIGQUIT"};

#define VELMORA_STOP_CASES(phaseName, phaseFunction)                                          \
    StopCase{phaseName "_Int", phaseFunction, kInt.number, kInt.exitCode, kInt.name},         \
        StopCase{phaseName "_Term", phaseFunction, kTerm.number, kTerm.exitCode, kTerm.name}, \
        StopCase{phaseName "_Hup", phaseFunction, kHup.number, kHup.exitCode, kHup.name},     \
        StopCase{phaseName "_Quit", phaseFunction, kQuit.number, kQuit.exitCode, kQuit.name}

const StopCase kStopCases[] = {
    VELMORA_STOP_CASES("Open", openingTheDatabase),
    VELMORA_STOP_CASES("LockWait", waitingForALock),
    VELMORA_STOP_CASES("Query", runningTheQuery),
    VELMORA_STOP_CASES("Print", printing),
    VELMORA_STOP_CASES("HandOver", handingOverToTheQueue),
    VELMORA_STOP_CASES("PdfToSlowReader", pdfToASlowReader),
    VELMORA_STOP_CASES("LinesToSlowReader", linesToASlowReader),
    VELMORA_STOP_CASES("TextToSlowReader", textToASlowReader),
    VELMORA_STOP_CASES("SilentStdin", readingASilentStdin),
    VELMORA_STOP_CASES("PrintClosedStdinStdout", printingWithClosedDescriptors),
};
#undef VELMORA_STOP_CASES

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, StopInEveryPhase, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run blocked writing a message to a stderr nobody reads (a refusal naming a column of 100,000
// characters): no safe point comes while it waits.
class BlockedInAStderrWrite {
public:
    BlockedInAStderrWrite() {
        PrintRunSetup setup;
        setup.environment << "TMPDIR=" + folder_.tmp();
        setup.standardErrorDescriptor = stderr_.writeEnd();
        run_ = std::make_unique<VelmoraPrintProcess>(
            folder_.sqlite() << "--totals" << QString(100000, QLatin1Char('x')) << "--pdf" << folder_.target(), setup);
        QElapsedTimer waited;
        waited.start();
        while (run_->running() && !stderr_.full() && waited.elapsed() < 60000) QThread::msleep(5);
        QThread::msleep(100);  // well inside the write
    }
    VelmoraPrintProcess& run() { return *run_; }
    const Folder& folder() const { return folder_; }

private:
    Folder folder_;
    SlowReader stderr_;
    std::unique_ptr<VelmoraPrintProcess> run_;
};

// The backstop ends such a run within the second, without waiting for the stdio stream the
// program is blocked in.
TEST(Backstop, EndsARunBlockedInAStderrWrite) {
    BlockedInAStderrWrite blocked;
    ASSERT_TRUE(blocked.run().running()) << blocked.run().wait(1000);
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    blocked.run().signal(SIGTERM);
    const PrintRun result = blocked.run().wait(60000);
    const qint64 took = sinceSignal.elapsed();
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_LT(took, kPromptMs) << "the backstop waited for the blocked write";
    EXPECT_EQ(result.exitCode, 143) << result;
    EXPECT_EQ(blocked.folder().leftovers(), QStringList());
}

// A second signal ends it at once, with the status of the first: the user asked to stop with the
// first one.
TEST(SecondSignal, EndsAtOnceWithTheFirstSignalsStatus) {
    BlockedInAStderrWrite blocked;
    ASSERT_TRUE(blocked.run().running()) << blocked.run().wait(1000);
    blocked.run().signal(SIGINT);
    QThread::msleep(100);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    blocked.run().signal(SIGTERM);
    const PrintRun result = blocked.run().wait(60000);
    const qint64 took = sinceSecond.elapsed();
    ASSERT_FALSE(result.timedOut) << result;
    EXPECT_LT(took, kPromptMs / 2) << "the second signal did not end the run at once";
    EXPECT_EQ(result.exitCode, 130) << result;
    EXPECT_EQ(blocked.folder().leftovers(), QStringList());
}

}  // namespace
}  // namespace velmora::testing
