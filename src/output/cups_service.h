#pragma once
// Whether a CUPS scheduler answers, as lpstat sees it (it follows CUPS_SERVER and client.conf):
// a queue cannot be listed or printed to without one.
#include <Velmora/velmora_output_export.h>

#include <Velmora/platform/error.h>

#include <optional>

namespace velmora::output {

// None when the scheduler answers; otherwise why no print service is reachable (lpstat missing,
// no answer in time, lpstat's own words). Waits at most 30 seconds for lpstat -r; a stop request
// ends the wait.
VELMORA_OUTPUT_EXPORT std::optional<platform::Error> cupsServiceProblem();

}  // namespace velmora::output
