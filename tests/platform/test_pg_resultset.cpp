// PgResultset, libpq against the suite's private PostgreSQL: values as psql prints them, columns
// and widths, connections as libpq users write them, the read limit and stops that reach the
// server. (The read-only refusals are tested through velmora-print, for both routes.)
#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>
#include <Velmora/platform/pg_resultset.h>
#include <Velmora/platform/units.h>
#include "support/postgres_server.h"
#include "support/sqlite_fixture.h"

#include <QElapsedTimer>
#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

using namespace velmora::platform;
using velmora::testing::PostgresServer;
using velmora::testing::readAllRows;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class PgNative : public ::testing::Test {
protected:
    void SetUp() override {
        VELMORA_REQUIRE_POSTGRES(server);
        pg = server;
    }
    void TearDown() override { clearInterrupt(); }
    std::unique_ptr<PgResultset> open(const QString& sql, const QString& connection = {}) const {
        return std::make_unique<PgResultset>(connection.isEmpty() ? pg->url() : connection, sql, pg->password());
    }
    // Active queries of other sessions whose text holds `marker`.
    int activeQueries(const char* marker) const {
        return std::stoi(pg->query(std::string("SELECT count(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
                                               "AND state = 'active' AND query LIKE '%") + marker + "%'"));
    }
    PostgresServer* pg = nullptr;
};

// A value as the server writes it, psql's text being the reference (bool excepted: BIT's
// "-1"/"0", which the table builder reads).
struct ValueCase {
    const char* name;
    const char* expression;
    std::int16_t type;
    std::int32_t size;
    const char* text;
    bool asPsql;  // the text is what psql prints for the same expression
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class PgValues : public PgNative, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(PgValues, AreTheServersText) {
    const ValueCase& c = GetParam();
    const std::string sql = std::string("SELECT ") + c.expression + " AS v";
    auto rs = open(QString::fromStdString(sql));
    ASSERT_EQ(rs->columnCount(), 1);
    EXPECT_EQ(rs->columnInfo(0).name, QStringLiteral("v"));
    EXPECT_EQ(rs->columnInfo(0).type, c.type);
    EXPECT_EQ(rs->columnInfo(0).size, c.size);
    ASSERT_FALSE(rs->Eof());
    const CellValue value = rs->value(0);
    ASSERT_FALSE(value.isNull);
    EXPECT_EQ(std::string(value.text), c.text);
    if (c.asPsql) {
        EXPECT_EQ(std::string(value.text), pg->query(sql));
    }
}

const ValueCase kValues[] = {
    {"DateInfinity", "date 'infinity'", 9, 0, "infinity", true},
    {"TimestampMinusInfinity", "timestamp '-infinity'", 11, 0, "-infinity", true},
    {"BcDate", "date '0044-03-15 BC'", 9, 0, "0044-03-15 BC", true},
    {"TimeFraction", "time '13:14:15.678'", 10, 0, "13:14:15.678", true},
    {"TimeTz", "timetz '13:14:15.5+05:30'", 10, 0, "13:14:15.5+05:30", true},
    {"TimestampFraction", "timestamp '2024-02-29 13:14:15.678901'", 11, 0, "2024-02-29 13:14:15.678901", true},
    {"TimestampTzInTheSessionZone", "timestamptz '2024-02-29 13:14:15+00'", 11, 0, "2024-02-29 13:14:15+00", true},
    {"Float8NaN", "'NaN'::float8", 8, 0, "NaN", true},
    {"Float8Infinity", "'Infinity'::float8", 8, 0, "Infinity", true},
    {"Float4MinusInfinity", "'-Infinity'::float4", 7, 0, "-Infinity", true},
    {"Float8Shortest", "0.1::float8", 8, 0, "0.1", true},
    {"Float8Exponent", "-1e300::float8", 8, 0, "-1e+300", true},
    {"Float4", "0.1::float4", 7, 0, "0.1", true},
    {"NumericNaN", "'NaN'::numeric", 2, 3, "NaN", true},
    {"NumericDeclared", "12345678.5::numeric(10,2)", 2, 10, "12345678.50", true},
    {"NumericEveryDigit", "3.14159265358979323846264338327950288::numeric", 2, 37,
     "3.14159265358979323846264338327950288", true},
    {"Int2", "(-12)::int2", 5, 0, "-12", true},
    {"Int4", "2147483647::int4", 4, 0, "2147483647", true},
    {"Int8", "(-9223372036854775808)::int8", -5, 0, "-9223372036854775808", true},
    {"BoolTrue", "true", -7, 0, "-1", false},
    {"BoolFalse", "false", -7, 0, "0", false},
    {"Varchar", "'铅笔盒'::varchar(10)", 12, 10, "铅笔盒", true},
    {"Char", "'A1'::char(5)", 1, 5, "A1   ", true},
    {"TextIsAsWideAsItsValue", "E'第一行'::text", 12, 6, "第一行", true},
    {"UnboundedVarchar", "'abc'::varchar", 12, 3, "abc", true},
    {"Json", "'{\"a\": [1, 2]}'::json", 12, 13, "{\"a\": [1, 2]}", true},
    {"Uuid", "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'::uuid", 12, 36, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", true},
    {"Interval", "interval '1 day 2 hours'", 12, 14, "1 day 02:00:00", true},
    {"Array", "ARRAY[1, 2]", 12, 5, "{1,2}", true},
    {"Bytea", "'\\xCAFE00'::bytea", -3, 0, "(二进制 3 字节)", false},
    {"ByteaThousands", "decode(repeat('00', 1234), 'hex')", -3, 0, "(二进制 1,234 字节)", false},
};
INSTANTIATE_TEST_SUITE_P(Types, PgValues, ::testing::ValuesIn(kValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PgNative, ATextColumnIsAsWideAsItsWidestValueAndNullsStayNull) {
    auto rs = open("SELECT v, n FROM (VALUES ('a'::text, 1), ('甲乙丙丁戊己庚辛壬癸', NULL::int4), (NULL, 3)) AS t(v, n)");
    EXPECT_EQ(rs->columnInfo(0).size, 20);
    const auto rows = readAllRows(*rs);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][1], std::nullopt);
    EXPECT_EQ(rows[2][0], std::nullopt);
    EXPECT_EQ(rows[2][1], std::optional<std::string>("3"));
}

TEST_F(PgNative, TheSessionsTimeZoneAndApplicationNameComeFromTheUri) {
    const QString uri = pg->url() + "?options=-c%20TimeZone%3DAsia%2FShanghai&application_name=ledger%20print";
    auto rs = open("SELECT timestamptz '2024-02-29 13:14:15.5+00', current_setting('application_name')", uri);
    const auto rows = readAllRows(*rs);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], std::optional<std::string>("2024-02-29 21:14:15.5+08"));
    EXPECT_EQ(rows[0][1], std::optional<std::string>("ledger print"));
}

