#pragma once
// A folder for one run of velmora-print: a database shop.db built from SQL, a previous output
// old.pdf, and what a run may leave behind it (hidden temporary files beside its outputs).
#include "support/sqlite_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string_view>

namespace velmora::testing {

class RunFolder {
public:
    RunFolder(std::string_view databaseSql, const QByteArray& previousOutput) {
        execSqlite(db(), databaseSql);
        QFile f(target());
        f.open(QIODevice::WriteOnly);
        f.write(previousOutput);
    }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString db() const { return path(QStringLiteral("shop.db")); }
    QString target() const { return path(QStringLiteral("old.pdf")); }
    // --sqlite shop.db --sql SQL with a fixed date line.
    QStringList sqlite(const QString& sql) const { return {"--sqlite", db(), "--sql", sql, "--date", "2024-03-09"}; }
    QByteArray digest(const QString& file) const {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // Hidden files of the folder: the temporaries an interrupted or failed output could leave.
    QStringList temporaries() const {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegularExpression("^\\."));
    }

private:
    QTemporaryDir dir_;
};

}  // namespace velmora::testing
