#pragma once
// A DAO-kind result set over an SQLite database, read through the SQLite C API.
//
//   DaoRecordset rs(path, "SELECT * FROM 商品销售");   // throws platform::Error
//   rs.MoveLast(); auto n = rs.RecordCount(); rs.MoveFirst();
//   while (!rs.Eof()) { rs.Fields().Item(0).Value(); rs.MoveNext(); }
//
// The database is opened read-only and never created: a missing file is CannotOpenDatabase; a file
// that is not a database or a locked database DatabaseUnreadable, SQL errors SqliteFailed, each
// carrying SQLite's words; a folder, FIFO or device is refused before it is opened
// (platform::inputFileProblem).
// The SQL must be one statement that returns columns and writes nothing. A file cut short, or one
// failing PRAGMA quick_check when the options ask for it, raises DamagedDatabase. A hot journal
// left by a killed writer is refused (rolling it back would write the file).
//
// Bounds. Reading stops at platform::kReadRowLimit rows: MoveLast counts no further and a move
// past that row throws. A lock held by another connection is waited for up to busyTimeoutMs over
// the whole open (the constructor: every statement it runs shares one deadline counted from its
// start), then the open fails with "database is locked"; a later statement that meets a lock waits
// up to busyTimeoutMs of its own. A stop request (platform/interrupt.h) ends the wait at once and
// a running statement with ErrorCode::DatabaseReadStopped.
//
// Counting. SQLite knows the number of rows only after stepping through them, so MoveLast
// runs the statement to its end and counts. The walk after MoveFirst runs it again; both run
// inside one read transaction that the recordset opens and keeps until it is destroyed, so
// the walk sees exactly the rows that were counted even while other connections write (they
// wait for, or in WAL mode do not disturb, the open snapshot). A writer in rollback-journal
// mode cannot commit while a recordset is alive: keep recordsets short-lived.
//
// Position. After construction the recordset stands on the first row (Eof when there are none);
// after MoveLast on the last row. Moving past the end sets Eof; MoveNext at Eof throws.
//
// Values. value(i) gives the column's text form, a view valid until the next move or the next
// value(i) for the same column: NULL is null; a Boolean column reads "-1" for a nonzero number
// or for true/t/yes/y/1/-1 (any case, blanks around ignored), otherwise "0"; INTEGER storage
// as decimal; REAL storage as "%.15G" (always with a '.', whatever the C locale says); TEXT as
// stored, with each invalid UTF-8 sequence and each NUL byte replaced by U+FFFD; BLOB storage
// as upper-case hex. A binary column (Binary, LongBinary, VarBinary) gives every value as its
// size, valuetext::binarySizeText() of the bytes SQLite holds for it: "(二进制 1,234 字节)".
//
// Column types follow daoTypeForDeclared(); columns without a known declared type (expressions,
// unknown names) take the type of the first row's storage class.
#include <Velmora/velmora_platform_export.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/resultset.h>

#include <memory>

namespace velmora::platform {

// The database does not read back as what it claims to be.
class VELMORA_PLATFORM_EXPORT DamagedDatabase : public Error {
public:
    using Error::Error;
};

class VELMORA_PLATFORM_EXPORT DaoRecordset : public ResultSet {
    Q_OBJECT
public:
    struct OpenOptions {
        // How long the open waits in all for another connection's write lock (0: not at all).
        int busyTimeoutMs = 5000;
        bool integrityCheck = false;  // run PRAGMA quick_check before reading
    };

    // Opens `databasePath` read-only and prepares `sql` (UTF-8); positioned on the first row.
    DaoRecordset(const QString& databasePath, const QString& sql, QObject* parent = nullptr);
    DaoRecordset(const QString& databasePath, const QString& sql, const OpenOptions& options,
                 QObject* parent = nullptr);
    ~DaoRecordset() override;

    Kind kind() const override { return Kind::Dao; }
    QStringList sourceFiles() const override;

    void MoveLast() override { MoveLast(0); }
    void MoveLast(int options);  // DAO's options argument; only 0 is meaningful here
    void MoveFirst() override;
    void MoveNext() override;
    bool Eof() const override;

    // Rows seen so far; the full count once MoveLast has run. Throws beyond the 32-bit range.
    std::int32_t RecordCount();
    Columns Fields() { return columns(); }

    std::int64_t rowCount() override;
    int columnCount() const override;
    const ColumnInfo& columnInfo(int index) const override;
    CellValue value(int index) override;

private:
    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::platform
