// A stop by signal in every phase of a run: opening the database (an ODBC server that never
// answers the login), waiting for another program's lock, a query still running, the print
// itself, and the hand-over of a document to a CUPS queue. Whatever the phase and the signal
// (SIGINT, SIGTERM, SIGHUP), velmora-print ends promptly with 128 + the signal's number, says so
// on stderr, and leaves no temporary or spool file, the previous output as it was, the database
// unchanged and no job in the queue.
#include "support/cups_server.h"
#include "support/run_folder.h"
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
#include <sys/socket.h>
#include <unistd.h>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

const QByteArray kPreviousPdf = "%PDF-1.4 the previous output, which a stopped run must leave as it was\n";

// The waits a stop must not be held up by last 30 s or more; a run that ends within a few seconds
// of its signal did not wait for them. (The bound is generous for sanitizer builds.)
constexpr qint64 kPromptMs = 5000;

// A TCP port on 127.0.0.1 that takes connections and never says a word: a database server that
// does not answer the login.
class SilentServer {
public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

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
    lp.write(QStringLiteral("#!/bin/sh\ntouch \"%1\"\nsleep 60\nexec /usr/bin/lp \"$@\"\n").arg(f.path("lp-started")).toUtf8());
    lp.close();
    lp.setPermissions(lp.permissions() | QFile::ExeOwner);
    PrintRunSetup setup;
    setup.environment << "PATH=" + bin + ":" + qEnvironmentVariable("PATH");
    const QString marker = f.path("lp-started");
    return {f.sqlite("SELECT * FROM t LIMIT 30") << "--printer" << queue, setup,
            [marker] { return QFile::exists(marker); }, nullptr, queue};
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
}

struct Signal {
    int number;
    int exitCode;
    const char* name;
};
constexpr Signal kInt{SIGINT, 130, "SIGINT"}, kTerm{SIGTERM, 143, "SIGTERM"}, kHup{SIGHUP, 129, "SIGHUP"};

#define VELMORA_STOP_CASES(phaseName, phaseFunction)                                  \
    StopCase{phaseName "_Int", phaseFunction, kInt.number, kInt.exitCode, kInt.name},     \
        StopCase{phaseName "_Term", phaseFunction, kTerm.number, kTerm.exitCode, kTerm.name}, \
        StopCase{phaseName "_Hup", phaseFunction, kHup.number, kHup.exitCode, kHup.name}

const StopCase kStopCases[] = {
    VELMORA_STOP_CASES("Open", openingTheDatabase),
    VELMORA_STOP_CASES("LockWait", waitingForALock),
    VELMORA_STOP_CASES("Query", runningTheQuery),
    VELMORA_STOP_CASES("Print", printing),
    VELMORA_STOP_CASES("HandOver", handingOverToTheQueue),
};
#undef VELMORA_STOP_CASES

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, StopInEveryPhase, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
