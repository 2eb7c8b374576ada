#pragma once
// What a print session works on, handed to it rather than fetched: the print state record it
// reads and writes, the printer it lays out on and prints to, and the seam through which it asks
// and tells the user. The control hands its sessions the process-wide ones (processContext());
// velmora-print, the benchmarks and tests may hand their own.
#include <Velmora/velmora_session_export.h>

namespace velmora::core {
struct 打印专用;
}  // namespace velmora::core
namespace velmora::output {
class Printer;
}  // namespace velmora::output

namespace velmora::session {

class Ui;

struct Context {
    core::打印专用& state;
    output::Printer& printer;
    Ui& ui;
};

// The control's defaults: the record every control shares, the process-wide printer and UI seam.
VELMORA_SESSION_EXPORT Context processContext();

}  // namespace velmora::session
