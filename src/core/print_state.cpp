/*
 * Constructs the shared record on the first printState() call, all fields at their defaults.
 */
#include <Velmora/core/print_state.h>

namespace velmora::core {

打印专用& printState() {
    static 打印专用 state;
    return state;
}

}  // namespace velmora::core
