#pragma once
// The record, printer and UI seam of the tests that drive a session or a dialog without a
// control: one record for the test program (a control has its own, Velmora::printState()), the
// process-wide printer and UI seam that the fixtures replace.
#include <Velmora/core/print_state.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/printer.h>
#include <Velmora/session/context.h>
#include <Velmora/session/ui.h>

namespace velmora::testing {

inline core::打印专用& printState() {
    static core::打印专用 state;
    return state;
}

inline session::Context processContext() {
    return {printState(), output::DeviceSlot::over(output::printer()), session::ui()};
}

}  // namespace velmora::testing
