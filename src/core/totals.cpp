/*
 * Adds up the chosen columns of a built table in one walk of its result set and puts the sums in a
 * line between the last data row and the bottom rule. The choice comes in through the table's
 * flags, where -1 marks a chosen column, and the results go back into its sums, its overflow notes
 * and its lines. The index of the bottom rule ties the steps together: it gives the row count the
 * walk must match, moves down one when the line is added and back up when it is removed. The table
 * must therefore be built first, and an existing totals line removed before a new computation.
 */
#include <Velmora/core/totals.h>


#include <Velmora/core/build_error.h>
#include <Velmora/core/cell_format.h>
#include <Velmora/core/column_shape.h>
#include <Velmora/core/number_text.h>
#include <Velmora/core/table_lines.h>
#include <Velmora/platform/progress.h>

namespace velmora::core {
namespace {

// Notes a totals cell written from `start` on that is wider than its column.
void noteWider(CellOverflow& o, const std::string& line, std::size_t start, const ColumnShape& c) {
    const std::string_view cell = std::string_view(line).substr(start);
    if (cellWidth(cell) <= c.width) return;
    if (o.totalsWider == 0) {
        o.firstTotalsColumn = c.name;
        // The padding in front is dropped, so the note holds the value alone.
        const std::size_t first = cell.find_first_not_of(' ');
        o.firstTotalsValue = std::string(first == std::string_view::npos ? std::string_view() : cell.substr(first));
    }
    ++o.totalsWider;
}

void appendTotalCell(std::string& line, const ColumnShape& c, const SumValue& sum, CellOverflow& o) {
    const std::size_t start = line.size();
    if (std::holds_alternative<std::string>(sum)) appendBlanks(line, c.width);
    else appendFormatted(line, totalText(sum), c.cellTemplate);
    noteWider(o, line, start, c);
}

// "合计" right-aligned in a column of `width` cells; alone when the column is narrower.
void appendLabelCell(std::string& line, const ColumnShape& c, CellOverflow& o) {
    const std::size_t start = line.size();
    // The padding counts characters, but the label's two characters take four cells. Width 8 pads
    // to 6 characters: 4 blanks and the label, 8 cells. At width 3 the label stands alone in 4
    // cells and is noted as wider.
    appendRightAligned(line, lines::kTotalsLabel, c.width >= 2 ? c.width - 2 : 0);
    noteWider(o, line, start, c);
}

void clearTotalsOverflow(CellOverflow& o) {
    // Zero also makes the next wide cell count as the first again; the counts of the data rows
    // stay.
    o.totalsWider = 0;
    o.firstTotalsColumn.clear();
    o.firstTotalsValue.clear();
}

std::string totalsLine(const std::vector<ColumnShape>& shapes, const std::vector<SumValue>& sums, bool seqNo, CellOverflow& o) {
    std::string line;
    std::size_t first = 0;  // the first column with a cell of its own
    if (seqNo) {
        line = lines::kSeqTotals;
    } else {
        line = lines::kBorder;
        if (shapes.empty()) {
            line += lines::kTotalsLabel;
            line += lines::kBorder;
            return line;
        }
        // The label takes the first column's cell; its own total is not shown.
        appendLabelCell(line, shapes[0], o);
        line += shapes.size() == 1 ? lines::kBorder : lines::kSeparator;
        first = 1;
    }
    for (std::size_t k = first; k < shapes.size(); ++k) {
        appendTotalCell(line, shapes[k], sums[k], o);
        line += k + 1 == shapes.size() ? lines::kBorder : lines::kSeparator;
    }
    // The label piece ends in a separator, which must become the border when no column follows.
    if (seqNo && shapes.empty()) replaceLastChar(line, lines::kBorder);
    return line;
}

}  // namespace

std::vector<TotalsChoice> totalsChoices(const platform::ResultSet& set, const Dialect& dialect) {
    std::vector<TotalsChoice> choices;
    for (int i = 0; i < set.columnCount(); ++i) {
        const auto& info = set.columnInfo(i);
        if (!dialect.isOfferedForTotals(info.type)) continue;
        if (info.name.contains(QStringLiteral("编号")) || info.name.contains(QStringLiteral("序号"))) continue;
        // The position is kept with the name because skipped columns make the list's index differ
        // from the column's.
        choices.push_back({info.name, i});
    }
    return choices;
}

std::string totalText(const SumValue& sum) {
    if (std::holds_alternative<std::string>(sum)) return {};
    const double v = std::get<double>(sum);
    if (v > 0)
        if (auto fixed = fixedPointText(v)) return *fixed;
    return generalText(v);
}

void computeTotals(TableText& table, platform::ResultSet& set, const Dialect& dialect, bool seqNo, bool totals) {
    if (!table.built()) throw BuildError(platform::ErrorCode::TableNotBuilt, {});
    const std::vector<ColumnShape> shapes = builtColumnShapes(table, set, dialect);
    const std::size_t n = shapes.size();

    std::vector<SumValue> sums = table.varSums;
    if (sums.size() < n + 1) sums.resize(n + 1, SumValue(std::string(" ")));
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < n; ++i) {
        const bool isChosen = i < table.intSumFlags.size() && table.intSumFlags[i] == -1;
        // Without totals nothing is chosen, and the walk only counts the rows.
        if (totals && isChosen) chosen.push_back(i);
    }
    std::vector<double> running(n, 0.0);

