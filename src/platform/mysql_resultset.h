#pragma once
// An RDO-kind result set read from a MySQL or MariaDB server through the MariaDB client library,
// as mysql users know it: velmora-print's --db mysql:// and mariadb://.
//
//   const auto server = parseMysqlUrl("mysql://clerk@127.0.0.1:3306/shop", &why);
//   MysqlResultset rows(*server, "SELECT * FROM 商品");       // throws platform::Error
//
// One statement, read-only. The connection allows one statement per call (no multi-statements)
// and the server's own parser checks the query before anything runs (a prepared statement that
// is never executed): a second statement is refused ("only one SQL statement is allowed"), and
// so is a statement without rows (SET, CALL, SELECT ... INTO) or one that is not a query
// (SELECT, WITH, VALUES, SHOW, DESCRIBE, EXPLAIN: ANALYZE TABLE returns rows but writes). The query then runs inside
// START TRANSACTION READ ONLY, rolled back afterwards, so a write hidden in it (a function, a
// sequence's NEXTVAL) is refused by the server. LOAD DATA LOCAL is switched off.
//
// Reading. The rows stream from the server into a compact store of their text forms as they
// arrive (unbuffered); at platform::kReadRowLimit rows, the first past what a table holds, the
// query is ended on the server (KILL CONNECTION) and the rest is never fetched. While the query runs a
// stop (platform::cancelServerWork) sends KILL QUERY over a second connection.
//
// Columns carry ODBC SQL type codes: TINYINT -6, SMALLINT and YEAR 5, MEDIUMINT and INT 4,
// BIGINT -5, FLOAT 7, DOUBLE 8, DECIMAL 3 (size: its precision), DATE 9, TIME 10, DATETIME and
// TIMESTAMP 11, BIT(1) BIT -7, wider BIT BIGINT -5, CHAR/ENUM/SET 1 and VARCHAR 12 (size: the
// declared length in characters), TEXT and JSON VARCHAR 12 (size: the widest value in half-width
// cells), BINARY -2, VARBINARY -3, BLOB and spatial values LONGVARBINARY -4.
//
// Values are the server's text, as the mysql client shows them: numbers digit for digit, zero
// dates as 0000-00-00, fractions of seconds kept, JSON as its text, text as UTF-8 (invalid
// sequences and NUL become U+FFFD). Exceptions: BIT(1) reads "-1"/"0" like every RDO BIT column,
// a wider BIT its unsigned number (b'101' → 5); a binary value (BLOB, BINARY, VARBINARY,
// GEOMETRY: the binary character set) reads as its size, "(二进制 1,234 字节)".
#include <Velmora/velmora_platform_export.h>

#include <Velmora/platform/mysql_url.h>
#include <Velmora/platform/resultset.h>

#include <memory>

namespace velmora::platform {

class VELMORA_PLATFORM_EXPORT MysqlResultset : public ResultSet {
    Q_OBJECT
public:
    // Connects, checks and runs `sql`, reads its rows and disconnects. Throws platform::Error
    // naming the server by its masked URL; no message holds the password.
    MysqlResultset(const MysqlConnection& server, const QString& sql, QObject* parent = nullptr);
    ~MysqlResultset() override;

    Kind kind() const override { return Kind::Rdo; }

    void MoveLast() override;
    void MoveFirst() override;
    void MoveNext() override;
    bool Eof() const override;

    std::int64_t rowCount() override;
    int columnCount() const override;
    const ColumnInfo& columnInfo(int index) const override;
    CellValue value(int index) override;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::platform
