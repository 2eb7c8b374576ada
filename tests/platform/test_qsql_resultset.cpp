// QSqlResultset over two Qt SQL drivers: QSQLITE on a real SQLite file and QPSQL against the
// private PostgreSQL server. Types, sizes, text forms and nulls, the walk the table builder makes,
// the table it builds, and the failures a host can cause.
#include <Velmora/core/table_builder.h>
#include <Velmora/core/table_text.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/qsql_resultset.h>
#include <Velmora/platform/units.h>
#include "support/mariadb_server.h"
#include "support/postgres_server.h"
#include "support/sqlite_fixture.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using platform::QSqlResultset;
using ::testing::HasSubstr;

// One Qt SQL connection for a test, removed with it.
class Connection {
public:
    // The random UUID keeps names apart in Qt's process-wide connection list, so two of these
    // objects never share a connection. setUp must run before open(), which is when the driver
    // reads the settings. A failed open does not throw: it is kept in opened_ and error_ for the
    // test to assert on. setUp is not stored, so what it captures by reference has to live only
    // until the constructor returns.
    Connection(const QString& driver, const std::function<void(QSqlDatabase&)>& setUp)
        : name_(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name_);
        setUp(db);
        opened_ = db.open();
        error_ = db.lastError().text();
    }
    // Qt expects no query or handle to be using a connection when it is removed. Queries must
    // therefore be locals of the test body, which go before the fixture's connection.
    ~Connection() { QSqlDatabase::removeDatabase(name_); }
    // The false stops Qt from opening the connection again on lookup, so a failed open stays
    // visible.
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    bool opened() const { return opened_; }
    const QString& error() const { return error_; }

private:
    QString name_;
    bool opened_ = false;
    QString error_;
};

// One column as the adapter reports it, and its value in the first row.
struct ColumnCase {
    const char* column;
    const char* declared;  // the column's SQL type
    const char* literal;   // its value in the first row
    int code;              // ODBC SQL type code
    // Character width for text, 0 for integers, floats, dates, booleans and binaries. A width
    // taken from values counts two cells for a Chinese character: 铅笔盒 gives 6, and 第一行, a line
    // break and 第二行 give 6 + 1 + 6 = 13.
    int size;
    // Expected text form, which can differ from the literal: true reads "-1", a binary reads as
    // its byte count, and 12345678.5 in a two-decimal column reads "12345678.50".
    const char* text;
};

// Needs a result set standing on the first of exactly two rows, the values and then all nulls, as
// createAndFill writes them. The caller's query must therefore sort the null row last. A failed
// ASSERT here leaves only this helper, not the calling test.
void expectColumns(QSqlResultset& rs, const std::vector<ColumnCase>& cases) {
    // Checked before the loop because the column index is also used to index cases.
    ASSERT_EQ(rs.columnCount(), int(cases.size()));
    ASSERT_FALSE(rs.Eof());
    for (int i = 0; i < rs.columnCount(); ++i) {
        const ColumnCase& c = cases[std::size_t(i)];
        SCOPED_TRACE(c.declared);
        const platform::Column column = rs.rdoColumns().Item(i);
        EXPECT_EQ(column.Name().toStdString(), c.column);
        EXPECT_EQ(column.Type(), c.code);
        EXPECT_EQ(column.Size(), c.size);
        const platform::CellValue v = column.Value();
        EXPECT_FALSE(v.isNull);
        EXPECT_EQ(std::string(v.text), c.text);
    }
    rs.MoveNext();
    ASSERT_FALSE(rs.Eof());
    // Each column must be null in the second row, so every declared type is tried both with a
    // value and without one.
    for (int i = 0; i < rs.columnCount(); ++i) EXPECT_TRUE(rs.value(i).isNull) << cases[std::size_t(i)].declared;
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

// Builds three statements from one list of cases, so the table and the expectations cannot drift
// apart. For a single column 数量 INTEGER with literal -42 the result is CREATE TABLE t("数量"
// INTEGER); INSERT INTO t VALUES(-42); INSERT INTO t VALUES(NULL);. Literals go in unquoted, so a
// text case must carry its own SQL quotes. Column names are in double quotes, which the server has
// to accept as identifiers.
std::string createAndFill(const std::string& table, const std::vector<ColumnCase>& cases) {
    std::string create = "CREATE TABLE " + table + "(", values, nulls;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        create += std::string(i ? ", " : "") + "\"" + cases[i].column + "\" " + cases[i].declared;
        values += std::string(i ? ", " : "") + cases[i].literal;
        nulls += std::string(i ? ", " : "") + "NULL";
    }
    return create + "); INSERT INTO " + table + " VALUES(" + values + "); INSERT INTO " + table + " VALUES(" + nulls +
           ");";
}

