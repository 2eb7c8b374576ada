#pragma once
// SIGINT, SIGTERM, SIGHUP (a closed terminal, a dropped ssh session) and SIGQUIT (Ctrl-\) stop
// velmora-print cleanly: the handler only records the signal; at the next safe point (between
// rows, in every wait for a lock, a server, a child program or a descriptor, between pages) the
// program cancels a server's running query, removes its temporary files, ends its helper programs,
// says on one stderr line how many pages were not printed, and exits 128 + the signal's number
// (129, 130, 131, 143). When no safe point comes in time (a wait inside a library) or a second
// signal comes, a backstop thread does the same at once; the status stays the first signal's.
// A stop that comes once the job's file is in place with every page ends the run as printed.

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

// The job's file (a PDF or a text-mode stream) is in place holding `pages` pages: they count as
// printed. A stop that comes when every page of the job is in place has nothing left to stop:
// the run ends as printed (status 0), its line saying so, and the file stays.
void noteOutputInPlace(int pages);

// Runs the stop when a signal arrived; returns otherwise.
void stopIfSignalled();

}  // namespace velmora::print_cli
