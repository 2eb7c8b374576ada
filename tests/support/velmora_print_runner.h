#pragma once
// Runs the velmora-print program of this build as a child process, with a time limit, and
// collects what it wrote and how it ended.
//
//   const PrintRun run = runVelmoraPrint({"--sqlite", db.path(), "--sql", "SELECT * FROM t", "--lines"});
//   EXPECT_EQ(run.exitCode, 0) << run;
//   EXPECT_EQ(run.stdoutLines(), (QStringList{...}));
//
// The child gets the offscreen platform and a UTF-8 locale whatever the caller's environment,
// so its output does not depend on the machine. A run that outlives its time limit is killed
// and reported as timed out.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <ostream>

namespace velmora::testing {

struct PrintRun {
    bool started = false;
    bool timedOut = false;
    bool crashed = false;  // ended by a signal
    int exitCode = -1;
    QString out;  // stdout, UTF-8
    QString err;  // stderr, UTF-8

    // True when the run ended by itself, without a signal, a time-out or a sanitizer report.
    bool endedCleanly() const;
    // stdout split into lines (the final line end does not make an empty last line).
    QStringList stdoutLines() const;
};

std::ostream& operator<<(std::ostream& os, const PrintRun& run);

// Absolute path of this build's velmora-print.
QString velmoraPrintPath();

// How the child runs besides its arguments.
struct PrintRunSetup {
    QString standardOutputFile;       // stdout goes to this file (e.g. /dev/full) instead of a pipe
    long long fileSizeLimitBytes = -1;  // RLIMIT_FSIZE of the child, SIGXFSZ ignored: writes past it fail
    QStringList environment;          // "NAME=VALUE" entries set for the child (e.g. TMPDIR, PATH)
    std::optional<QByteArray> standardInput;  // written to the child's stdin, which is then closed
    // The child's descriptors as a shell leaves them: stdout on a descriptor of the caller's (the
    // write end of a pipe the caller reads slowly, or not at all), and 0/1/2 closed (`<&-`, `>&-`).
    int standardOutputDescriptor = -1;
    int standardErrorDescriptor = -1;
    bool closeStandardInput = false;
    bool closeStandardOutput = false;
    bool closeStandardError = false;
};

// A running velmora-print; wait() collects the result (killing the child after the time limit).
class VelmoraPrintProcess {
public:
    explicit VelmoraPrintProcess(const QStringList& args, const PrintRunSetup& setup = {});
    ~VelmoraPrintProcess();
    VelmoraPrintProcess(const VelmoraPrintProcess&) = delete;
    VelmoraPrintProcess& operator=(const VelmoraPrintProcess&) = delete;

    bool running() const;
    // Sends a signal (SIGINT, SIGTERM, SIGHUP) to the child.
    void signal(int number);
    PrintRun wait(int timeoutMs = 120000);

private:
    std::unique_ptr<QProcess> process_;
    bool started_ = false;
};

PrintRun runVelmoraPrint(const QStringList& args, int timeoutMs = 120000);
PrintRun runVelmoraPrint(const QStringList& args, const PrintRunSetup& setup, int timeoutMs = 120000);

}  // namespace velmora::testing
