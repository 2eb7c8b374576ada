#include "core/print_state.h"

namespace velmora {

打印专用& printState() {
    static 打印专用 state;
    return state;
}

}  // namespace velmora
