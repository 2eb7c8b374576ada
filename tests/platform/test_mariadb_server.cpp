// The suite's private MariaDB server: it answers on its own socket and on TCP, the test user
// logs in with its password only, and SQL run as admin reaches the test database.
#include "support/mariadb_server.h"

#include <QProcess>

#include <gtest/gtest.h>

using velmora::testing::MariadbServer;

namespace {

// The mariadb client as the test user over TCP; returns its exit code and output.
int loginOverTcp(const MariadbServer& my, const QString& password, QString* output) {
    QProcess client;
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("-h127.0.0.1"),
                  QStringLiteral("-P%1").arg(my.port()), QStringLiteral("-u%1").arg(MariadbServer::user()),
                  QStringLiteral("-p%1").arg(password), QStringLiteral("-N"), QStringLiteral("-B"),
                  MariadbServer::database(), QStringLiteral("-e"),
                  QStringLiteral("SELECT CONCAT(CURRENT_USER(), ' ', DATABASE(), ' ', @@character_set_server)")});
    client.waitForFinished(30000);
    *output = QString::fromUtf8(client.readAll()).trimmed();
    return client.exitCode();
}

TEST(MariadbServer, AdminSqlReachesTheTestDatabase) {
    VELMORA_REQUIRE_MARIADB(my);
    my->exec("DROP TABLE IF EXISTS fixture_check; CREATE TABLE fixture_check(a INT, b VARCHAR(10));"
             "INSERT INTO fixture_check VALUES (1, '铅笔'), (2, NULL);");
    EXPECT_EQ(my->query("SELECT a, b FROM fixture_check ORDER BY a"), "1\t铅笔\n2\tNULL");
    EXPECT_THROW(my->exec("SELECT * FROM no_such_table"), std::runtime_error);
}

TEST(MariadbServer, TestUserLogsInOverTcpWithItsPasswordOnly) {
    VELMORA_REQUIRE_MARIADB(my);
    QString out;
    ASSERT_EQ(loginOverTcp(*my, my->password(), &out), 0) << out.toStdString();
    EXPECT_EQ(out, QStringLiteral("clerk@% shop utf8mb4"));
    EXPECT_NE(loginOverTcp(*my, my->password() + QStringLiteral("x"), &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Access denied"))) << out.toStdString();
}

}  // namespace
