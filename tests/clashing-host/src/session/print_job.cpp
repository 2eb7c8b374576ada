/*
 * Joins report name and copy count; a single copy still prints as ×1.
 */
#include "session/print_job.h"

namespace session {

std::string describe(const PrintJob& job) { return job.report + " ×" + std::to_string(job.copies); }

}  // namespace session
