/*
 * Runs a private cupsd for the test program and wraps the CUPS command line tools that manage
 * queues and list jobs. A static object creates the directory and sets CUPS_SERVER before main;
 * the first call of instance() builds the server object, whose start() writes the configuration,
 * launches cupsd and polls it until it answers. Queue changes turn a failing tool into an
 * exception, while job listings turn it into an empty list. Documents come back through the file
 * system: a filter script written by start() copies each job into the jobs folder, where
 * jobDocuments() finds it by queue name and job number.
 */
#include "support/cups_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace velmora::testing {

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr int kStartTimeoutMs = 15000;

// The private directory, made and announced in CUPS_SERVER before main (see the header).
std::string& privateDirectory() {
    // A function-local static is built on first use, so the constructor of announceSocket can fill
    // it during static initialisation. When that happens, the string is complete before
    // announceSocket is and therefore outlives it, which its destructor relies on.
    static std::string dir;
    return dir;
}

struct AnnounceSocket {
    AnnounceSocket() {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        // With a base of 60 characters the socket path is 60 + 20 for the directory name + 10 for
        // "/cups.sock" = 90 bytes, within the limit.
        if (base.size() > 60) base = "/tmp";  // a domain socket path holds at most 107 bytes
        std::string pattern = base + "/velmora-cups-XXXXXX";
        // mkdtemp() replaces the X's in the buffer itself, hence the writable string. On failure
        // the stored directory stays empty and CUPS_SERVER is left as it was; start() later
        // reports the empty directory.
        if (!mkdtemp(pattern.data())) return;
        privateDirectory() = pattern;
        // Everything in here is run or written by the scheduler's user as well.
        chmod(pattern.c_str(), 0755);
        // The last argument overwrites a CUPS_SERVER inherited from the caller's environment. The
        // string must equal serverName(), because start() compares the two.
        setenv("CUPS_SERVER", (pattern + "/cups.sock").c_str(), 1);
    }
    // The directory is still empty when the scheduler never started (e.g. when tests are listed).
    ~AnnounceSocket() {
        // rmdir() removes nothing but an empty directory, so one that was kept on purpose with
        // VELMORA_KEEP_CUPS survives this call.
        if (!privateDirectory().empty()) rmdir(privateDirectory().c_str());
    }
};
const AnnounceSocket announceSocket;

// TearDown() may follow a start that failed and has already been cleaned up by the constructor, so
// stop() has to tolerate a second call.
class StopAfterLastTest : public ::testing::Environment {
public:
    void TearDown() override { CupsServer::instance().stop(); }
};
// Registered lazily by instance(), so programs that never print do not start cupsd.

QString must(int status, const QString& what, const QString& output) {
    // `output` is taken by reference because callers pass the same string that runCupsTool() fills
    // within the same call expression; a copy could be made before it is filled. A status of -1
    // (not installed, timed out or crashed) throws just like a tool's own error code.
    if (status != 0) throw std::runtime_error(QStringLiteral("%1 failed (%2): %3").arg(what).arg(status).arg(output).toStdString());
    return output;
}

// A short write counts as failure. The file is closed before its permissions are set, and they are
// set explicitly so that the umask does not decide who can read or run it.
bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) return false;
    file.close();
    return file.setPermissions(permissions);
}

// Changing a file's owner takes root. Without root, cupsd runs as the test's own user, who already
// owns the folders, so there is nothing to do. If there is no "lp" group, the user's primary group
// is used.
void giveToSchedulerUser(const QString& path) {
    if (geteuid() != 0) return;
    if (const passwd* user = getpwnam("lp")) {
        const group* grp = getgrnam("lp");
        if (chown(QFile::encodeName(path).constData(), user->pw_uid, grp ? grp->gr_gid : user->pw_gid) != 0)
            std::perror("chown");
    }
}

