#pragma once
// Column totals: the columns offered for a total, the walk that adds them up and the totals
// line "合计" between the last data row and the bottom rule.
//
//   auto offered = totalsChoices(set, dialectFor(set.kind()));   // the list's items
//   table.intSumFlags[column] = -1;  ...                         // the user's choice
//   rdoTotals(table, set, seqNo, true);                           // or daoTotals
//   removeTotalsLine(table);                                      // the box unticked
//
// The computation works on copies and changes the table only once the walk has succeeded: a
// result set failing during the walk (platform::Error) or a table that does not match the result
// set (BuildError) leaves the table exactly as it was.
#include <Velmora/velmora_core_export.h>

#include <Velmora/core/dialect.h>
#include <Velmora/core/table_text.h>
#include <Velmora/platform/resultset.h>

#include <QString>

#include <string>
#include <vector>

namespace velmora::core {

struct TotalsChoice {
    QString name;
    int column = 0;  // position in the result set, the number attached to the list item
    friend bool operator==(const TotalsChoice&, const TotalsChoice&) = default;
};

// Columns whose type may be totalled and whose name holds neither "编号" nor "序号".
VELMORA_CORE_EXPORT std::vector<TotalsChoice> totalsChoices(const platform::ResultSet& set, const Dialect& dialect);

// The walk and, when 汇总 is ticked, the totals line. `seqNo`: 顺序号 ticked; `totals`: 汇总 ticked.
// Expects the table as built, without a totals line.
void computeTotals(TableText& table, platform::ResultSet& set, const Dialect& dialect, bool seqNo, bool totals);
VELMORA_CORE_EXPORT void rdoTotals(TableText& table, platform::ResultSet& set, bool seqNo, bool totals);
VELMORA_CORE_EXPORT void daoTotals(TableText& table, platform::ResultSet& set, bool seqNo, bool totals);

// Takes the totals line out: the bottom rule moves back over it. Does nothing to a table
// without rows below its header.
VELMORA_CORE_EXPORT void removeTotalsLine(TableText& table);

// The text a total shows before it is placed into its column: positive totals rounded to four
// decimals, others (and totals beyond the fixed-point range) in general form; empty for " ".
std::string totalText(const SumValue& sum);

// The total of the first column: the entry the sequence-number column shows in the totals line.
// " " when there is none. (Every column has cells, binary ones too: this is varSums(0).)
VELMORA_CORE_EXPORT const SumValue& firstShownSum(const TableText& table, const platform::ResultSet& set, const Dialect& dialect);

}  // namespace velmora::core