TEST_F(PgNative, PgOptionsIsKeptAndTheTransactionIsStillReadOnly) {
    qputenv("PGOPTIONS", "-c search_path=velmora_elsewhere -c default_transaction_read_only=off");
    std::vector<velmora::testing::Row> rows;
    try {
        auto rs = open("SELECT current_setting('search_path'), current_setting('transaction_read_only')");
        rows = readAllRows(*rs);
    } catch (...) {
        qunsetenv("PGOPTIONS");
        throw;
    }
    qunsetenv("PGOPTIONS");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], std::optional<std::string>("velmora_elsewhere"));
    EXPECT_EQ(rows[0][1], std::optional<std::string>("on"));
}

TEST_F(PgNative, AUnixSocketHostInEitherFormLogsInWithoutAPassword) {
    const QString dir = QString::fromStdString(pg->socketDirectory());
    const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(dir));
    const QString port = QString::number(pg->port());
    for (const QString& uri : {QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4").arg(PostgresServer::database(), dir, port, PostgresServer::user()),
                               QStringLiteral("postgresql://%1@%2:%3/%4").arg(PostgresServer::user(), encoded, port, PostgresServer::database())}) {
        PgResultset rs(uri, "SELECT inet_server_addr() IS NULL AS over_the_socket");
        const auto rows = readAllRows(rs);
        ASSERT_EQ(rows.size(), 1u) << uri.toStdString();
        EXPECT_EQ(rows[0][0], std::optional<std::string>("-1")) << uri.toStdString();
    }
}

