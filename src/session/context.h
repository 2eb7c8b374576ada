#pragma once
// What a print session works on, handed to it rather than fetched: the print state record it
// reads and writes, the printer it lays out on and prints to, and the seam through which it asks
// and tells the user. A control hands its sessions its own record and printer
// (Velmora::context()); velmora-print, a headless print, the benchmarks and tests hand their own.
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

}  // namespace velmora::session
