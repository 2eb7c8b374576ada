#pragma once
// A table text that cannot be built or changed as asked: more rows than counted, more rows than
// the table can number, a value that does not fit its column. The preview window reports it
// as "打印内容错误，请检查！"; the text names what went wrong, for logs and the command line.
#include <Velmora/velmora_core_export.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/units.h>

namespace velmora::core {

class VELMORA_CORE_EXPORT BuildError : public platform::Error {
public:
    using platform::Error::Error;
};

// The table's limits, under the names the table code uses (platform/units.h holds them).
using platform::kMaxColumnCells;
using platform::kMaxDataRows;

}  // namespace velmora::core
