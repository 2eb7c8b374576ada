#pragma once
// A table text that cannot be built or changed as asked: more rows than counted, more rows than
// the table can number, a value that does not fit its column. The preview window reports it
// as "打印内容错误，请检查！"; the text names what went wrong, for logs and the command line.
#include <Velmora/velmora_core_export.h>

#include <Velmora/platform/error.h>

namespace velmora::core {

class VELMORA_CORE_EXPORT BuildError : public platform::Error {
public:
    using platform::Error::Error;
};

// Data rows the table can hold: intLine, the bottom rule's index 6 + rows, stays 16-bit.
inline constexpr std::int64_t kMaxDataRows = 32761;
// Widest column, in cells; a declared size beyond it would make every row enormous.
inline constexpr std::int64_t kMaxColumnCells = 32766;

}  // namespace velmora::core
