// A Qt host hands the control its Qt SQL query the way Qt means queries to be handed on: moved, as
// a temporary, or prepared with bound values. None of these copies the query, so neither the
// compiler nor Qt warns; the rows arrive whole.
//
// Copying a QSqlQuery is deprecated in Qt 6 ("QSqlQuery is not meant to be copied"): in this file
// that warning is an error, so a signature that copies again fails to build here.
#pragma GCC diagnostic error "-Wdeprecated-declarations"

#include <Velmora/platform/resultset.h>
#include <Velmora/widgets/velmora.h>
#include "support/qt_sql_connection.h"
#include "support/sqlite_fixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace velmora::testing {
namespace {

// A named query cannot be passed as it is: that would copy it. The caller writes std::move(query).
template <typename Query>
concept OpensWith = requires(widgets::Velmora& v, Query&& q) { v.openQuery(std::forward<Query>(q)); };
static_assert(OpensWith<QSqlQuery>);
static_assert(!OpensWith<QSqlQuery&>);
static_assert(!OpensWith<const QSqlQuery&>);

// Every message Qt gives while it is in scope.
class MessageCapture {
public:
    MessageCapture() {
        current = this;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            current->messages << text;
        });
    }
    ~MessageCapture() {
        qInstallMessageHandler(previous_);
        current = nullptr;
    }
    QStringList messages;

private:
    static inline MessageCapture* current = nullptr;
    QtMessageHandler previous_;
};

struct HandOverCase {
    const char* name;
    std::function<bool(widgets::Velmora&, const QSqlDatabase&)> open;
    std::size_t rows;
    friend void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }
};

class OpenQuery : public ::testing::TestWithParam<HandOverCase> {
protected:
    SqliteFixture db_{"CREATE TABLE 商品(名称 VARCHAR(8), 数量 INTEGER);"
                      "INSERT INTO 商品 VALUES('笔', 3), ('纸', 12), ('墨', 7);"};
};

TEST_P(OpenQuery, TakesTheQueryWithoutACopyOrAWarning) {
    const HandOverCase& c = GetParam();
    QtSqlConnection connection(db_.path());
    ASSERT_TRUE(connection.db().isOpen());
    widgets::Velmora control;
    bool opened = false;
    QStringList messages;
    {
        MessageCapture capture;
        opened = c.open(control, connection.db());
        messages = capture.messages;
    }
    ASSERT_TRUE(opened) << control.lastError().toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    auto* set = qobject_cast<platform::ResultSet*>(control.DyReslutset());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(readAllRows(*set).size(), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    HandOver, OpenQuery,
    ::testing::Values(
        HandOverCase{"NamedQueryMoved",
                     [](widgets::Velmora& v, const QSqlDatabase& db) {
                         QSqlQuery query(db);
                         query.exec(QStringLiteral("SELECT * FROM 商品"));
                         return v.openQuery(std::move(query));
                     },
                     3},
        HandOverCase{"TemporaryQuery",
                     [](widgets::Velmora& v, const QSqlDatabase& db) {
                         return v.openQuery(QSqlQuery(QStringLiteral("SELECT * FROM 商品 WHERE 数量 > 5"), db));
                     },
                     2},
        HandOverCase{"PreparedWithABoundValue",
                     [](widgets::Velmora& v, const QSqlDatabase& db) {
                         QSqlQuery query(db);
                         query.prepare(QStringLiteral("SELECT * FROM 商品 WHERE 数量 < ?"));
                         query.addBindValue(10);
                         return v.openQuery(std::move(query));
                     },
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
