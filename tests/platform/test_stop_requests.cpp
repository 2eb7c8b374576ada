// Stop requests and the waits that give way to them: the request itself, the stop action that
// ends a program at its next safe point, a child program that is ended rather than waited for,
// and a SQLite lock wait that gives up at once.
#include <Velmora/platform/child_process.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>
#include "support/sqlite_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {
namespace {

using ::testing::HasSubstr;

// The waits below last 30 s unless they give way; a few seconds show that they did.
constexpr qint64 kGaveWayMs = 5000;

// Each test starts and ends without a request and without a stop action.
class StopRequests : public ::testing::Test {
protected:
    void SetUp() override { clearInterrupt(); }
    void TearDown() override {
        clearInterrupt();
        setStopAction({});
    }
    // Requests a stop from another thread after `ms`, as a signal handler would.
    static std::thread requestLater(int ms, int signal = SIGTERM) {
        return std::thread([ms, signal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            requestInterrupt(signal);
        });
    }
};

TEST_F(StopRequests, TheStopActionRunsOnlyWhenAStopWasRequested) {
    int stoppedBy = 0;
    EXPECT_FALSE(hasStopAction());
    setStopAction([&](int signal) { stoppedBy = signal; });
    EXPECT_TRUE(hasStopAction());
    stopIfInterrupted();
    EXPECT_EQ(stoppedBy, 0);
    requestInterrupt(SIGHUP);
    EXPECT_TRUE(interruptRequested());
    EXPECT_EQ(interruptSignal(), SIGHUP);
    stopIfInterrupted();
    EXPECT_EQ(stoppedBy, SIGHUP);
    const StopAction previous = setStopAction({});
    EXPECT_TRUE(bool(previous)) << "the action replaced is handed back";
    clearInterrupt();
    EXPECT_FALSE(interruptRequested());
}

TEST_F(StopRequests, AChildThatEndsIsWaitedForWithItsOutput) {
    const ChildRun run = runChild("/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, 10000);
    EXPECT_EQ(run.end, ChildRun::End::Finished);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_FALSE(run.succeeded());
    EXPECT_EQ(run.out, "out\n");
    EXPECT_EQ(run.err, "err\n");
    EXPECT_EQ(runChild("/bin/true", {}, 10000).succeeded(), true);
    EXPECT_EQ(runChild("/no/such/program", {}, 10000).end, ChildRun::End::FailedToStart);
}

// Ending a child ends what it started too: a shell script's sleep does not outlive it.
TEST_F(StopRequests, AStopEndsTheChildAndItsChildrenAtOnce) {
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("sleep.pid");
    auto later = requestLater(200);
    QElapsedTimer clock;
    clock.start();
    const ChildRun run = runChild("/bin/sh", {"-c", "sleep 30 & echo $! > " + pidFile + "; wait"}, 60000);
    later.join();
    EXPECT_EQ(run.end, ChildRun::End::Stopped);
    EXPECT_LT(clock.elapsed(), kGaveWayMs);
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t sleeper = pid_t(f.readAll().trimmed().toInt());
    ASSERT_GT(sleeper, 0);
    // Gone, or a zombie waiting for whoever inherited it to reap it: not running either way.
    const auto running = [sleeper] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(sleeper));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.mid(close + 2, 1) != "Z";
    };
    QElapsedTimer settle;
    settle.start();
    while (running() && settle.elapsed() < 2000) QThread::msleep(10);
    EXPECT_FALSE(running()) << "the script's sleep was left running";
}

TEST_F(StopRequests, AChildPastItsTimeIsEnded) {
    const ChildRun run = runChild("/bin/sleep", {"30"}, 200);
    EXPECT_EQ(run.end, ChildRun::End::TimedOut);
}

TEST_F(StopRequests, TheCleanUpOfAStopIsNotItselfStopped) {
    requestInterrupt(SIGINT);
    const ChildRun run = runChild("/bin/sh", {"-c", "sleep 0.2; echo done"}, 10000, StopPolicy::IgnoreStop);
    EXPECT_EQ(run.end, ChildRun::End::Finished);
    EXPECT_EQ(run.out, "done\n");
}

// A hand-over nearly done is let finish: a job handed over whole can be cancelled by its id.
TEST_F(StopRequests, AChildGetsItsGraceToFinishBeforeItIsEnded) {
    requestInterrupt(SIGINT);
    const ChildRun quick = runChild("/bin/sh", {"-c", "sleep 0.1; echo taken"}, 10000, StopPolicy::EndOnStop, 2000);
    EXPECT_EQ(quick.end, ChildRun::End::Finished);
    EXPECT_EQ(quick.out, "taken\n");
    const ChildRun slow = runChild("/bin/sleep", {"30"}, 60000, StopPolicy::EndOnStop, 100);
    EXPECT_EQ(slow.end, ChildRun::End::Stopped);
}

// Another program holds the write lock; the read would wait 30 s for it, but a stop request
// ends the wait at once with SQLite's own "database is locked".
TEST_F(StopRequests, ALockWaitGivesWayToAStopRequest) {
    testing::SqliteFixture db("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1);");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; UPDATE t SET a = a;", nullptr, nullptr, nullptr), SQLITE_OK);
    DaoRecordset::OpenOptions options;
    options.busyTimeoutMs = 30000;
    auto later = requestLater(300);
    QElapsedTimer clock;
    clock.start();
    std::string message;
    try {
        DaoRecordset(db.path(), "SELECT a FROM t", options);
    } catch (const Error& e) {
        message = e.what();
    }
    later.join();
    EXPECT_LT(clock.elapsed(), kGaveWayMs);
    EXPECT_THAT(message, HasSubstr("database is locked"));
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

}  // namespace
}  // namespace velmora::platform