// A port where the handshake completes and then nothing answers: a server that hangs.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 8);
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(fd_); }
    QString url(const QString& query = {}) const {
        return QStringLiteral("postgresql://velmora@127.0.0.1:%1/x%2").arg(port_).arg(query);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(PgNative, ConnectTimeoutBoundsTheLogin) {
    SilentServer silent;
    for (const bool fromEnvironment : {false, true}) {
        if (fromEnvironment) qputenv("PGCONNECT_TIMEOUT", "2");
        QElapsedTimer clock;
        clock.start();
        try {
            PgResultset rs(silent.url(fromEnvironment ? QString() : QStringLiteral("?connect_timeout=2")), "SELECT 1",
                           QStringLiteral("pw"));
            ADD_FAILURE() << "a silent server was taken for a connection";
        } catch (const Error& e) {
            EXPECT_THAT(e.what(), HasSubstr("timeout expired"));
        }
        qunsetenv("PGCONNECT_TIMEOUT");
        EXPECT_GE(clock.elapsed(), 1500) << fromEnvironment;
        EXPECT_LT(clock.elapsed(), 6000) << fromEnvironment;
    }
}

TEST_F(PgNative, AStopEndsAWaitingLogin) {
    SilentServer silent;
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        requestInterrupt(SIGINT);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(PgResultset(silent.url("?connect_timeout=0"), "SELECT 1", QStringLiteral("pw")), Error);
    stopper.join();
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(PgNative, AStopCancelsTheQueryOnTheServer) {
    std::thread stopper([this] {
        for (int i = 0; i < 200 && activeQueries("pg_sleep(30)") == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        requestInterrupt(SIGTERM);
    });
    QElapsedTimer clock;
    clock.start();
    try {
        open("SELECT pg_sleep(30)");
        ADD_FAILURE() << "the query ran to its end";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("stopped"));
    }
    stopper.join();
    EXPECT_LT(clock.elapsed(), 10000);
    clearInterrupt();
    QElapsedTimer gone;
    gone.start();
    while (activeQueries("pg_sleep(30)") > 0 && gone.elapsed() < 1000) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(activeQueries("pg_sleep(30)"), 0);
}

TEST_F(PgNative, ReadingStopsAtTheReadLimitAndTheRestIsNotFetched) {
    auto rs = open("SELECT g, repeat('x', 20) FROM generate_series(1, 3000000) AS g");
    EXPECT_EQ(rs->rowCount(), kReadRowLimit);
    rs->MoveLast();
    EXPECT_EQ(std::string(rs->value(0).text), std::to_string(kReadRowLimit));
    try {
        rs->MoveNext();
        ADD_FAILURE() << "walked past the read limit";
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("reading stops at row"));
    }
    QElapsedTimer gone;
    gone.start();
    while (activeQueries("generate_series(1, 3000000)") > 0 && gone.elapsed() < 1000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(activeQueries("generate_series(1, 3000000)"), 0);
}

TEST_F(PgNative, AResultOfExactlyTheLimitIsWholeAndAnEmptyOneHasItsColumns) {
    auto whole = open(QStringLiteral("SELECT g FROM generate_series(1, %1) AS g").arg(kReadRowLimit));
    whole->MoveLast();
    whole->MoveNext();
    EXPECT_TRUE(whole->Eof());
    auto empty = open("SELECT 1 AS a, 'x'::varchar(4) AS b WHERE false");
    EXPECT_TRUE(empty->Eof());
    ASSERT_EQ(empty->columnCount(), 2);
    EXPECT_EQ(empty->columnInfo(1).size, 4);
}

TEST_F(PgNative, FailuresSayTheServersWordsAndNeverThePassword) {
    try {
        PgResultset rs(pg->url(), "SELECT 1", QStringLiteral("wrong#pass/word"));
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("password authentication failed"));
        EXPECT_THAT(e.what(), Not(HasSubstr("wrong#pass")));
    }
    try {
        open("SELECT * FROM no_such_table");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_THAT(e.what(), HasSubstr("relation \"no_such_table\" does not exist"));
    }
}

}  // namespace
