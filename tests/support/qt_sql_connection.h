#pragma once
// A Qt SQL connection (Qt's SQLite driver) of its own for one test, removed afterwards.
#include <QSqlDatabase>
#include <QString>
#include <QUuid>

namespace velmora::testing {

class QtSqlConnection {
public:
    explicit QtSqlConnection(const QString& path) : name_(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.open();
    }
    ~QtSqlConnection() { QSqlDatabase::removeDatabase(name_); }
    QtSqlConnection(const QtSqlConnection&) = delete;
    QtSqlConnection& operator=(const QtSqlConnection&) = delete;
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};

}  // namespace velmora::testing