// ---- QSQLITE

const std::vector<ColumnCase> kSqliteColumns = {
    {"数量", "INTEGER", "-42", 4, 0, "-42"},
    {"单价", "REAL", "0.1", 8, 0, "0.1"},
    {"名称", "VARCHAR(8)", "'铅笔盒'", 12, 6, "铅笔盒"},     // no declared length: the widest value
    {"备注", "TEXT", "'第一行\n第二行'", 12, 13, "第一行\n第二行"},
    {"在售", "BOOLEAN", "1", -7, 0, "-1"},
    {"图片", "BLOB", "x'CAFE00'", -3, 0, "(二进制 3 字节)"},
};

class QSqliteResultset : public ::testing::Test {
protected:
    // Must stay declared before connection: the lambda below reads file.path() while the fixture
    // is being constructed, and members are destroyed in reverse order, so the connection is
    // removed before the file object goes.
    SqliteFixture file{createAndFill("商品", kSqliteColumns)};
    Connection connection{QStringLiteral("QSQLITE"), [this](QSqlDatabase& db) { db.setDatabaseName(file.path()); }};
};

TEST_F(QSqliteResultset, TypesSizesAndValues) {
    ASSERT_TRUE(connection.opened()) << connection.error().toStdString();
    QSqlQuery query(connection.db());
    // The query is already executed when it is handed over. rowid follows the order of insertion
    // here, which puts the row of values before the row of nulls.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT * FROM 商品 ORDER BY rowid")));
    QSqlResultset rs(std::move(query));
    expectColumns(rs, kSqliteColumns);
}

// The file Qt's SQLite driver has open is the result set's source, so no output replaces it.
TEST_F(QSqliteResultset, NamesTheDatabaseFileItReads) {
    QSqlQuery query(connection.db());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT * FROM 商品")));
    QSqlResultset rs(std::move(query));
    ASSERT_EQ(rs.sourceFiles().size(), 1);
    // Canonical paths are compared because the same file can be spelled in different ways, for
    // example through a symbolic link.
    EXPECT_EQ(QFileInfo(rs.sourceFiles().front()).canonicalFilePath(), QFileInfo(file.path()).canonicalFilePath());
}

TEST_F(QSqliteResultset, APreparedQueryRunsWithItsBoundValues) {
    QSqlQuery query(connection.db());
    // Only prepared and bound, never executed here: the result set has to run it. The null row
    // does not match, since NULL = -42 is not true in SQL, which leaves one row.
    ASSERT_TRUE(query.prepare(QStringLiteral("SELECT 名称 FROM 商品 WHERE 数量 = ?")));
    query.addBindValue(-42);
    QSqlResultset rs(std::move(query));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(std::string(rs.value(0).text), "铅笔盒");
}

// The walk the builders make: count at the end, then every row from the first, twice.
TEST_F(QSqliteResultset, CountThenWalkSeesEveryRowEachTime) {
    // The recursion adds 1 while i < 500, so it ends with 499 + 1 = 500 and the table holds 1 to
    // 500. This must come before the result set is made, because the rows are read at that moment.
    file.exec("DELETE FROM 商品; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
              "INSERT INTO 商品(数量) SELECT i FROM n;");
    QSqlResultset rs(connection.db(), QStringLiteral("SELECT 数量 FROM 商品 ORDER BY 数量"));
    rs.MoveLast();
    ASSERT_EQ(rs.rowCount(), 500);
    EXPECT_EQ(std::string(rs.value(0).text), "500");
    // The second pass starts from the end reached by the first, so it also shows that MoveFirst
    // rewinds from there. Since the values are 1 to 500 in order, comparing each with n catches a
    // skipped, repeated or misplaced row.
    for (int pass = 0; pass < 2; ++pass) {
        rs.MoveFirst();
        int n = 0;
        while (!rs.Eof()) {
            ++n;
            ASSERT_EQ(std::string(rs.value(0).text), std::to_string(n));
            rs.MoveNext();
        }
        EXPECT_EQ(n, 500);
    }
    // The last pass left the walk at its end. Moving on or reading a value there is an error, not
    // a silent null.
    EXPECT_THROW(rs.MoveNext(), platform::Error);
    EXPECT_THROW(rs.value(0), platform::Error);
}

