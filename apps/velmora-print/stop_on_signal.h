#pragma once
// SIGINT, SIGTERM and SIGHUP (a closed terminal, a dropped ssh session) stop velmora-print
// cleanly: the handler only records the signal; at the next safe point (between rows, in every
// wait for a lock, a server or a child program, between pages) the program removes its temporary
// files, says on one stderr line how many pages were not printed, and exits 128 + the signal's
// number (129, 130, 143). A second signal ends the process at once, still removing the temporary
// files, and so does a backstop when no safe point comes within a second.

namespace velmora::core {
struct 打印专用;
}  // namespace velmora::core

namespace velmora::print_cli {

void installSignalStop();

// What the stop line counts. Set when the print job starts; pages already taken by a CUPS queue
// count as printed, pages of an unfinished PDF do not (the PDF is not written).
void noteJobStarted(const core::打印专用& state);
// Refreshes those figures (the page range and copies the job settled on, the pages a queue has
// taken) where a stop that cannot wait for the program can read them. Called as the job goes.
void noteJobProgress();

// Runs the stop when a signal arrived; returns otherwise.
void stopIfSignalled();

}  // namespace velmora::print_cli