    std::int64_t rows = 0;
    set.MoveFirst();
    while (!set.Eof()) {
        for (std::size_t i : chosen) {
            const platform::CellValue v = set.value(int(i));
            if (!v.isNull) running[i] += leadingNumber(v.text);
        }
        ++rows;
        if ((rows & 255) == 0) platform::reportProgress("汇总", rows, table.intLine - 6);
        set.MoveNext();
    }
    platform::reportProgress("汇总", rows, rows);

    const std::int64_t tableRows = table.intLine - 6;
    if (rows != tableRows)
        throw BuildError(platform::ErrorCode::RowCountChanged, {QString::number(rows), QString::number(tableRows)});
    clearTotalsOverflow(table.overflow);
    if (!totals) return;  // intLine already indexes the bottom rule: 6 + rows

    const std::int64_t bottom = 6 + rows;  // the bottom rule, where the totals line goes
    // The line index is a 16-bit number: 32760 rows move the rule to 32767, the last value that
    // fits.
    if (bottom + 1 > 32767)
        throw BuildError(platform::ErrorCode::NoRoomForTotals, {QString::number(rows)});
    if (std::size_t(bottom + 1) >= table.strLines.size())
        throw BuildError(platform::ErrorCode::NoRoomForTotalsLine, {});

    for (std::size_t i = 0; i < n; ++i) {
        const bool isChosen = i < table.intSumFlags.size() && table.intSumFlags[i] == -1;
        // The first column's sum is stored even when the label takes its cell.
        sums[i] = isChosen ? SumValue(running[i]) : SumValue(std::string(" "));
    }
    std::string line = totalsLine(shapes, sums, seqNo, table.overflow);

    // The rule is copied down before its old place is overwritten; the other order would lose it.
    table.strLines[std::size_t(bottom + 1)] = table.strLines[std::size_t(bottom)];
    table.strLines[std::size_t(bottom)] = std::move(line);
    table.varSums = std::move(sums);
    table.intLine = std::int16_t(bottom + 1);
}

void rdoTotals(TableText& table, platform::ResultSet& set, bool seqNo, bool totals) {
    computeTotals(table, set, kRdoDialect, seqNo, totals);
}

void daoTotals(TableText& table, platform::ResultSet& set, bool seqNo, bool totals) {
    computeTotals(table, set, kDaoDialect, seqNo, totals);
}

void removeTotalsLine(TableText& table) {
    // A bottom rule at 6 has only the header above it. Otherwise the line above the rule is taken
    // to be the totals line, so one must be there.
    if (!table.built() || table.intLine < 7) return;
    clearTotalsOverflow(table.overflow);
    const auto bottom = std::size_t(table.intLine);
    table.strLines[bottom - 1] = table.strLines[bottom];
    --table.intLine;
}

const SumValue& firstShownSum(const TableText& table, const platform::ResultSet& set, const Dialect&) {
    // Static, because the function returns a reference that must outlive the call.
    static const SumValue kBlank{std::string(" ")};
    return set.columnCount() > 0 && !table.varSums.empty() ? table.varSums[0] : kBlank;
}

}  // namespace velmora::core
