#pragma once
// A replaceable table builder for tests that need a window over lines of their own rather than
// a result set's. Without a replacement the window builds with the capture builder.
#include "platform/resultset.h"

#include <QString>

#include <functional>

namespace velmora {
namespace capture {
struct TableText;
}

namespace preview {

// A replacement for the table builder (rdoDy/daoDy of the capture), for tests that need tables
// of their own: `title` is the title box, `seqNo` the sequence-number box. Empty: the capture's
// builder. Throws platform::Error on failure.
using TableBuilder = std::function<void(capture::TableText& table, platform::ResultSet& set,
                                        const QString& title, bool seqNo)>;
TableBuilder setTableBuilder(TableBuilder builder);
const TableBuilder& tableBuilder();

}  // namespace preview
}  // namespace velmora
