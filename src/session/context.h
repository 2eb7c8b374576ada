#pragma once
// What a print session works on, handed to it rather than fetched: the print state record it
// reads and writes, the slot of the device it lays out on and prints to, and the seam through
// which it asks and tells the user. A control hands its sessions its own record and device slot
// (Velmora::context()); velmora-print, a headless print, the benchmarks and tests hand their own.
// The printer setup dialog may replace the device in the slot (text mode on or off), so the
// session reads the device in force through printer() each time rather than keeping it.
#include <Velmora/output/device_slot.h>

#include <memory>

namespace velmora::core {
struct 打印专用;
}  // namespace velmora::core

namespace velmora::session {

class Ui;

struct Context {
    core::打印专用& state;
    std::shared_ptr<output::DeviceSlot> devices;
    Ui& ui;

    output::Printer& printer() const { return devices->current(); }
};

}  // namespace velmora::session