// A query without end is read only up to the first row past what a table holds, as the SQLite
// and ODBC result sets read it, and the table builder refuses it as "at least" that many rows.
TEST_F(QSqliteResultset, ReadingStopsAtTheFirstRowPastTheTableLimit) {
    // The recursion has no stop condition, so this constructor returns only because reading stops
    // at the limit.
    QSqlResultset rs(connection.db(), QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                                                     "SELECT x FROM c"));
    EXPECT_EQ(rs.rowCount(), platform::kReadRowLimit);
    core::TableText table;
    try {
        // Sizing must fail here. The true number of rows is unknown, since reading stopped at
        // 32,761 + 1 = 32,762, so the message can only give a lower bound.
        core::loadTableText(table, rs);
        ADD_FAILURE() << "a table of more rows than it holds was sized";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "the result set has at least 32,762 rows; a table holds at most 32,761");
    }
}

// The rows are read when the result set is made: what the host does to its query or its data
// afterwards does not change what prints.
TEST_F(QSqliteResultset, KeepsTheRowsItRead) {
    QSqlResultset rs(connection.db(), QStringLiteral("SELECT 名称 FROM 商品 ORDER BY rowid"));
    // Changes both rows through the same connection while rs is alive. A result set that fetched
    // lazily could show the new text.
    QSqlQuery(connection.db()).exec(QStringLiteral("UPDATE 商品 SET 名称 = '改了'"));
    EXPECT_EQ(std::string(rs.value(0).text), "铅笔盒");
}

// The table the RDO builder makes from it, written out.
TEST_F(QSqliteResultset, BuildsTheTable) {
    QSqlResultset rs(connection.db(), QStringLiteral("SELECT 名称, 数量 FROM 商品 ORDER BY rowid"));
    core::TableText table;
    core::loadTableText(table, rs);
    core::rdoDy(table, rs, QStringLiteral("商品"), false, QDate(2024, 3, 1));
    // Takes the lines from index 3 up to and including intLine, hence the + 1 for the exclusive
    // end. The six lines expected below mean that intLine is 8.
    const std::vector<std::string> body(table.strLines.begin() + 3, table.strLines.begin() + table.intLine + 1);
    // 名称 takes its widest value (6 cells), 数量 the INTEGER width (10).
    EXPECT_EQ(body, (std::vector<std::string>{
                        "┏━━━┯━━━━━┓",
                        "┃ 名称 │   数量   ┃",
                        "┠───┼─────┨",
                        "┃铅笔盒│       -42┃",
                        "┃      │          ┃",
                        "┗━━━┷━━━━━┛",
                    }));
}

