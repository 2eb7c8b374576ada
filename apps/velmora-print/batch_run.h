#pragma once
#include "options.h"

namespace velmora::print_cli {
// Runs one batch job; returns the exit status (0 done, 1 refused or failed).
int runBatch(const Options& options);
}  // namespace velmora::print_cli
