// Fuzzes the table text builder over an in-memory result set whose columns (type code, declared
// size, name), row count, reported count and values (texts and nulls) come from the input.
// Input: flags (1 byte: kind, sequence column, reported count off by one either way), column
// count (1), row count (1), then per column its type (2), size (2) and name (a length byte and
// the bytes), then per cell a length byte (255: null) and the bytes; what is left is the title.
// Checks: no crash or sanitizer report; a build either ends or fails with the platform's error
// (BuildError among them), never anything else; a finished table has its title block, rules and
// one line per row where the model says, with no control characters left in any row.
#include <Velmora/core/build_error.h>
#include <Velmora/core/cells.h>
#include <Velmora/core/table_builder.h>
#include <Velmora/core/table_text.h>
#include "fuzz_input.h"
#include <Velmora/platform/error.h>
#include <Velmora/platform/resultset.h>
#include "support/scripted_result_set.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace velmora;

namespace {

constexpr int kMostColumns = 8;
constexpr int kMostRows = 12;
constexpr std::size_t kLongestText = 48;

// Values as the real result sets hand them out: valid UTF-8 (invalid bytes replaced).
std::string validUtf8(const std::string& bytes) { return QString::fromUtf8(bytes).toStdString(); }

void check(bool ok) {
    if (!ok) std::abort();
}

void checkBuilt(const core::TableText& table, std::size_t rows) {
    check(table.built());
    check(std::size_t(table.intLine) == 6 + rows);
    check(table.strLines[3] == table.strTopRule && table.strLines[5] == table.strMidRule);
    check(table.strLines[std::size_t(table.intLine)] == table.strBottomRule);
    check(core::cellWidth(table.strTopRule) == core::cellWidth(table.strBottomRule));
    check(core::cellWidth(table.strTopRule) == core::cellWidth(table.strMidRule));
    for (int i = 3; i <= table.intLine; ++i)
        for (const char c : table.strLines[std::size_t(i)]) check(static_cast<unsigned char>(c) >= 0x20 || c == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput in(data, size);
    const std::uint8_t flags = in.byte();
    const auto kind = flags & 1 ? platform::ResultSet::Kind::Dao : platform::ResultSet::Kind::Rdo;
    const bool seqNo = flags & 2;
    const int countOff = (flags >> 2) % 3 - 1;  // -1, 0 or +1
    const int columnCount = in.byte() % (kMostColumns + 1);
    const int rowCount = in.byte() % (kMostRows + 1);

    std::vector<platform::ColumnInfo> columns;
    for (int i = 0; i < columnCount; ++i) {
        platform::ColumnInfo c;
        c.type = std::int16_t(in.u16());
        c.size = std::int16_t(in.u16());
        c.name = QString::fromUtf8(in.bytes(16));
        columns.push_back(c);
    }
    std::vector<testing::ScriptedResultSet::Row> rows;
    for (int r = 0; r < rowCount; ++r) {
        testing::ScriptedResultSet::Row row;
        for (int i = 0; i < columnCount; ++i) {
            if (in.byte() == 255) row.emplace_back(std::nullopt);
            else row.emplace_back(validUtf8(in.bytes(kLongestText)));
        }
        rows.push_back(std::move(row));
    }
    const QString title = QString::fromUtf8(in.rest());
    testing::ScriptedResultSet set(kind, std::move(columns), std::move(rows));
    set.reportedRows = rowCount + countOff;

    core::TableText table;
    try {
        core::loadTableText(table, set);
        if (kind == platform::ResultSet::Kind::Rdo) core::rdoDy(table, set, title, seqNo, QDate(1999, 3, 9));
        else core::daoDy(table, set, title, seqNo, QDate(1999, 3, 9));
    } catch (const platform::Error&) {
        return 0;  // a refused build (BuildError) or a refused move
    }
    checkBuilt(table, std::size_t(rowCount));
    return 0;
}