struct BadQueryCase {
    const char* name;
    // Returns an object the caller owns. Each case is expected to throw from the constructor,
    // before there is anything to delete.
    std::function<QSqlResultset*(const QSqlDatabase&)> make;
    const char* message;
    // GoogleTest finds this by argument lookup and prints the case's name in place of its raw
    // bytes.
    friend void PrintTo(const BadQueryCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in ::testing::Test a
// second time beside the one from the fixture.
class QSqliteBadQuery : public QSqliteResultset, public ::testing::WithParamInterface<BadQueryCase> {};

TEST_P(QSqliteBadQuery, IsRefusedWithTheReason) {
    const auto& c = GetParam();
    try {
        // The delete matters only if construction wrongly succeeds, and then FAIL reports it.
        delete c.make(connection.db());
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Platform, QSqliteBadQuery,
    ::testing::Values(
        BadQueryCase{"SyntaxError",
                     [](const QSqlDatabase& db) { return new QSqlResultset(db, QStringLiteral("SELEC 1")); },
                     "syntax error"},
        BadQueryCase{"FailedQueryHandedOver",
                     [](const QSqlDatabase& db) {
                         QSqlQuery q(db);
                         // The failure is left in the query on purpose: the constructor has to
                         // notice it and pass on the driver's reason.
                         q.exec(QStringLiteral("SELECT * FROM 无此表"));
                         return new QSqlResultset(std::move(q));
                     },
                     "no such table"},
        BadQueryCase{"StatementWithoutRows",
                     [](const QSqlDatabase& db) {
                         // Valid SQL that runs without error but yields no result columns, so the
                         // refusal cannot come from a driver error. It assigns the column to
                         // itself, which leaves the values as they were.
                         return new QSqlResultset(db, QStringLiteral("UPDATE 商品 SET 数量 = 数量"));
                     },
                     "returns no rows"},
        BadQueryCase{"QueryWithoutSql",
                     [](const QSqlDatabase& db) { return new QSqlResultset(QSqlQuery(db)); }, "no SQL"},
        BadQueryCase{"NoSuchConnection",
                     [](const QSqlDatabase&) {
                         // Looking up an unregistered name gives an invalid QSqlDatabase, a
                         // different failure from a valid connection that is closed.
                         return new QSqlResultset(QSqlDatabase::database(QStringLiteral("无此连接"), false),
                                                  QStringLiteral("SELECT 1"));
                     },
                     "not valid"},
        BadQueryCase{"ClosedConnection",
                     [](const QSqlDatabase& db) {
                         // A clone copies the driver and settings but not the open state, so this
                         // connection is valid and still closed.
                         QSqlDatabase closed = QSqlDatabase::cloneDatabase(db, QStringLiteral("closed-copy"));
                         return new QSqlResultset(closed, QStringLiteral("SELECT 1"));
                     },
                     "not open"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- QPSQL

const std::vector<ColumnCase> kPgColumns = {
    {"小整数", "int2", "-12", 4, 0, "-12"},  // QPSQL hands int2 over as int
    {"整数", "int4", "2147483647", 4, 0, "2147483647"},
    {"长整数", "int8", "-9223372036854775808", -5, 0, "-9223372036854775808"},
    {"金额", "numeric(10,2)", "12345678.5", 2, 10, "12345678.50"},
    {"实数", "float8", "0.1", 8, 0, "0.1"},
    {"名称", "varchar(10)", "'铅笔盒'", 12, 10, "铅笔盒"},
    {"备注", "text", "E'第一行\\n第二行'", 12, 13, "第一行\n第二行"},
    {"日期", "date", "'2024-02-29'", 9, 0, "2024-02-29"},
    {"时刻", "timestamp", "'2024-02-29 23:59:58'", 11, 0, "2024-02-29 23:59:58"},
    {"在售", "bool", "true", -7, 0, "-1"},
    {"图片", "bytea", "'\\xCAFE00'", -3, 0, "(二进制 3 字节)"},
};

// The server's database, user and password, from its ODBC connection string.
QString odbcKey(const QString& connection, const QString& key) {
    for (const QString& part : connection.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // The test eq > 0 skips parts without a key. Only the first equals sign divides, so
        // "Pwd=a=b" gives "a=b", and "UID=x" is found under "Uid".
        if (eq > 0 && part.left(eq).compare(key, Qt::CaseInsensitive) == 0) return part.mid(eq + 1);
    }
    return {};
}

class QPsqlResultset : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_POSTGRES(server);
        // The table lives on the server and outlasts a test, so it is dropped and filled afresh
        // each time.
        server->exec("DROP TABLE IF EXISTS qt商品; " + createAndFill("qt商品", kPgColumns));
        const QString odbc = server->connectionString();
        connection = std::make_unique<Connection>(QStringLiteral("QPSQL"), [&](QSqlDatabase& db) {
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(server->port());
            db.setDatabaseName(odbcKey(odbc, QStringLiteral("Database")));
            db.setUserName(odbcKey(odbc, QStringLiteral("Uid")));
            db.setPassword(odbcKey(odbc, QStringLiteral("Pwd")));
        });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // connection without checking it again.
        ASSERT_TRUE(connection->opened()) << connection->error().toStdString();
    }
    std::unique_ptr<Connection> connection;
};

TEST_F(QPsqlResultset, TypesSizesAndValues) {
    // The null row must come second for expectColumns, and the order of an unsorted SELECT is not
    // guaranteed.
    QSqlResultset rs(connection->db(), QStringLiteral("SELECT * FROM qt商品 ORDER BY \"整数\" NULLS LAST"));
    expectColumns(rs, kPgColumns);
}

TEST_F(QPsqlResultset, ServerErrorIsTheReason) {
    try {
        QSqlResultset rs(connection->db(), QStringLiteral("SELECT * FROM 无此表"));
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("无此表"));
    }
}

// ---- QMYSQL

// Widths in characters, not the utf8mb4 bytes QMYSQL reports (VARCHAR(20) declares 80); text,
// JSON and *_bin columns as text with a width from their values.
const std::vector<ColumnCase> kMyColumns = {
    {"整数", "INT", "2147483647", 4, 0, "2147483647"},
    {"金额", "DECIMAL(10,2)", "12345678.5", 2, 12, "12345678.50"},
    {"名称", "VARCHAR(20)", "'铅笔盒'", 12, 20, "铅笔盒"},
    {"编号", "CHAR(40)", "'A1'", 12, 40, "A1"},
    {"区分大小写", "VARCHAR(8) COLLATE utf8mb4_bin", "'Ab'", 12, 8, "Ab"},
    {"备注", "TEXT", "'第一行\\n第二行'", 12, 13, "第一行\n第二行"},
    {"规格", "JSON", "'{\"色\": \"红\"}'", 12, 12, "{\"色\": \"红\"}"},
    {"日期", "DATE", "'2024-02-29'", 9, 0, "2024-02-29"},
};

class QMysqlResultset : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_MARIADB(server);
        // Without ANSI_QUOTES the server would take the double-quoted column names from
        // createAndFill as strings and reject the CREATE TABLE. The mode holds for one session, so
        // it is set in the same batch that creates the table. Backslash escapes still work in it,
        // which turns the \n in the 备注 literal into a line break.
        server->exec("SET SESSION sql_mode = 'ANSI_QUOTES'; DROP TABLE IF EXISTS qt商品; " + createAndFill("qt商品", kMyColumns));
        connection = std::make_unique<Connection>(QStringLiteral("QMYSQL"), [&](QSqlDatabase& db) {
            // A numeric address forces TCP. MySQL clients on Unix take "localhost" to mean the
            // local socket and ignore the port.
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(server->port());
            db.setDatabaseName(MariadbServer::database());
            db.setUserName(MariadbServer::user());
            db.setPassword(server->password());
        });
        ASSERT_TRUE(connection->opened()) << connection->error().toStdString();
    }
    std::unique_ptr<Connection> connection;
};

TEST_F(QMysqlResultset, TypesSizesInCharactersAndValues) {
    // MySQL sorts nulls first and has no NULLS LAST. The expression is 0 for the row of values and
    // 1 for the null row, which gives the order expectColumns needs.
    QSqlResultset rs(connection->db(), QStringLiteral("SELECT * FROM qt商品 ORDER BY 整数 IS NULL"));
    expectColumns(rs, kMyColumns);
}

TEST_F(QMysqlResultset, APreparedQueryGivesTheSameColumns) {
    QSqlQuery query(connection->db());
    // The OR keeps the null row, which an equality alone would drop, so the same two-row check
    // applies. The query is handed over unexecuted, and types and widths must match those of the
    // plain query above.
    query.prepare(QStringLiteral("SELECT * FROM qt商品 WHERE 整数 = ? OR 整数 IS NULL ORDER BY 整数 IS NULL"));
    query.addBindValue(2147483647);
    QSqlResultset rs(std::move(query));
    expectColumns(rs, kMyColumns);
}

}  // namespace
}  // namespace velmora::testing
