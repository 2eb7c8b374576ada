/*
 * Runs a throwaway PostgreSQL cluster by spawning the server's own command-line programs, with
 * their output sent to log files that supply the error texts. instance() builds the object through
 * start(), which makes the directory, the cluster, the running server, a watchdog process and the
 * test database, in that order. After that exec() and query() reach the database with psql over
 * the Unix socket in dir_, while the connection strings and the URL lead clients to the same port
 * over TCP. The string behind failure() is shared by the start, startFailure() and skipMessage().
 */
#include "support/postgres_server.h"
#include "support/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace velmora::testing {
namespace {

const std::string kBin = "/usr/lib/postgresql/15/bin/";
const std::string kUser = "velmora";
const std::string kDatabase = "velmora_test";

// Runs a program with stdin from /dev/null and stdout/stderr into `log`; returns its exit status
// (-1 when it could not be started) and leaves the output in `output`.
int run(const std::vector<std::string>& argv, const std::string& log, std::string* output = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error joins descriptor 1, so this has to follow the action that opens the log
    // there.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the spawn; the null added after them
    // ends the list.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // Read after waitpid, when the program has written everything. The log is truncated on each
    // run, so this is the output of this run alone.
    if (output) *output = readWholeFile(log);
    // A program ended by a signal has no exit status and also gives -1, so callers can treat
    // anything but 0 as failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// initdb and pg_ctl refuse root: as root they run as the postgres user.
std::vector<std::string> asServerUser(std::vector<std::string> argv) {
    if (geteuid() != 0) return argv;
    // The "--" ends runuser's own options, so that a following "-D" reaches the server program:
    // {initdb, -D, d} becomes runuser -u postgres -- initdb -D d.
    std::vector<std::string> out{"runuser", "-u", "postgres", "--"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

std::string& failure() {
    static std::string text;
    return text;
}

}  // namespace

PostgresServer* PostgresServer::instance() {
    return startOnce<PostgresServer>(
        [] {
            // Owned before start() runs: if start() throws, the destructor calls stop(), which
            // shuts down a server already running and removes the directory.
            std::unique_ptr<PostgresServer> s(new PostgresServer);
            s->start();
            return s;
        },
        failure(), skipMessage);
}

const std::string& PostgresServer::startFailure() { return failure(); }

std::string PostgresServer::skipMessage() {
    return "\n*** PostgreSQL test server could not be started: " + failure() +
           "\n*** The PostgreSQL tests did NOT run. Install PostgreSQL 15 (scripts/install-deps.sh --test). ***\n";
}

void PostgresServer::start() {
    // Checked before anything is created, so a machine without the server programs gets a clear
    // reason and no leftover directory.
    if (access((kBin + "initdb").c_str(), X_OK) != 0)
        throw std::runtime_error("PostgreSQL 15 is not installed (no " + kBin + "initdb)");
    char pattern[] = "/tmp/velmora-pg-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temporary directory");
    // Set as soon as the directory exists, because stop() removes what dir_ names. mkdtemp has
    // replaced the X's in the array by then.
    dir_ = pattern;
    // Non-null only as root, so the later test of pg also means that the files must change owner.
    const passwd* pg = geteuid() == 0 ? getpwnam("postgres") : nullptr;
    if (geteuid() == 0 && !pg) throw std::runtime_error("running as root but there is no postgres user to run the server");
    password_ = QString::fromStdString(randomPassword());
    const std::string pwfile = dir_ + "/pwfile";
    {
        // The inner block closes the file, so the password is on disk before initdb reads it.
        std::ofstream out(pwfile);
        out << password_.toStdString() << '\n';
    }
    chmod(pwfile.c_str(), 0600);
    // mkdtemp gives the directory to its creator alone and the password file is 0600, so without
    // the change of owner initdb, running as postgres, could read neither.
    if (pg && (chown(dir_.c_str(), pg->pw_uid, pg->pw_gid) != 0 || chown(pwfile.c_str(), pg->pw_uid, pg->pw_gid) != 0))
        throw std::runtime_error("cannot hand " + dir_ + " to the postgres user");

    std::string out;
    // Local trust lets psql connect through the socket without a password, while TCP clients must
    // give the one from the password file. The -N option skips syncing to disk, which a disposable
    // cluster does not need.
    if (run(asServerUser({kBin + "initdb", "-D", dir_ + "/data", "-U", kUser, "--pwfile=" + pwfile,
                          "--auth-local=trust", "--auth-host=scram-sha-256", "-N", "-E", "UTF8",
                          "--locale=C.UTF-8"}),
            dir_ + "/initdb.log", &out) != 0)
        throw std::runtime_error("initdb failed: " + out);

    // A port found free can be taken by someone else before the server binds it: try a few.
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = freeLoopbackPort();
        // The -k option puts the socket into dir_, where psql is later pointed with -h. Turning
        // fsync and full page writes off trades crash recovery for speed.
        const std::string options = "-p " + std::to_string(port_) + " -k " + dir_ +
                                    " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off";
        // With -w, pg_ctl returns once the server accepts connections or 60 seconds have passed,
        // so running_ means ready for use. A failed attempt loops round to a newly picked port.
        running_ = run(asServerUser({kBin + "pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/server.log", "-o",
                                     options, "-w", "-t", "60", "start"}),
                       dir_ + "/pg_ctl.log", &out) == 0;
    }
    if (!running_) throw std::runtime_error("pg_ctl start failed: " + out + readWholeFile(dir_ + "/server.log"));

    // Should this program die without stopping the server, the watchdog stops and removes it.
    const std::string prefix = geteuid() == 0 ? "runuser -u postgres -- " : "";
    // kill -0 sends no signal and just tests once a second whether this process still exists. The
    // semicolon before rm runs the removal whatever the stop returned, so after a normal end the
    // watchdog finds nothing left to do.
    const std::string watch = "while kill -0 " + std::to_string(getpid()) + " 2>/dev/null; do sleep 1; done; " +
                              prefix + kBin + "pg_ctl -D " + dir_ + "/data -m immediate stop; rm -rf " + dir_;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With its own /dev/null descriptors the watchdog does not hold the test's output open after
    // the test has ended.
    for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own keeps a Ctrl-C at the test's terminal from ending the watchdog too.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    const char* args[] = {"sh", "-c", watch.c_str(), nullptr};
    pid_t pid = 0;
    posix_spawnp(&pid, "sh", &actions, &attr, const_cast<char**>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);

    // Connects to the postgres database, which initdb creates, since the test database does not
    // exist yet.
    if (run({kBin + "psql", "-X", "-q", "-h", dir_, "-p", std::to_string(port_), "-U", kUser, "-d", "postgres",
             "-c", "CREATE DATABASE " + kDatabase},
            dir_ + "/psql.log", &out) != 0)
        throw std::runtime_error("cannot create the test database: " + out);
}

void PostgresServer::startAgain() {
    // The same port, socket directory and data as before, so connection strings given out earlier
    // stay valid.
    const std::string options = "-p " + std::to_string(port_) + " -k " + dir_ +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off";
    std::string out;
    // The shut-down postmaster may still be removing its pid file: wait for it to go first.
    for (int i = 0; i < 100 && std::filesystem::exists(dir_ + "/data/postmaster.pid"); ++i) ::usleep(50 * 1000);
    if (run(asServerUser({kBin + "pg_ctl", "-D", dir_ + "/data", "-l", dir_ + "/server.log", "-o", options, "-w", "-t",
                          "60", "start"}),
            dir_ + "/pg_ctl.log", &out) != 0)
        throw std::runtime_error("pg_ctl start (again) failed: " + out + readWholeFile(dir_ + "/server.log"));
}

void PostgresServer::stop() {
    // The fast mode disconnects clients instead of waiting for them, and -w holds the removal
    // below back until the server is down.
    if (running_) run(asServerUser({kBin + "pg_ctl", "-D", dir_ + "/data", "-m", "fast", "-w", "stop"}), "/dev/null");
    running_ = false;
    if (!dir_.empty()) {
        // The error_code overload reports failure without throwing, which matters because the
        // destructor comes through here.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

PostgresServer::~PostgresServer() { stop(); }

QString PostgresServer::user() { return QString::fromStdString(kUser); }
QString PostgresServer::database() { return QString::fromStdString(kDatabase); }

QString PostgresServer::connectionString() const { return connectionString(password_); }

QString PostgresServer::connectionString(const QString& password) const {
    // The port goes in first, then the three strings in a single pass, so a password containing
    // "%2" is not expanded again.
    return QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database=%2;Uid=%3;Pwd=%4;BoolsAsChar=0;")
        .arg(port_)
        .arg(QString::fromStdString(kDatabase), QString::fromStdString(kUser), password);
}

void PostgresServer::exec(std::string_view sql) const {
    const std::string file = dir_ + "/exec.sql";
    {
        // Going through a file allows any number of statements of any length. The name is fixed,
        // so each call overwrites the last one's SQL and calls must not overlap.
        std::ofstream out(file);
        out << sql;
    }
    std::string out;
    // Without ON_ERROR_STOP psql would carry on after a failed statement in the file and still
    // exit with 0.
    if (run({kBin + "psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", dir_, "-p", std::to_string(port_), "-U", kUser,
             "-d", kDatabase, "-f", file},
            dir_ + "/psql.log", &out) != 0)
        throw std::runtime_error("psql failed: " + out);
}

std::string PostgresServer::query(std::string_view sql) const {
    std::string out;
    // -A and -t drop the alignment, headers and row count, so rows 1 and 2 arrive as "1\n2\n" and
    // are returned as "1\n2".
    if (run({kBin + "psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", dir_, "-p", std::to_string(port_),
             "-U", kUser, "-d", kDatabase, "-c", std::string(sql)},
            dir_ + "/query.log", &out) != 0)
        throw std::runtime_error("psql failed: " + out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

QString PostgresServer::url() const {
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(QString::fromStdString(kUser)).arg(port_).arg(QString::fromStdString(kDatabase));
}

}  // namespace velmora::testing
