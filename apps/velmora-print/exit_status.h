#pragma once
// Exit statuses of velmora-print, as documented in --help and the README.
namespace velmora::print_cli {

enum ExitStatus : int {
    kPrinted = 0,      // the job ran to its end
    kCancelled = 1,    // a question of the job was answered Cancel (or No where that stops it)
    kBadInput = 2,     // an option, the database, the query or the layout is wrong
    kOutputError = 3,  // the printer, a PDF or picture file, or stdout failed
};

// A stop by a signal ends with 128 + the signal number: 130 for SIGINT, 143 for SIGTERM.
inline int exitStatusForSignal(int signal) { return 128 + signal; }

}  // namespace velmora::print_cli