// The driver of a file queue: PDF in, one filter that keeps a copy of the job and passes it on
// unchanged. Common paper sizes and custom sizes, no hardware margins.
QByteArray keepJobPpd(const QString& filter) {
    QByteArray ppd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "VELKEEP.PPD"
*Manufacturer: "Velmora tests"
*Product: "(Velmora document keeper)"
*ModelName: "Velmora document keeper"
*ShortNickName: "Velmora document keeper"
*NickName: "Velmora document keeper"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 FILTER"
*HWMargins: 0 0 0 0
*MaxMediaWidth: "14400"
*MaxMediaHeight: "14400"
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 36 14400
*ParamCustomPageSize Height: 2 points 36 14400
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageSize Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageSize A3/A3: "<</PageSize[842 1191]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]/ImagingBBox null>>setpagedevice"
*PageRegion Letter/US Letter: "<</PageSize[612 792]/ImagingBBox null>>setpagedevice"
*PageRegion A3/A3: "<</PageSize[842 1191]/ImagingBBox null>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/US Letter: "0 0 612 792"
*ImageableArea A3/A3: "0 0 842 1191"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A3/A3: "842 1191"
)PPD";
    // The replacement is case sensitive, so the keyword *cupsFilter2 stays intact and the
    // placeholder at the end of its line becomes the script's full path.
    ppd.replace("FILTER", QFile::encodeName(filter));
    return ppd;
}

// argv: job-id user title copies options [file]; PRINTER names the queue.
QByteArray keepJobFilter(const QString& jobsDir) {
    // The copy is written under a ".part" name and then renamed, so jobDocuments(), which accepts
    // names ending in ".pdf", cannot pick up a half-written document. The last cat sends the same
    // bytes on to the queue's device. With set -e a failing copy or rename ends the filter with an
    // error instead of passing the job on.
    QByteArray script = R"SH(#!/bin/sh
set -e
out="JOBS/${PRINTER}-$1.pdf"
if [ -n "$6" ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi
chmod 0644 "$out.part"
mv "$out.part" "$out"
cat "$out"
)SH";
    script.replace("JOBS", QFile::encodeName(jobsDir));
    return script;
}

}  // namespace

