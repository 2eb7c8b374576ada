#pragma once
// An RDO-kind result set over a Qt SQL query, so that a Qt host hands the control the query it
// already has (any Qt SQL driver: QSQLITE, QPSQL, QODBC, ...).
//
//   QSqlQuery query(db);
//   query.exec("SELECT * FROM 商品销售");
//   auto* set = new QSqlResultset(std::move(query), window);    // throws platform::Error
//   control->setDyReslutset(set);
//
// Reading. The constructor runs a prepared query that has not run yet, then reads every row once
// (stopping at row platform::kReadRowLimit, the first past what a table holds), forward only, into a compact in-memory store of the values' text forms; the count, MoveLast,
// MoveFirst and the walk read that store. The query itself is not kept: the host may reuse it,
// and later changes to the data do not change what prints.
//
// Types. columnInfo(i).type is the ODBC SQL type code for the column's Qt type: bool BIT (-7);
// 8/16-bit integers SMALLINT (5); 32-bit INTEGER (4); 64-bit BIGINT (-5); float REAL (7); double
// DOUBLE (8), or NUMERIC (2) when the driver declares digits after the point; QDate DATE (9);
// QTime TIME (10); QDateTime TIMESTAMP (11); QByteArray VARBINARY (-3); everything else VARCHAR
// (12). size is the length the driver declares for VARCHAR and NUMERIC columns (0 for the others,
// whose widths are fixed); for a VARCHAR column without one (SQLite, PostgreSQL text) the widest
// value in half-width cells, so the column shows its values whole. Qt's MySQL driver (QMYSQL)
// declares text lengths in bytes of the character set (utf8mb4: a VARCHAR(20) is 80): its CHAR and
// VARCHAR columns get the length in characters, TEXT and JSON the widest value, and text that the
// driver hands over as QByteArray (a *_bin collation, JSON) is read as the text it is.
//
// Values. value(i) is valid until the next move: null, or BIT as "-1"/"0", integers as decimal,
// floating values as "%.15G", decimals with their declared digits after the point (a driver that
// hands numbers over as text, as QPSQL does for the queries run here, keeps its text), dates as
// yyyy-MM-dd, times as HH:mm:ss, timestamps as "yyyy-MM-dd HH:mm:ss", binary values as their
// size ("(二进制 1,234 字节)", valuetext::binarySizeText), text as UTF-8 (U+0000 and broken
// surrogates become U+FFFD).
//
// Failures: a query that is not valid or that failed, a statement without a result (UPDATE, DDL)
// and a failure while reading raise platform::Error with the driver's message.
#include <Velmora/velmora_platform_export.h>

#include <Velmora/platform/row_store_resultset.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace velmora::platform {

class VELMORA_PLATFORM_EXPORT QSqlResultset : public RowStoreResultSet {
    Q_OBJECT
public:
    // Takes a query that has run (or a prepared one, which it runs) and reads all its rows;
    // stands on the first row.
    explicit QSqlResultset(QSqlQuery&& query, QObject* parent = nullptr);
    // Runs `sql` on `database` and reads all its rows.
    QSqlResultset(const QSqlDatabase& database, const QString& sql, QObject* parent = nullptr);
    ~QSqlResultset() override;

    Kind kind() const override { return Kind::Rdo; }
    // The database file, when the query runs on Qt's SQLite driver.
    QStringList sourceFiles() const override;

    // The RDO name hosts know for rowCount() (all rows are read on construction), as a 32-bit
    // count: throws beyond its range. The library itself calls rowCount().
    std::int32_t RowCount() { return count32(rowCount()); }
    Columns rdoColumns() { return columns(); }

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::platform
