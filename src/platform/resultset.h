#pragma once
// The result set a host hands to the control: read-only, forward walk after a count.
// Two kinds stand behind one interface: RDO (ODBC result sets, ODBC SQL type codes) and
// DAO (SQLite recordsets, DAO type codes). The table builder and the totals only use this.
#include <Velmora/velmora_platform_export.h>

#include <QObject>
#include <QStringList>
#include <QString>

#include <cstdint>
#include <string_view>

namespace velmora::platform {

// A cell of the current row. `text` stays valid until the next move or the next value() call
// for the same column; it is UTF-8 without invalid sequences.
struct CellValue {
    bool isNull = true;
    std::string_view text;
};

struct ColumnInfo {
    QString name;
    std::int16_t type = 0;  // RDO: ODBC SQL type code; DAO: DAO field type code
    std::int32_t size = 0;  // declared size
};

class ResultSet;

// One column of a result set: rdoColumn / Field.
class VELMORA_PLATFORM_EXPORT Column {
public:
    Column(ResultSet& set, int index) : set_(&set), index_(index) {}
    QString Name() const;
    std::int16_t Type() const;
    std::int32_t Size() const;
    CellValue Value() const;

private:
    ResultSet* set_;
    int index_;
};

// The column collection: rdoColumns / Fields.
class VELMORA_PLATFORM_EXPORT Columns {
public:
    explicit Columns(ResultSet& set) : set_(&set) {}
    std::int32_t Count() const;
    Column Item(int index) const;

private:
    ResultSet* set_;
};

class VELMORA_PLATFORM_EXPORT ResultSet : public QObject {
    Q_OBJECT
public:
    enum class Kind { Rdo, Dao };

    using QObject::QObject;
    ~ResultSet() override;

    virtual Kind kind() const = 0;

    // All moves throw platform::Error when the underlying library refuses them.
    virtual void MoveLast() = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveNext() = 0;
    virtual bool Eof() const = 0;  // "EOF" is a C macro

    // Complete once MoveLast has run.
    virtual std::int64_t rowCount() = 0;
    virtual int columnCount() const = 0;
    virtual const ColumnInfo& columnInfo(int index) const = 0;
    // Value of a column in the current row; throws platform::Error when there is no current row.
    virtual CellValue value(int index) = 0;

    Columns columns() { return Columns(*this); }

    // The files the result set reads (a SQLite database, the file an ODBC source names), so that
    // no output is written over one; empty when it reads no file of its own.
    virtual QStringList sourceFiles() const { return {}; }

protected:
    // The refusals every kind words alike, as platform::Error.
    // "column index N out of range" unless 0 <= index < columnCount().
    void checkColumn(int index) const;
    [[noreturn]] static void throwNoCurrentRow();
    // A count of rows for the 32-bit RecordCount / RowCount; more rows than it holds is refused.
    static std::int32_t count32(std::int64_t rows);
    // A walk past platform::kReadRowLimit rows, the first past what a table holds.
    [[noreturn]] static void throwReadLimit();
    friend class Columns;  // Item() checks its index as columnInfo() does
};

}  // namespace velmora::platform
