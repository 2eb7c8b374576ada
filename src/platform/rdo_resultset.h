#pragma once
// An RDO-kind result set over ODBC (unixODBC), for any driver: PostgreSQL's psqlODBC, the
// SQLite ODBC driver, ...
//
//   RdoResultset rs("Driver={PostgreSQL Unicode};Server=...;Pwd=...;BoolsAsChar=0;",
//                   "SELECT * FROM sales");                       // throws platform::Error
//   rs.MoveLast(); auto n = rs.rowCount(); rs.MoveFirst();
//   while (!rs.Eof()) { rs.rdoColumns().Item(0).Value(); rs.MoveNext(); }
//
// Counting. Drivers differ in what SQLRowCount says after a SELECT (the SQLite driver answers
// 0), so the count is always taken on the client: rows are fetched forward once, as the walk
// or MoveLast needs them, into a compact in-memory store of their text forms. MoveLast
// fetches the rest; MoveFirst and the walk read the store, so every walk sees the same rows.
// When the last row has been fetched the statement and the connection are released. Reading
// stops at platform::kReadRowLimit rows (the statement is released there too): MoveLast counts
// no further and a move past that row throws.
//
// One statement. The text is counted on the client (platform::countStatements, in the dialect of
// the server the driver names) before anything runs: a second statement is refused ("only one
// SQL statement is allowed"), since drivers such as psqlODBC run every statement of a text.
//
// Read-only. The statement runs with auto-commit off and its transaction is rolled back when
// the result set is released, so even a statement that writes leaves the data as it was (for
// drivers with transactions). On PostgreSQL and MySQL/MariaDB the session's transactions are
// made READ ONLY first, so the server refuses writes that a rollback would not undo (nextval).
// A statement without a result (UPDATE, DDL) is refused.
//
// Stops. While a statement runs or rows are fetched, a stop request (interruptRequested, or
// platform::cancelServerWork from a program's stop paths) cancels it with SQLCancel.
//
// Types. columnInfo(i).type is the driver's SQL type code folded by foldOdbcType(); size is the
// column size the driver reports.
//
// Values. value(i) is valid until the next move: null, or BIT as "-1"/"0", integer types as
// decimal, floating types as "%.15G", binary types as their size ("(二进制 1,234 字节)",
// valuetext::binarySizeText), everything else (text,
// numeric/decimal, dates and times) as the driver's text read as wide characters and
// converted to UTF-8 (U+0000 and broken surrogates become U+FFFD).
//
// Failures (connecting, the SQL, a fetch, e.g. a connection lost) raise platform::Error with
// the driver's diagnostics. Passwords of the connection string never appear in them.
#include <Velmora/velmora_platform_export.h>

#include <Velmora/platform/row_store_resultset.h>

#include <memory>

namespace velmora::platform {

class VELMORA_PLATFORM_EXPORT RdoResultset : public RowStoreResultSet {
    Q_OBJECT
public:
    // Connects with `connectionString` (no prompting), runs `sql` and stands on the first row.
    RdoResultset(const QString& connectionString, const QString& sql, QObject* parent = nullptr);
    ~RdoResultset() override;

    Kind kind() const override { return Kind::Rdo; }
    QStringList sourceFiles() const override;

    // The RDO name hosts know for rowCount() (rows fetched so far; all of them once MoveLast has
    // run), as a 32-bit count: throws beyond its range. The library itself calls rowCount().
    std::int32_t RowCount() { return count32(rowCount()); }
    Columns rdoColumns() { return columns(); }
    // The connection string with passwords masked, fit for titles and logs.
    QString Connect() const;

protected:
    // Rows are fetched as the walk asks for them.
    bool readRow() override;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::platform
