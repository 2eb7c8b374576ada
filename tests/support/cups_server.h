#pragma once
// A private CUPS scheduler for tests: its own configuration, spool, cache, state and logs in a
// temporary directory, reached through a domain socket there. No system service is touched.
//
// Linking this file into a test program points CUPS_SERVER at the private socket before main
// runs, so that lp, lpstat, lpadmin, cancel and Qt's CUPS code of the program and of every child
// process talk to the private scheduler only (libcups keeps the server name from its first call,
// so it must be set before any printing code runs). The scheduler itself starts on first use of
// instance() and stops after the last test.
//
//   CupsServer& cups = CupsServer::instance();
//   VELMORA_REQUIRE_CUPS(cups);
//   cups.addFileQueue("velmora_raw");
//   ... print to "velmora_raw" ...
//   ASSERT_TRUE(cups.waitForJobs("velmora_raw", 1));
//   const QStringList docs = cups.jobDocuments("velmora_raw");
//
// A file queue keeps every document exactly as the client sent it: one file per job, plus the
// queue's device file (a `file:` device) that holds the last job. A queue with no filter at all
// (`lpadmin -m raw`) cannot be used for this: on a `file:` device cupsd then runs no process for
// the job, marks it completed and never writes the device file. The file queue's driver has one
// filter that copies the document unchanged; it runs as the scheduler's user (`lp` on Debian), so
// the job folder is writable by that user.
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace velmora::testing {

class CupsServer {
public:
    // The program's private scheduler, started on first call. Never throws: when cupsd cannot
    // start, running() is false and failure() says why.
    static CupsServer& instance();

    bool running() const;
    const QString& failure() const;
    // The value of CUPS_SERVER (the scheduler's domain socket).
    QString serverName() const;
    // The temporary directory holding everything of the scheduler.
    QString directory() const;

    // Adds an enabled, accepting queue that keeps PDF documents unchanged (see above). Throws
    // std::runtime_error with lpadmin's message on failure.
    void addFileQueue(const QString& queue);

    // Queue states, each through the CUPS command of that name; throw std::runtime_error on failure.
    void disableQueue(const QString& queue);  // cupsdisable: jobs are taken but held
    void enableQueue(const QString& queue);   // cupsenable
    void rejectJobs(const QString& queue);    // cupsreject: new jobs are refused
    void removeQueue(const QString& queue);   // lpadmin -x

    // Waits until at least `count` jobs of the queue have ended (completed, cancelled or aborted)
    // and none is waiting or printing. False on timeout.
    bool waitForJobs(const QString& queue, int count, int timeoutMs = 60000);
    // lpstat lines of the queue's jobs that have not ended.
    QStringList pendingJobs(const QString& queue) const;
    // lpstat lines of the queue's ended jobs.
    QStringList endedJobs(const QString& queue) const;
    // The documents the file queue received, one file per job, in job order.
    QStringList jobDocuments(const QString& queue) const;
    // Waits for `count` jobs of the queue and returns the documents it received; a timeout fails
    // the test with the jobs still pending and the scheduler's log.
    QStringList documentsOfJobs(const QString& queue, int count);
    // The file queue's device file (the last job's document).
    QString deviceFile(const QString& queue) const;

    // The end of the scheduler's error log, for failure messages.
    QString logTail(int lines = 40) const;

    // Stops the scheduler and removes its directory; called after the last test.
    void stop();

    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

private:
    CupsServer();
    void start();
    struct Private;
    std::unique_ptr<Private> d;
};

// Runs a CUPS command line tool against the private scheduler; returns the exit status (-1 when
// it did not run or timed out) and fills `output` with stdout and stderr.
int runCupsTool(const QString& program, const QStringList& args, QString* output = nullptr, int timeoutMs = 30000);

}  // namespace velmora::testing

// Skips the test, loudly, when the private scheduler is not running.
#define VELMORA_REQUIRE_CUPS(server)                                                                   \
    do {                                                                                               \
        if (!(server).running()) {                                                                     \
            std::fprintf(stderr, "\n*** SKIPPED: no private CUPS scheduler: %s ***\n\n",              \
                         qPrintable((server).failure()));                                              \
            GTEST_SKIP() << "CUPS scheduler could not be started: " << qPrintable((server).failure()); \
        }                                                                                              \
    } while (false)
