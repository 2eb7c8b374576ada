/*
 * Starts a throwaway MariaDB server in a temporary folder and runs SQL in it through the
 * command-line client. instance() hands startOnce a factory whose start() installs a data folder,
 * launches the server, polls it until it answers, leaves a watchdog behind and then creates the
 * test user and database. exec() and query() both go through client(), which passes SQL and
 * results through files in that folder. The folder path, socket, port and process number are the
 * state the steps share, and the destructor works from them even after a partial start.
 */
#include "support/mariadb_server.h"
#include "support/server_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace velmora::testing {
namespace {

// Both names are pasted into SQL, the URL and the client's arguments without escaping, so keep
// them to plain letters.
const std::string kUser = "clerk";
const std::string kDatabase = "shop";

// The stream closes on return, so the whole text is in the file before a child opens it.
void writeFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Starts a program with stdin from `input`, stdout into `out` and stderr into `err` (stdout's
// file when empty); returns its pid, or -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& argv, const std::string& input, const std::string& out,
            const std::string& err = {}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child carries these actions out in order, so descriptor 1 is already the output file
    // when it is duplicated. Sharing one open file also shares its write position, so the two
    // streams do not overwrite each other.
    if (err.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // These pointers reach into argv's strings, which outlive the call; the list must end with a
    // null pointer.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Gives the exit code, or -1 for a child that never started or was ended by a signal. The early
// return matters because waitpid(-1) would wait for any child.
int waitFor(pid_t pid) {
    if (pid < 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string& failure() {
    static std::string text;
    return text;
}

std::string findProgram(std::initializer_list<const char*> candidates) {
    for (const char* c : candidates)
        if (access(c, X_OK) == 0) return c;
    return {};
}

}  // namespace

MariadbServer* MariadbServer::instance() {
    return startOnce<MariadbServer>(
        [] {
            // If start() throws, the unique_ptr destroys the half-started server, which stops the
            // process and removes the folder.
            std::unique_ptr<MariadbServer> s(new MariadbServer);
            s->start();
            return s;
        },
        failure(), skipMessage);
}

const std::string& MariadbServer::startFailure() { return failure(); }

std::string MariadbServer::skipMessage() {
    return "\n*** MariaDB test server could not be started: " + failure() +
           "\n*** The MariaDB tests did NOT run. Install MariaDB (scripts/install-deps.sh --test). ***\n";
}

void MariadbServer::start() {
    const std::string server = findProgram({"/usr/sbin/mariadbd", "/usr/bin/mariadbd"});
    const std::string installDb = findProgram({"/usr/bin/mariadb-install-db", "/usr/bin/mysql_install_db"});
    if (server.empty() || installDb.empty() || findProgram({"/usr/bin/mariadb"}).empty())
        throw std::runtime_error("MariaDB is not installed (no mariadbd, mariadb-install-db or mariadb)");
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char pattern[] = "/tmp/velmora-my-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot create a temporary directory");
    dir_ = pattern;
    socket_ = dir_ + "/s";
    // As root, both programs switch to the mysql user themselves (--user), which must own the folder.
    std::vector<std::string> asUser;
    if (geteuid() == 0) {
        const passwd* my = getpwnam("mysql");
        if (!my) throw std::runtime_error("running as root but there is no mysql user to run the server");
        if (chown(dir_.c_str(), my->pw_uid, my->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + dir_ + " to the mysql user");
        asUser = {"--user=mysql"};
    }

    // MariaDB programs accept --no-defaults only as the first option. The "normal" method gives
    // root an ordinary login with an empty password, which client() relies on whatever system user
    // runs the tests.
    std::vector<std::string> install{installDb, "--no-defaults", "--datadir=" + dir_ + "/data",
                                     "--auth-root-authentication-method=normal", "--skip-test-db",
                                     // passed on to the server: its temporary tables not in the shared /tmp,
                                     // where programs bootstrapping at the same time collide
                                     "--tmpdir=" + dir_};
    install.insert(install.end(), asUser.begin(), asUser.end());
    if (waitFor(spawn(install, "/dev/null", dir_ + "/install.log")) != 0)
        throw std::runtime_error("mariadb-install-db failed: " + readWholeFile(dir_ + "/install.log"));

    // A port found free can be taken by someone else before the server binds it: try a few.
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = freeLoopbackPort();
        std::vector<std::string> argv{server, "--no-defaults", "--datadir=" + dir_ + "/data", "--socket=" + socket_,
                                      "--port=" + std::to_string(port_), "--bind-address=127.0.0.1",
                                      "--pid-file=" + dir_ + "/server.pid", "--log-error=" + dir_ + "/server.log",
                                      "--tmpdir=" + dir_, "--character-set-server=utf8mb4",
                                      "--collation-server=utf8mb4_general_ci", "--skip-name-resolve",
                                      "--innodb-flush-log-at-trx-commit=0", "--innodb-buffer-pool-size=64M"};
        argv.insert(argv.end(), asUser.begin(), asUser.end());
        pid_ = spawn(argv, "/dev/null", dir_ + "/server.out");
        if (pid_ < 0) throw std::runtime_error("cannot start " + server);
        // Ready once the client gets an answer on the socket; gone when the server exited.
        for (int i = 0; i < 600; ++i) {
            int status = 0;
            // waitpid returns 0 while the server runs. Once it has been reaped, its number may go
            // to another process, so pid_ is cleared to keep stop() from signalling that one.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                break;
            }
            std::string out;
            // haveDatabase_ is still false here, so the client connects without naming a database.
            // The pauses alone allow 600 × 100 ms, one minute, per attempt.
            if (access(socket_.c_str(), F_OK) == 0 && client("SELECT 1", true, &out) == 0) {
                running_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // A server that is alive but silent must end before the next attempt uses the same data
        // folder.
        if (!running_ && pid_ > 0) stop();
    }
    if (!running_) throw std::runtime_error("mariadbd did not start: " + readWholeFile(dir_ + "/server.log"));

    // Should this program die without stopping the server, the watchdog stops and removes it.
    const std::string watch = "while kill -0 " + std::to_string(getpid()) + " 2>/dev/null; do sleep 1; done; kill -9 " +
                              std::to_string(pid_) + " 2>/dev/null; sleep 1; rm -rf " + dir_;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With its own null descriptors the watchdog does not hold the test program's output pipe
    // open, which would keep a reader waiting for its end.
    for (int fd = 0; fd < 3; ++fd) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // In a session of its own, the watchdog is not hit by an interrupt typed at the test's
    // terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    const char* args[] = {"sh", "-c", watch.c_str(), nullptr};
    pid_t pid = 0;
    posix_spawnp(&pid, "sh", &actions, &attr, const_cast<char**>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);

    password_ = QString::fromStdString(randomPassword());
    const std::string pw = password_.toStdString();
    std::string out;
    // An anonymous account on localhost would be matched before the user at '%', so such rows go
    // first, and the flush makes the server reread them. With name resolution off, TCP logins
    // match '%' and socket logins match localhost, hence two accounts.
    const std::string setup = "DELETE FROM mysql.global_priv WHERE User = ''; FLUSH PRIVILEGES;"
                              "CREATE DATABASE " + kDatabase + " CHARACTER SET utf8mb4;"
                              "CREATE USER '" + kUser + "'@'%' IDENTIFIED BY '" + pw + "';"
                              "CREATE USER '" + kUser + "'@'localhost' IDENTIFIED BY '" + pw + "';"
                              "GRANT ALL ON " + kDatabase + ".* TO '" + kUser + "'@'%';"
                              "GRANT ALL ON " + kDatabase + ".* TO '" + kUser + "'@'localhost';";
    if (client(setup, false, &out) != 0) throw std::runtime_error("cannot create the test database: " + out);
    haveDatabase_ = true;
}

// Returns the client's exit code, 0 for success. Calls share one script file and two output files,
// so they must not overlap.
int MariadbServer::client(std::string_view sql, bool batch, std::string* output) const {
    const std::string file = dir_ + "/exec.sql";
    writeFile(file, sql);
    std::vector<std::string> argv{"mariadb", "--no-defaults", "--socket=" + socket_, "--user=root",
                                  "--default-character-set=utf8mb4"};
    // --raw leaves tabs, newlines and backslashes inside values unescaped.
    if (batch) argv.insert(argv.end(), {"--batch", "--skip-column-names", "--raw"});
    if (haveDatabase_) argv.push_back(kDatabase);
    const std::string out = dir_ + "/client.out";
    const std::string err = dir_ + "/client.err";
    const int rc = waitFor(spawn(argv, file, out, err));
    if (output) *output = readWholeFile(out) + readWholeFile(err);
    // A successful batch keeps standard output alone, so a warning cannot slip into a query's
    // result; otherwise the error text is kept for the exception.
    if (batch && output && rc == 0) *output = readWholeFile(out);
    return rc;
}

// The client stops at the first failing statement, and the effects of those before it may remain.
void MariadbServer::exec(std::string_view sql) const {
    std::string out;
    if (client(sql, false, &out) != 0) throw std::runtime_error("mariadb failed: " + out);
}

std::string MariadbServer::query(std::string_view sql) const {
    std::string out;
    if (client(sql, true, &out) != 0) throw std::runtime_error("mariadb failed: " + out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Asks politely for up to 300 × 50 ms, 15 seconds, then kills. A second call does nothing, since
// pid_ is 0 by then.
void MariadbServer::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // A clean shutdown takes well under a second; do not wait for ever.
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends, and it reaps the process.
            waitFor(pid_);
        }
    }
    pid_ = 0;
    running_ = false;
}

MariadbServer::~MariadbServer() {
    stop();
    if (!dir_.empty()) {
        // The server has to be gone before its files are. The error code overload keeps a failed
        // removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

QString MariadbServer::user() { return QString::fromStdString(kUser); }
QString MariadbServer::database() { return QString::fromStdString(kDatabase); }

QString MariadbServer::url() const {
    // The numeric address selects TCP; MySQL client libraries take the name localhost to mean the
    // Unix socket.
    return QStringLiteral("mysql://%1@127.0.0.1:%2/%3").arg(user()).arg(port_).arg(database());
}

}  // namespace velmora::testing
