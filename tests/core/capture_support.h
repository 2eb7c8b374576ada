#pragma once
// Helpers for the table capture tests: the lines of a built table, a result set whose rows and
// failures the test scripts (for faults a real database does not produce on demand), and the
// real result sets over a fixture database.
#include <Velmora/core/table_text.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/resultset.h>
#include "support/scripted_result_set.h"

#include <QDate>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::testing {

// strLines 0..last, where last is intLine plus `extra` lines.
std::vector<std::string> tableLines(const core::TableText& table, int extra = 0);

// The build date of the golden tables.
inline QDate buildDate() { return QDate(1999, 3, 9); }

}  // namespace velmora::testing
