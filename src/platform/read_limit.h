#pragma once
// How far a result set reads. A table holds at most 32,761 data rows, so the readers stop at the
// first row past that (row 32,762): no query runs unbounded, and the count is still enough to
// tell that the result is too large.
#include <cstdint>

namespace velmora::platform {

inline constexpr std::int64_t kReadRowLimit = 32762;

}  // namespace velmora::platform