int runCupsTool(const QString& program, const QStringList& args, QString* output, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The search covers these folders instead of PATH, since the sbin folders with the
    // administration tools are often absent from an ordinary user's PATH.
    const QString path = QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
    if (path.isEmpty()) {
        if (output) *output = program + QStringLiteral(" is not installed");
        return -1;
    }
    process.start(path, args);
    const bool finished = process.waitForFinished(timeoutMs);
    // After a timeout the tool is killed and waited for again, so that it has ended before the
    // QProcess goes out of scope. Whatever it printed until then still reaches `output`, although
    // the result is -1.
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    if (output) *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (!finished || process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

struct CupsServer::Private {
    QString dir;
    QProcess cupsd;
    // Set as the last step of start() and cleared by stop(). It records that start-up succeeded
    // and is not a live check of the process.
    bool running = false;
    QString failure;

    QString path(const QString& name) const { return dir + QLatin1Char('/') + name; }
};

CupsServer& CupsServer::instance() {
    // The initialiser runs once, so however many tests call instance(), one environment is
    // registered and one cupsd started. GoogleTest takes ownership of the environment.
    static CupsServer* server = [] {
        ::testing::AddGlobalTestEnvironment(new StopAfterLastTest);
        return new CupsServer;  // lives to the end of the program; stopped after the last test
    }();
    return *server;
}

CupsServer::CupsServer() : d(std::make_unique<Private>()) {
    d->dir = QString::fromStdString(privateDirectory());
    // Nothing may escape from here: an exception would leave the static in instance()
    // uninitialised, and the next call would try again. The message already contains the log
    // excerpt when it is caught, which matters because stop() then deletes the logs.
    try {
        start();
    } catch (const std::exception& e) {
        d->failure = QString::fromUtf8(e.what());
        stop();
    }
}

CupsServer::~CupsServer() { stop(); }

void CupsServer::start() {
    if (d->dir.isEmpty()) throw std::runtime_error("no temporary directory for the scheduler");
    if (!QFileInfo(kCupsd).isExecutable()) throw std::runtime_error("/usr/sbin/cupsd is not installed (package cups-daemon)");
    if (qEnvironmentVariable("CUPS_SERVER") != serverName())
        throw std::runtime_error("CUPS_SERVER was changed after start-up; the private scheduler would not be reached");
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "bin", "devices", "jobs"})
        if (!QDir().mkpath(d->path(sub))) throw std::runtime_error("cannot create the scheduler's folders");
    // Filters run as the scheduler's user: they write the job copies.
    for (const char* sub : {"jobs", "tmp"}) giveToSchedulerUser(d->path(sub));

    // The domain socket is the sole listener. Requests need no authentication, so lpadmin works
    // without a password. MaxJobs 0 together with the preserved history keeps ended jobs listed,
    // which endedJobs() and waitForJobs() count on. Rotation is off (MaxLogSize 0), so logTail()
    // finds the whole log in one file.
    const QByteArray conf = "Listen " + QFile::encodeName(serverName()) + R"(
LogLevel debug
MaxLogSize 0
WebInterface No
Browsing No
DefaultAuthType None
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
)";
    // FileDevice Yes is what lets cupsd accept the file: device of addFileQueue(). Every path
    // points into the private directory, so removing that directory removes all of it.
    QByteArray files = "FileDevice Yes\nServerRoot " + QFile::encodeName(d->dir) + "\nRequestRoot " +
                       QFile::encodeName(d->path("spool")) + "\nCacheDir " + QFile::encodeName(d->path("cache")) +
                       "\nStateDir " + QFile::encodeName(d->path("state")) + "\nTempDir " +
                       QFile::encodeName(d->path("tmp")) + "\nAccessLog " + QFile::encodeName(d->path("log/access_log")) +
                       "\nErrorLog " + QFile::encodeName(d->path("log/error_log")) + "\nPageLog " +
                       QFile::encodeName(d->path("log/page_log")) + "\nPrintcap " +
                       QFile::encodeName(d->path("printcap")) + "\n";
    // Switching to another user takes root. The names match the owner that giveToSchedulerUser()
    // gives to the jobs and tmp folders; if they differed, the filter could not write its copies.
    if (geteuid() == 0) files += "User lp\nGroup lp\nSystemGroup root\n";
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto runnable = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (!writeFile(d->path("cupsd.conf"), conf, readable) || !writeFile(d->path("cups-files.conf"), files, readable) ||
        !writeFile(d->path("bin/keep-job"), keepJobFilter(d->path("jobs")), runnable) ||
        !writeFile(d->path("keep-job.ppd"), keepJobPpd(d->path("bin/keep-job")), readable))
        throw std::runtime_error("cannot write the scheduler's configuration");

    d->cupsd.setProcessChannelMode(QProcess::MergedChannels);
    d->cupsd.setStandardOutputFile(d->path("log/cupsd.out"));
    // The scheduler goes with the test program, even when the program crashes.
    d->cupsd.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground. If it went into the background, the process started here
    // would end at once, and neither state() nor terminate() would refer to the real scheduler.
    d->cupsd.start(kCupsd, {"-f", "-c", d->path("cupsd.conf"), "-s", d->path("cups-files.conf")});
    if (!d->cupsd.waitForStarted(kStartTimeoutMs))
        throw std::runtime_error("cupsd did not start: " + d->cupsd.errorString().toStdString());

    QElapsedTimer clock;
    clock.start();
    QString answer;
    // waitForStarted() tells that the program was launched, not that its socket answers, so lpstat
    // is polled. The text is checked besides the status: "is not running" does not contain "is
    // running". Elapsed time is looked at between polls, so the limit can be overrun by one lpstat
    // call.
    while (runCupsTool("lpstat", {"-r"}, &answer, 5000) != 0 || !answer.contains("is running")) {
        if (d->cupsd.state() == QProcess::NotRunning || clock.elapsed() > kStartTimeoutMs) {
            QFile out(d->path("log/cupsd.out"));
            out.open(QIODevice::ReadOnly);
            throw std::runtime_error(QStringLiteral("cupsd did not come up (%1): %2 %3")
                                         .arg(d->cupsd.state() == QProcess::NotRunning ? "it ended" : "timeout")
                                         .arg(QString::fromLocal8Bit(out.readAll()).trimmed(), logTail(15))
                                         .toStdString());
        }
        QThread::msleep(50);
    }
    d->running = true;
}

void CupsServer::stop() {
    d->running = false;
    // The process gets 10 seconds to end after SIGTERM before it is killed. It has to be gone
    // before the directory is removed, or it could still be writing there.
    if (d->cupsd.state() != QProcess::NotRunning) {
        d->cupsd.terminate();
        if (!d->cupsd.waitForFinished(10000)) {
            d->cupsd.kill();
            d->cupsd.waitForFinished(5000);
        }
    }
    if (!d->dir.isEmpty() && qEnvironmentVariableIsEmpty("VELMORA_KEEP_CUPS")) QDir(d->dir).removeRecursively();
}

