// mysql:// and mariadb:// URLs as mysql users write them: the parts, the protocol a port or a
// socket means, the refusals, and a password that never shows however it is written.
#include <Velmora/platform/mysql_url.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace velmora::platform;
using ::testing::HasSubstr;
using ::testing::Not;
using Protocol = MysqlConnection::Protocol;

namespace {

struct UrlCase {
    const char* name;
    const char* url;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* socket;
    const char* database;
    Protocol protocol;
    const char* shown;
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

const UrlCase kUrls[] = {
    {"PortMeansTcp", "mysql://clerk@localhost:53306/shop", "clerk", "", "localhost", 53306, "", "shop", Protocol::Tcp,
     "mysql://clerk@localhost:53306/shop"},
    {"LocalhostAloneIsTheDefaultSocket", "mysql://clerk@localhost/shop", "clerk", "", "localhost", 0, "", "shop",
     Protocol::Default, "mysql://clerk@localhost/shop"},
    {"OtherHostIsTcp", "mariadb://clerk@db.example/shop", "clerk", "", "db.example", 0, "", "shop", Protocol::Tcp,
     "mariadb://clerk@db.example/shop"},
    {"Ipv6", "mysql://clerk@[::1]:3307/shop", "clerk", "", "::1", 3307, "", "shop", Protocol::Tcp,
     "mysql://clerk@[::1]:3307/shop"},
    {"SocketParameter", "mysql://clerk@localhost/shop?socket=/run/mysqld/mysqld.sock", "clerk", "", "localhost", 0,
     "/run/mysqld/mysqld.sock", "shop", Protocol::Socket, "mysql://clerk@localhost/shop?socket=/run/mysqld/mysqld.sock"},
    {"SocketAsHost", "mysql://clerk@%2Frun%2Fmysqld%2Fmysqld.sock/shop", "clerk", "", "", 0, "/run/mysqld/mysqld.sock",
     "shop", Protocol::Socket, "mysql://clerk@%2Frun%2Fmysqld%2Fmysqld.sock/shop"},
    {"NoDatabase", "mysql://clerk@127.0.0.1", "clerk", "", "127.0.0.1", 0, "", "", Protocol::Tcp,
     "mysql://clerk@127.0.0.1"},
    {"PercentEncodedPassword", "mysql://clerk:p%40ss%2Fw%23rd@127.0.0.1:3306/shop", "clerk", "p@ss/w#rd", "127.0.0.1",
     3306, "", "shop", Protocol::Tcp, "mysql://clerk:***@127.0.0.1:3306/shop"},
    {"RawHash", "mysql://clerk:pa#ss@127.0.0.1:3306/shop", "clerk", "pa#ss", "127.0.0.1", 3306, "", "shop",
     Protocol::Tcp, "mysql://clerk:***@127.0.0.1:3306/shop"},
    {"RawAt", "mysql://clerk:p@ss@127.0.0.1/shop", "clerk", "p@ss", "127.0.0.1", 0, "", "shop", Protocol::Tcp,
     "mysql://clerk:***@127.0.0.1/shop"},
    {"RawSlashQuestion", "mysql://clerk:a/b?c@127.0.0.1:3306/shop", "clerk", "a/b?c", "127.0.0.1", 3306, "", "shop",
     Protocol::Tcp, "mysql://clerk:***@127.0.0.1:3306/shop"},
    {"RawSemicolonBrace", "mysql://clerk:x;}y:z@localhost/shop", "clerk", "x;}y:z", "localhost", 0, "", "shop",
     Protocol::Default, "mysql://clerk:***@localhost/shop"},
    {"EveryOne", "mysql://clerk:#@/?;}@127.0.0.1:3306/shop", "clerk", "#@/?;}", "127.0.0.1", 3306, "", "shop",
     Protocol::Tcp, "mysql://clerk:***@127.0.0.1:3306/shop"},
};

class MysqlUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(MysqlUrls, AreTakenApartAndShownWithoutThePassword) {
    const UrlCase& c = GetParam();
    QString why;
    const auto url = parseMysqlUrl(QString::fromUtf8(c.url), &why);
    ASSERT_TRUE(url) << why.toStdString();
    EXPECT_EQ(url->user.toStdString(), c.user);
    EXPECT_EQ(url->password.toStdString(), c.password);
    EXPECT_EQ(url->passwordInUrl, *c.password != 0);
    EXPECT_EQ(url->host.toStdString(), c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->socket.toStdString(), c.socket);
    EXPECT_EQ(url->database.toStdString(), c.database);
    EXPECT_EQ(url->protocol, c.protocol);
    EXPECT_EQ(url->connectTimeoutSeconds, 15);
    EXPECT_EQ(url->shown.toStdString(), c.shown);
    EXPECT_EQ(maskedMysqlUrl(QString::fromUtf8(c.url)).toStdString(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Mysql, MysqlUrls, ::testing::ValuesIn(kUrls),
                         [](const auto& info) { return std::string(info.param.name); });

struct Refusal {
    const char* name;
    const char* url;
    const char* said;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

const Refusal kRefusals[] = {
    {"PortTooLarge", "mysql://clerk:s3cr#t@127.0.0.1:99999/shop", "the port \"99999\" is not a number from 1 to 65535"},
    {"PortNotANumber", "mysql://clerk:s3cr#t@127.0.0.1:x1/shop", "the port \"x1\" is not a number"},
    {"EmptyPort", "mysql://clerk:s3cr#t@127.0.0.1:/shop", "the port is empty"},
    {"UnknownParameter", "mysql://clerk:s3cr#t@127.0.0.1/shop?sslmode=off", "the parameter \"sslmode\" is not known"},
    {"RelativeSocket", "mysql://clerk:s3cr#t@localhost/shop?socket=s", "socket must be an absolute path"},
    {"PortAndSocket", "mysql://clerk:s3cr#t@localhost:3306/shop?socket=/s", "either a port (TCP) or a socket"},
    {"RemoteSocket", "mysql://clerk:s3cr#t@db.example/shop?socket=/s", "the host must be localhost or empty"},
    {"BadTimeout", "mysql://clerk:s3cr#t@localhost/shop?connect_timeout=0", "connect_timeout \"0\" is not a number"},
    {"TwoNames", "mysql://clerk:s3cr#t@localhost/shop/more", "the database name is not one name"},
    {"Fragment", "mysql://clerk:s3cr#t@localhost/shop#x", "a \"#\" outside the password is not taken"},
};

class MysqlUrlRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(MysqlUrlRefusals, SayWhyAndNameNoPassword) {
    QString why;
    EXPECT_FALSE(parseMysqlUrl(QString::fromUtf8(GetParam().url), &why));
    EXPECT_THAT(why.toStdString(), HasSubstr(GetParam().said));
    EXPECT_THAT(why.toStdString(), Not(HasSubstr("s3cr")));
    EXPECT_THAT(maskedMysqlUrl(QString::fromUtf8(GetParam().url)).toStdString(), Not(HasSubstr("s3cr")));
}

INSTANTIATE_TEST_SUITE_P(Mysql, MysqlUrlRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MysqlUrl, ConnectTimeoutIsTaken) {
    const auto url = parseMysqlUrl(QStringLiteral("mysql://clerk@127.0.0.1/shop?connect_timeout=3"), nullptr);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->connectTimeoutSeconds, 3);
}

TEST(MysqlUrl, DriverTextLosesThePasswordInEitherSpelling) {
    EXPECT_EQ(withoutPassword(QStringLiteral("at a/b?c and a%2Fb%3Fc"), QStringLiteral("a/b?c")).toStdString(),
              "at *** and ***");
}

}  // namespace
