#pragma once
// Switching the sequence-number column on or off on a built table, in place, without reading
// the result set again: the rules and the header gain or lose "┏━━┯", "┃序号│", "┠──┼",
// "┗━━┷"; every row its number; the totals line its label cell.
#include <Velmora/velmora_core_export.h>

#include <Velmora/core/table_text.h>

namespace velmora::core {

// `seqNo`: 顺序号's new state; `totals`: 汇总 ticked (the line before the bottom rule is the
// totals line); `firstSum`: the total of the first column (firstShownSum(), varSums(0)), shown
// in the totals line when the column comes back. Does nothing to a table that has not been built.
VELMORA_CORE_EXPORT void rewriteSeqColumn(TableText& table, bool seqNo, bool totals, const SumValue& firstSum);

}  // namespace velmora::core
