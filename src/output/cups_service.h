#pragma once
// Whether a CUPS scheduler answers, as lpstat sees it (it follows CUPS_SERVER and client.conf):
// a queue cannot be listed or printed to without one.
#include <Velmora/velmora_output_export.h>

#include <QString>

namespace velmora::output {

// Empty when the scheduler answers; otherwise why no print service is reachable ("no print
// service reachable: ..."). Waits at most 30 seconds for lpstat -r; a stop request ends the wait.
VELMORA_OUTPUT_EXPORT QString cupsServiceProblem();

}  // namespace velmora::output
