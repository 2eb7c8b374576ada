#pragma once
// The process-wide print state record for one test: fresh (every number 0, every text empty, no
// result set, as at library load) while the object lives, and as it was before afterwards. A
// fixture holds one as its first member, so that whatever else it sets up starts from a fresh
// record and nothing of one test reaches the next.
#include <Velmora/core/print_state.h>
#include "support/test_context.h"

namespace velmora::testing {

class FreshPrintState {
public:
    FreshPrintState() : saved_(velmora::testing::printState()) { velmora::testing::printState() = core::打印专用{}; }
    ~FreshPrintState() { velmora::testing::printState() = saved_; }
    FreshPrintState(const FreshPrintState&) = delete;
    FreshPrintState& operator=(const FreshPrintState&) = delete;

private:
    core::打印专用 saved_;
};

}  // namespace velmora::testing
