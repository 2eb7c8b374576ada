#pragma once
// SIGINT and SIGTERM stop velmora-print cleanly: the handler only records the signal; at the next
// safe point (between rows, after a query step, after a CUPS hand-over) the program removes its
// temporary files, says on one stderr line how many pages were not printed, and exits 130 or 143.
// A second signal before that point ends the process at once, still removing the temporary files.

namespace velmora::print_cli {

void installSignalStop();

// What the stop line counts. Set when the print job starts; pages already taken by a CUPS queue
// count as printed, pages of an unfinished PDF do not (the PDF is not written).
void noteJobStarted();

// Runs the stop when a signal arrived; returns otherwise.
void stopIfSignalled();

}  // namespace velmora::print_cli
