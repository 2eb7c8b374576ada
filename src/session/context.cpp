/*
 * Bundles the process-wide print state, printer and UI as references, copying none of them.
 */
#include <Velmora/session/context.h>

#include <Velmora/core/print_state.h>
#include <Velmora/output/printer.h>
#include <Velmora/session/ui.h>

namespace velmora::session {

Context processContext() { return {core::printState(), output::printer(), ui()}; }

}  // namespace velmora::session