bool CupsServer::running() const { return d->running; }
const QString& CupsServer::failure() const { return d->failure; }
QString CupsServer::serverName() const { return d->path("cups.sock"); }
QString CupsServer::directory() const { return d->dir; }

void CupsServer::addFileQueue(const QString& queue) {
    QString out;
    // The position of -E matters: after -p it enables the queue and makes it accept jobs, whereas
    // before it, it would ask for an encrypted connection.
    must(runCupsTool("lpadmin", {"-p", queue, "-E", "-v", "file://" + deviceFile(queue), "-P", d->path("keep-job.ppd")}, &out),
         "lpadmin -p " + queue, out);
}

void CupsServer::disableQueue(const QString& queue) {
    QString out;
    must(runCupsTool("cupsdisable", {queue}, &out), "cupsdisable " + queue, out);
}
void CupsServer::enableQueue(const QString& queue) {
    QString out;
    must(runCupsTool("cupsenable", {queue}, &out), "cupsenable " + queue, out);
}
void CupsServer::rejectJobs(const QString& queue) {
    QString out;
    must(runCupsTool("cupsreject", {queue}, &out), "cupsreject " + queue, out);
}
void CupsServer::removeQueue(const QString& queue) {
    QString out;
    must(runCupsTool("lpadmin", {"-x", queue}, &out), "lpadmin -x " + queue, out);
}

namespace {
// A failing lpstat and a queue without jobs both give an empty list. Blank lines are dropped
// because waitForJobs() counts lines as jobs.
QStringList jobLines(const QStringList& args) {
    QString out;
    if (runCupsTool("lpstat", args, &out) != 0) return {};
    QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines;
}
}  // namespace

QStringList CupsServer::pendingJobs(const QString& queue) const { return jobLines({"-o", queue}); }
// lpstat needs -W before the -o it applies to.
QStringList CupsServer::endedJobs(const QString& queue) const { return jobLines({"-W", "completed", "-o", queue}); }

bool CupsServer::waitForJobs(const QString& queue, int count, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // A job that ends between the two queries is missing from the first list, which merely
        // costs another round. The state is checked before the clock, so even a timeout of 0 gets
        // one look.
        if (endedJobs(queue).size() >= count && pendingJobs(queue).isEmpty()) return true;
        if (clock.elapsed() > timeoutMs) return false;
        QThread::msleep(100);
    }
}

QStringList CupsServer::jobDocuments(const QString& queue) const {
    std::map<int, QString> byJob;
    // The name is escaped and anchored at both ends: queue "a" matches "a-12.pdf" but neither
    // "a-b-12.pdf" nor "a-12.pdf.part". The numeric map key puts job 9 before job 10, which
    // sorting by file name would not.
    const QRegularExpression name("^" + QRegularExpression::escape(queue) + "-(\\d+)\\.pdf$");
    for (const QFileInfo& file : QDir(d->path("jobs")).entryInfoList(QDir::Files)) {
        const auto m = name.match(file.fileName());
        if (m.hasMatch()) byJob[m.captured(1).toInt()] = file.absoluteFilePath();
    }
    QStringList docs;
    for (const auto& [job, path] : byJob) docs << path;
    return docs;
}

QString CupsServer::deviceFile(const QString& queue) const { return d->path("devices/" + queue + ".out"); }

QStringList CupsServer::documentsOfJobs(const QString& queue, int count) {
    // A non-fatal check is used because GoogleTest's fatal ones need a function returning void.
    // After a timeout the documents received so far are still returned, so callers should check
    // the list's size before indexing it.
    EXPECT_TRUE(waitForJobs(queue, count)) << "jobs did not end; pending: " << pendingJobs(queue).join('\n').toStdString() << "\n"
                                           << logTail().toStdString();
    return jobDocuments(queue);
}

QString CupsServer::logTail(int lines) const {
    QFile log(d->path("log/error_log"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    QStringList all = QString::fromLocal8Bit(log.readAll()).split('\n');
    // The scheduler logs at debug level, and lines starting with "D " would crowd out the errors.
    // They are dropped before counting, so `lines` refers to what remains; a shorter log is
    // returned whole.
    all.removeIf([](const QString& line) { return line.startsWith("D ") || line.isEmpty(); });
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join('\n');
}

}  // namespace velmora::testing
