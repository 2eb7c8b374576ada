// An input path that cannot be read as a file (a folder, a FIFO, a socket, a device) is refused
// by a look that never opens it, with a coded problem worded in both languages.
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/input_file.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora::platform {
namespace {

// The scratch folder a case makes its path in.
struct Scratch {
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

struct InputCase {
    const char* name;
    std::function<QString(Scratch&)> make;  // the path to look at
    InputKind kind;
    std::optional<ErrorCode> code;          // none: no problem
    const char* english;                    // %p is the path
    const char* chinese;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

QString regularFile(Scratch& s) {
    QFile f(s.path("店.db"));
    f.open(QIODevice::WriteOnly);
    return f.fileName();
}

QString fifo(Scratch& s) {
    const QString p = s.path("pipe.db");
    ::mkfifo(QFile::encodeName(p).constData(), 0600);
    return p;
}

// A listening Unix socket bound at the path; it stays bound until the folder goes.
QString socketFile(Scratch& s) {
    const QString p = s.path("sock.db");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(p);
    std::memcpy(address.sun_path, name.constData(), std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
    return p;
}

const InputCase kInputs[] = {
    {"RegularFile", regularFile, InputKind::Database, std::nullopt, "", ""},
    {"LinkToARegularFile",
     [](Scratch& s) {
         QFile::link(regularFile(s), s.path("link.db"));
         return s.path("link.db");
     },
     InputKind::Database, std::nullopt, "", ""},
    // The open that follows says that one, in its own words.
    {"MissingPath", [](Scratch& s) { return s.path("无此文件.db"); }, InputKind::Database, std::nullopt, "", ""},
    {"DatabaseIsAFolder", [](Scratch& s) { return s.dir.path(); }, InputKind::Database, ErrorCode::DatabaseIsFolder,
     "the database %p is a folder, not a database file", "无法读取数据库“%p”：它是一个文件夹，不是数据库文件。"},
    {"QueryFileIsAFolder", [](Scratch& s) { return s.dir.path(); }, InputKind::QueryFile, ErrorCode::QueryFileIsFolder,
     "the query file %p is a folder, not a query file", "无法读取查询文件“%p”：它是一个文件夹，不是查询文件。"},
    {"PasswordFileIsAFolder", [](Scratch& s) { return s.dir.path(); }, InputKind::PasswordFile,
     ErrorCode::PasswordFileIsFolder, "the password file %p is a folder, not a password file",
     "无法读取密码文件“%p”：它是一个文件夹，不是密码文件。"},
    {"DatabaseIsAFifo", fifo, InputKind::Database, ErrorCode::DatabaseNotRegular,
     "the database %p is not a regular file (it is a FIFO)", "无法读取数据库“%p”：它不是普通文件（是命名管道）。"},
    {"QueryFileIsAFifo", fifo, InputKind::QueryFile, ErrorCode::QueryFileNotRegular,
     "the query file %p is not a regular file (it is a FIFO)", "无法读取查询文件“%p”：它不是普通文件（是命名管道）。"},
    {"PasswordFileIsASocket", socketFile, InputKind::PasswordFile, ErrorCode::PasswordFileNotRegular,
     "the password file %p is not a regular file (it is a socket)", "无法读取密码文件“%p”：它不是普通文件（是套接字）。"},
    {"DatabaseIsACharacterDevice", [](Scratch&) { return QStringLiteral("/dev/zero"); }, InputKind::Database,
     ErrorCode::DatabaseNotRegular, "the database %p is not a regular file (it is a character device)",
     "无法读取数据库“%p”：它不是普通文件（是字符设备）。"},
};

class InputFileProblems : public ::testing::TestWithParam<InputCase> {};

// The look runs on a thread of its own, so that a look that opened a FIFO would fail the test
// instead of hanging it: the FIFO is then opened for writing, which lets the blocked open go on.
TEST_P(InputFileProblems, AreCodedAndWordedInBothLanguagesWithoutOpeningThePath) {
    const InputCase& c = GetParam();
    Scratch scratch;
    const QString path = c.make(scratch);
    auto look = std::async(std::launch::async, [&] { return inputFileProblem(path, c.kind); });
    if (look.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        ADD_FAILURE() << "the look at " << path.toStdString() << " blocked: it opened the file";
        ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
    }
    const std::optional<Error> problem = look.get();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        // No reader holds the FIFO open: a writer that will not wait finds none.
        EXPECT_EQ(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK), -1);
        EXPECT_EQ(errno, ENXIO);
    }
    if (!c.code) {
        EXPECT_FALSE(problem) << problem->what();
        return;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->code(), *c.code);
    EXPECT_EQ(QString::fromUtf8(problem->what()), QString::fromUtf8(c.english).replace("%p", path));
    EXPECT_EQ(problem->chinese(), QString::fromUtf8(c.chinese).replace("%p", path));
    EXPECT_EQ(userWords(*problem), problem->chinese());
}

INSTANTIATE_TEST_SUITE_P(Platform, InputFileProblems, ::testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// The SQLite reader refuses such a path with the same coded problem, before SQLite opens it.
TEST(InputFileProblems, TheSqliteReaderThrowsTheProblem) {
    Scratch scratch;
    const QString pipe = fifo(scratch);
    try {
        DaoRecordset(pipe, "SELECT 1");
        ADD_FAILURE() << "a FIFO was read as a database";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::DatabaseNotRegular);
        EXPECT_EQ(e.chinese(), "无法读取数据库“" + pipe + "”：它不是普通文件（是命名管道）。");
    }
}

}  // namespace
}  // namespace velmora::platform
