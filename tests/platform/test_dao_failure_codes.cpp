// The SQLite reader's failures carry codes: SQLite's words stay as they came inside the code's
// sentence, English for the command line, Chinese for the windows, and a stop has its own code.
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>
#include "support/sqlite_fixture.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>

namespace velmora::platform {
namespace {

using velmora::testing::SqliteFixture;

// A database with one row, and whatever a case does to it before the read.
class Scene {
public:
    Scene() : db_("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1);") {}
    ~Scene() {
        if (writer_) {
            sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(writer_);
        }
    }
    const QString& path() const { return db_.path(); }
    // Another connection holds the write lock until the scene ends.
    void lock() {
        sqlite3_open(QFile::encodeName(path()).constData(), &writer_);
        sqlite3_exec(writer_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    // The file's bytes replaced by text.
    void overwriteWithText() const {
        QFile f(path());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray("plain text, not a database\n").repeated(200));
    }

private:
    SqliteFixture db_;
    sqlite3* writer_ = nullptr;
};

struct FailureCase {
    const char* name;
    std::function<void(Scene&)> prepare;
    const char* sql;
    ErrorCode code;
    const char* english;  // %p is the database's path
    const char* chinese;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase kFailures[] = {
    // velmora-print has printed these English words since before they had codes.
    {"NotADatabase", [](Scene& s) { s.overwriteWithText(); }, "SELECT 1", ErrorCode::DatabaseUnreadable,
     "file is not a database (%p)", "读取数据库失败：file is not a database（%p）"},
    {"LockedDatabase", [](Scene& s) { s.lock(); }, "SELECT a FROM t", ErrorCode::DatabaseUnreadable,
     "database is locked (%p)", "读取数据库失败：database is locked（%p）"},
    {"NoSuchTable", [](Scene&) {}, "SELECT * FROM 没有的表", ErrorCode::SqliteFailed,
     "reading the database failed: no such table: 没有的表",
     "读取数据库失败：no such table: 没有的表"},
};

class DaoFailureCodes : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DaoFailureCodes, CarrySqlitesWordsInTheCodesSentence) {
    const FailureCase& c = GetParam();
    Scene scene;
    c.prepare(scene);
    DaoRecordset::OpenOptions options;
    options.busyTimeoutMs = 50;
    try {
        DaoRecordset(scene.path(), QString::fromUtf8(c.sql), options);
        ADD_FAILURE() << "the read did not fail";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), c.code) << e.what();
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.english).replace("%p", scene.path()));
        EXPECT_EQ(userWords(e), QString::fromUtf8(c.chinese).replace("%p", scene.path()));
    }
}

INSTANTIATE_TEST_SUITE_P(Platform, DaoFailureCodes, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop request interrupts a statement that SQLite is running (the count of a query without
// end): the failure is the stop, not SQLite's "interrupted".
TEST(DaoFailureCodes, AStopThatInterruptsTheReadHasItsOwnCode) {
    SqliteFixture db("CREATE TABLE t(a INTEGER);");
    clearInterrupt();
    DaoRecordset rs(db.path(), "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) SELECT i FROM c");
    requestInterrupt(SIGINT);
    try {
        rs.MoveLast();
        ADD_FAILURE() << "the count was not interrupted";
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), ErrorCode::DatabaseReadStopped) << e.what();
        EXPECT_STREQ(e.what(), "reading the database was stopped");
        EXPECT_EQ(e.chinese(), QStringLiteral("读取数据库已停止。"));
    }
    clearInterrupt();
}

}  // namespace
}  // namespace velmora::platform
