#pragma once
// An RDO-kind result set over PostgreSQL's own client library, libpq, so that values print as
// psql shows them.
//
//   PgResultset rs("postgresql:///shop?host=/run/postgresql", "SELECT * FROM 商品");  // throws platform::Error
//   rs.MoveLast(); auto n = rs.rowCount(); rs.MoveFirst();
//
// Connecting. The connection string goes to libpq as it is (a URI or "host=... dbname=..."):
// every URI parameter, the PG* environment, ~/.pgpass and Unix-socket hosts work as in psql. A
// password given to the constructor replaces the one libpq would find. client_encoding is UTF8.
// The login waits at most connect_timeout (URI or PGCONNECT_TIMEOUT; 15 s when neither sets it,
// no bound for 0; the hosts of a list share it) and gives way to a stop request (a host name
// lookup, inside libpq, excepted).
//
// The query. One statement: a text with a second one is refused before anything reaches the
// server ("only one SQL statement is allowed"), and the server's parser refuses one as well (the
// statement is prepared with the extended protocol). It runs in BEGIN TRANSACTION READ ONLY,
// rolled back afterwards, so the server refuses every write (nextval, data-modifying WITH,
// set_config of transaction_read_only). A statement without a result set is refused ("the SQL
// statement is not a query") before it runs.
//
// Reading. All rows are read in the constructor, one at a time from the server (single-row
// mode), into a compact store of their texts, up to platform::kReadRowLimit rows; past that the
// server's work is cancelled and a move beyond that row throws. While the query runs, a stop
// request (platform::interruptRequested) cancels it on the server (PQcancel), also through
// platform::cancelServerWork; the constructor then runs the stop action, or throws.
//
// Types and values, text as the server sends it (the session's DateStyle, TimeZone,
// extra_float_digits): bool BIT (-7) as "-1"/"0"; int2 SMALLINT (5); int4 INTEGER (4); int8 and
// oid BIGINT (-5); float4 REAL (7), float8 DOUBLE (8) (NaN, Infinity as the server writes them);
// numeric NUMERIC (2) with its precision as size (unbounded: the widest value); date DATE (9),
// time and timetz TIME (10), timestamp and timestamptz TIMESTAMP (11), with infinity, BC,
// fractions and offsets as written; char(n) CHAR (1) and varchar(n) VARCHAR (12) of size n; bytea
// VARBINARY (-3) as "(二进制 N 字节)"; every other type (text, json, uuid, interval, arrays, ...)
// VARCHAR sized by its widest value in half-width cells.
#include <Velmora/velmora_platform_export.h>

#include <Velmora/platform/resultset.h>

#include <QString>

#include <memory>
#include <optional>

namespace velmora::platform {

class VELMORA_PLATFORM_EXPORT PgResultset : public ResultSet {
    Q_OBJECT
public:
    PgResultset(const QString& connection, const QString& sql, const std::optional<QString>& password = std::nullopt,
                QObject* parent = nullptr);
    ~PgResultset() override;

    Kind kind() const override { return Kind::Rdo; }

    void MoveLast() override;
    void MoveFirst() override;
    void MoveNext() override;
    bool Eof() const override;

    std::int64_t rowCount() override;
    int columnCount() const override;
    const ColumnInfo& columnInfo(int index) const override;
    CellValue value(int index) override;

    // The connection string with its passwords masked, fit for titles and messages.
    QString Connect() const;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::platform
