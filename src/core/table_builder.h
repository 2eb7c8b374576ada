#pragma once
// The table text builder: reads a result set once and writes its ruled table into a TableText.
//
//   loadTableText(table, set);                       // the window's data-loading step
//   rdoDy(table, set, title, seqNo, ui().today());   // or daoDy; then the window lays out
//
// Both kinds run one routine; the Dialect holds the points where they differ. Values that do not
// fit their column are counted in TableText::overflow (a left-aligned or fitted text is cut to its
// column, a right-aligned one is written whole). A table with a binary column walks the result set
// once more first, to make that column as wide as its widest value (a size text). Failures raise
// BuildError (more rows than counted, more than kMaxDataRows rows, a column too wide) or let the
// result set's platform::Error through (a refused move). Lines built up to a failure stay in the
// table.
#include <Velmora/velmora_core_export.h>

#include <Velmora/core/dialect.h>
#include <Velmora/core/table_text.h>
#include <Velmora/platform/resultset.h>

#include <QDate>
#include <QString>

#include <string>

namespace velmora::core {

// Moves to the last row and sizes the model: strLines 0..R+8 (R the row count), varSums and
// intSumFlags 0..C (C the column count), every flag 0. Throws BuildError for a row count
// outside 0..kMaxDataRows, before anything is allocated for it.
VELMORA_CORE_EXPORT void loadTableText(TableText& table, platform::ResultSet& set);

// The build: title (the title box's text), whether 顺序号 is ticked, and today's date.
void buildTableText(TableText& table, platform::ResultSet& set, const Dialect& dialect, const QString& title,
                    bool seqNo, const QDate& today);

VELMORA_CORE_EXPORT void rdoDy(TableText& table, platform::ResultSet& set, const QString& title, bool seqNo, const QDate& today);
VELMORA_CORE_EXPORT void daoDy(TableText& table, platform::ResultSet& set, const QString& title, bool seqNo, const QDate& today);

// " 打印日期： yyyy年 m月 d日" for the given date.
VELMORA_CORE_EXPORT std::string dateLine(const QDate& date);

}  // namespace velmora::core
