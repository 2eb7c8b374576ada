#pragma once
// The host's own banner for its Velmora screen; it has nothing to do with the control's header.
#include <string>

namespace widgets {

inline std::string velmoraBanner() { return "报表打印"; }

}  // namespace widgets
