// PostgreSQL connection strings in messages: every password masked, whatever it holds, and a URI
// libpq would read otherwise than its writer meant refused before libpq can quote a piece of it.
#include <Velmora/platform/odbc_connection_string.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using namespace velmora::platform;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct PgMaskCase {
    const char* name;
    const char* connection;
    const char* masked;
    const char* password;  // what must never show; nullptr: there is none
};
void PrintTo(const PgMaskCase& c, std::ostream* os) { *os << c.name; }

class PostgresMask : public ::testing::TestWithParam<PgMaskCase> {};

TEST_P(PostgresMask, HidesThePassword) {
    const PgMaskCase& c = GetParam();
    const QString connection = QString::fromUtf8(c.connection);
    EXPECT_EQ(maskPostgresConnection(connection).toStdString(), c.masked);
    if (!c.password) return;
    // Any text quoting the password (libpq's, QUrl's, a driver's) loses it.
    const std::string quoted = std::string("source was \"") + c.connection + "\"; password " + c.password;
    const std::string scrubbed = scrubPasswordList(quoted, postgresPasswordsIn(connection));
    EXPECT_THAT(scrubbed, Not(HasSubstr(c.password))) << scrubbed;
}

const PgMaskCase kPgMasks[] = {
    {"Plain", "postgresql://clerk:s3cret@127.0.0.1:55432/shop", "postgresql://clerk:***@127.0.0.1:55432/shop", "s3cret"},
    {"Hash", "postgresql://clerk:pa#ss@127.0.0.1:55432/shop", "postgresql://clerk:***@127.0.0.1:55432/shop", "pa#ss"},
    {"At", "postgresql://clerk:p@ss@127.0.0.1:55432/shop", "postgresql://clerk:***@127.0.0.1:55432/shop", "p@ss"},
    {"Slash", "postgres://clerk:pa/ss@127.0.0.1/shop", "postgres://clerk:***@127.0.0.1/shop", "pa/ss"},
    {"Question", "postgresql://clerk:pa?ss@127.0.0.1/shop", "postgresql://clerk:***@127.0.0.1/shop", "pa?ss"},
    {"SemicolonBrace", "postgresql://clerk:a;b}c@127.0.0.1/shop", "postgresql://clerk:***@127.0.0.1/shop", "a;b}c"},
    {"PercentEncoded", "postgresql://clerk:p%40ss%23@127.0.0.1/shop", "postgresql://clerk:***@127.0.0.1/shop", "p@ss#"},
    {"PortOutOfRange", "postgresql://clerk:hunter2@127.0.0.1:99999/shop", "postgresql://clerk:***@127.0.0.1:99999/shop",
     "hunter2"},
    {"SocketHost", "postgresql://clerk:hunter2@%2Frun%2Fpostgresql/shop", "postgresql://clerk:***@%2Frun%2Fpostgresql/shop",
     "hunter2"},
    {"PasswordParameter", "postgresql:///shop?host=/run/postgresql&password=se%26cret&sslmode=disable",
     "postgresql:///shop?host=/run/postgresql&password=***&sslmode=disable", "se&cret"},
    {"BothPlaces", "postgresql://clerk:one@h/shop?password=two", "postgresql://clerk:***@h/shop?password=***", "two"},
    {"AtInAParameterIsNoUserInfo", "postgresql://h:5432/shop?application_name=a@b",
     "postgresql://h:5432/shop?application_name=a@b", nullptr},
    {"Keywords", "host=127.0.0.1 password=s3cret dbname=shop", "host=127.0.0.1 password=*** dbname=shop", "s3cret"},
    {"QuotedKeyword", "host=h password='a b\\'c;}' dbname=shop", "host=h password=*** dbname=shop", "a b'c;}"},
    {"OtherScheme", "mysql://clerk:pa#ss@127.0.0.1:53306/shop", "mysql://clerk:***@127.0.0.1:53306/shop", "pa#ss"},
    {"NoPassword", "postgresql://clerk@127.0.0.1/shop", "postgresql://clerk@127.0.0.1/shop", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Connections, PostgresMask, ::testing::ValuesIn(kPgMasks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PostgresUri, ACharacterThatMustBeEncodedIsNamedNotQuoted) {
    for (const char* uri : {"postgresql://clerk:zq#xk@127.0.0.1:55432/shop", "postgresql://clerk:zq/xk@h/shop",
                            "postgresql://clerk:zq@xk@h/shop", "postgresql://clerk:zq?xk@h/shop"}) {
        const QString problem = postgresConnectionProblem(QString::fromUtf8(uri));
        EXPECT_THAT(problem.toStdString(), HasSubstr("percent-encoded")) << uri;
        EXPECT_THAT(problem.toStdString(), Not(HasSubstr("zq"))) << uri;
        EXPECT_THAT(problem.toStdString(), Not(HasSubstr("xk"))) << uri;
    }
    for (const char* fine : {"postgresql:///shop?host=/run/postgresql", "postgresql://%2Frun%2Fpostgresql/shop",
                             "postgresql://clerk:p%40ss@h:5432/shop?sslmode=disable&connect_timeout=3",
                             "host=/run/postgresql dbname=shop"})
        EXPECT_EQ(postgresConnectionProblem(QString::fromUtf8(fine)).toStdString(), "") << fine;
}

TEST(PostgresUri, LibpqsOwnRefusalLosesThePassword) {
    const QString uri = QStringLiteral("postgresql://clerk:s3cret@h/shop?s3cret=1");
    const std::string problem = postgresConnectionProblem(uri).toStdString();
    EXPECT_THAT(problem, HasSubstr("invalid URI query parameter")) << problem;
    EXPECT_THAT(problem, Not(HasSubstr("s3cret"))) << problem;
}

}  // namespace
