#pragma once
// Output paths that name a descriptor rather than a file: /dev/stdout, /dev/fd/1,
// /proc/self/fd/1 and links to them are stdout, written as "-" is (after a shell's `>>` the PDF is
// appended to what the shell opened, which is what `>>` asks for); a name of any other descriptor
// is refused. Such a path is never treated as a file: the file behind the descriptor was opened by
// the shell, not named by the user, and replacing it would destroy it.
#include "options.h"

#include <QString>

namespace velmora::print_cli {

// The value to use for `option` (the value itself, or "-"); a refusal goes to `usage`. With
// `stdoutAllowed` false (a picture) stdout is refused too.
QString outputThroughDescriptor(const char* option, const QString& value, bool stdoutAllowed, Usage& usage);

}  // namespace velmora::print_cli
