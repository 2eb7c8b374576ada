#include <Velmora/platform/dao_recordset.h>

#include <Velmora/platform/error.h>
#include "support/sqlite_fixture.h"

#include <QElapsedTimer>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace velmora::platform;
using velmora::testing::SqliteFixture;
using ::testing::HasSubstr;

namespace {

// The message of the platform::Error that `open` throws (fails the test when none is thrown).
template <typename F>
std::string errorOf(F&& open) {
    // Only Error is caught. Another exception type passes through and fails the test, so a wrong
    // type cannot go unnoticed.
    try {
        open();
    } catch (const Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no platform::Error thrown";
    return {};
}

TEST(DaoErrors, MissingFileIsReportedAndNotCreated) {
    SqliteFixture dir;
    const QString missing = dir.directory() + "/无此文件.db";
    EXPECT_THAT(errorOf([&] { DaoRecordset(missing, "SELECT 1"); }), HasSubstr("unable to open database file"));
    // SQLite creates a missing file when it is opened with the default flags, so the message alone
    // would not prove that nothing was left behind.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(DaoErrors, FileThatIsNotADatabase) {
    SqliteFixture dir;
    const QString path = dir.directory() + "/notes.db";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 43 bytes repeated 200 times make 8600, well past SQLite's 100-byte header. An empty file
    // would not do, as SQLite takes it for an empty database.
    f.write(QByteArray("This is a plain text file, not a database.\n").repeated(200));
    f.close();
    EXPECT_THAT(errorOf([&] { DaoRecordset(path, "SELECT * FROM sqlite_master"); }),
                HasSubstr("file is not a database"));
}

TEST(DaoErrors, SqlErrorsCarrySqlitesMessage) {
    SqliteFixture db("CREATE TABLE t(a INTEGER);");
    EXPECT_THAT(errorOf([&] { DaoRecordset(db.path(), "SELECT * FROM 没有的表"); }), HasSubstr("no such table: 没有的表"));
    EXPECT_THAT(errorOf([&] { DaoRecordset(db.path(), "SELEC a FROM t"); }), HasSubstr("syntax error"));
    EXPECT_THAT(errorOf([&] { DaoRecordset(db.path(), "SELECT nope FROM t"); }), HasSubstr("no such column: nope"));
}

TEST(DaoErrors, OnlyOneReadingStatementIsAccepted) {
    SqliteFixture db("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1);");
    EXPECT_THAT(errorOf([&] { DaoRecordset(db.path(), "SELECT a FROM t; DELETE FROM t"); }),
                HasSubstr("only one SQL statement"));
    EXPECT_THAT(errorOf([&] { DaoRecordset(db.path(), "DELETE FROM t"); }), HasSubstr("not a query"));
    EXPECT_THAT(errorOf([&] { DaoRecordset(db.path(), "   "); }), HasSubstr("no SQL statement"));
    // A trailing semicolon or comment is still one statement.
    DaoRecordset ok(db.path(), "SELECT a FROM t; -- the only row\n");
    // The value shows that the statement ran, not just that it was accepted.
    EXPECT_EQ(ok.value(0).text, "1");
    // The count is still 1, so neither refused DELETE above was carried out.
    DaoRecordset again(db.path(), "SELECT count(*) FROM t");
    EXPECT_EQ(again.value(0).text, "1");
}

TEST(DaoErrors, LockedDatabase) {
    SqliteFixture db("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1);");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &writer), SQLITE_OK);
    // An exclusive transaction in rollback-journal mode keeps other connections from reading at
    // all. It has to stay open until the recordset has failed.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THAT(errorOf([&] { DaoRecordset(db.path(), "SELECT a FROM t"); }), HasSubstr("database is locked"));
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

// The open runs several statements that each meet the lock; they share one deadline, so a
// timeout of 1 s refuses after 1 s, not after 1 s for each of them.
TEST(DaoErrors, LockWaitIsOneDeadlineForTheWholeOpen) {
    SqliteFixture db("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1);");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().toUtf8().constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    DaoRecordset::OpenOptions options;
    options.busyTimeoutMs = 1000;
    QElapsedTimer clock;
    clock.start();
    EXPECT_THAT(errorOf([&] { DaoRecordset(db.path(), "SELECT a FROM t", options); }), HasSubstr("database is locked"));
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 950) << "the open did not wait for the lock";
    EXPECT_LT(waited, 2000) << "the open waited " << waited << " ms for a timeout of 1000 ms";
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

// A writer killed in the middle of a transaction leaves a hot journal. Reading would roll it back,
// which writes the file: the read is refused with the reason, and database and journal stay.
TEST(DaoErrors, HotJournalIsNamedAndLeftAlone) {
    // 3000 rows of 200 characters are about 600 KB, far more than a one-page cache can hold, so
    // the update below must write pages early.
    SqliteFixture db("CREATE TABLE t(x TEXT); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                     "WHERE i < 3000) INSERT INTO t SELECT printf('%.200c', 'a') FROM c;");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A one-page cache spills the changed pages into the file before the commit that never comes.
        sqlite3* w = nullptr;
        sqlite3_open(QFile::encodeName(db.path()).constData(), &w);
        sqlite3_exec(w, "PRAGMA cache_size = 1; BEGIN; UPDATE t SET x = upper(x);", nullptr, nullptr, nullptr);
        // _exit skips destructors and exit handlers: the transaction is neither committed nor
        // rolled back, and the child does not delete the fixture's files that the parent still
        // needs.
        _exit(0);
    }
    int status = 0;
    // The child's file locks end with it. Only then does the journal count as hot, since SQLite
    // takes a journal with a live writer for a transaction in progress.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const QString journal = db.path() + "-journal";
    ASSERT_TRUE(QFile::exists(journal)) << "the killed writer left no journal";
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Both files are copied before the read, as a rollback would change the database and remove
    // the journal.
    const QByteArray file = bytes(db.path()), hot = bytes(journal);

    EXPECT_THAT(errorOf([&] { DaoRecordset(db.path(), "SELECT count(*) FROM t"); }),
                HasSubstr("unfinished write left by a program that stopped (hot journal"));
    EXPECT_EQ(bytes(db.path()), file) << "the database was written";
    EXPECT_EQ(bytes(journal), hot) << "the journal was touched";
}

TEST(DaoErrors, MovesAndColumnsOutsideTheSet) {
    SqliteFixture db("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1);");
    DaoRecordset rs(db.path(), "SELECT a FROM t");
    EXPECT_THROW(rs.value(1), Error);
    EXPECT_THROW(rs.value(-1), Error);
    EXPECT_THROW(rs.Fields().Item(1), Error);
    // Stepping off the last row is allowed and sets Eof; reading or moving again from there
    // throws.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_THAT(errorOf([&] { rs.value(0); }), HasSubstr("no current row"));
    EXPECT_THAT(errorOf([&] { rs.MoveNext(); }), HasSubstr("no current row"));
}

TEST(DaoErrors, DatabaseIsOpenedReadOnly) {
    SqliteFixture db("CREATE TABLE t(a INTEGER); INSERT INTO t VALUES(1);");
    // A statement that reads but would also write (a temp table is allowed; the main file is not).
    EXPECT_THROW(DaoRecordset(db.path(), "INSERT INTO t VALUES(2) RETURNING a"), Error);
    DaoRecordset rs(db.path(), "SELECT count(*) FROM t");
    EXPECT_EQ(rs.value(0).text, "1");
}

}  // namespace
