/*
 * Sorts an output path by what stands behind it: a plain file name passes through, this process's
 * stdout becomes "-" where that is allowed, and any other descriptor is refused through `usage`.
 * parseCommandLine runs its output options through here, so the checks that follow meet a single
 * spelling of stdout.
 */
#include "descriptor_outputs.h"

#include <Velmora/platform/output_paths.h>

namespace velmora::print_cli {

QString outputThroughDescriptor(const char* option, const QString& value, bool stdoutAllowed, Usage& usage) {
    if (value.isEmpty() || value == QLatin1String("-")) return value;
    const platform::DescriptorPath behind = platform::descriptorBehind(value);
    if (!behind.isDescriptor) return value;
    const QString named = QStringLiteral("%1 %2").arg(QLatin1String(option), value);
    // Ownership is tested before the number: descriptor 1 of another process is not this run's
    // stdout and must not turn into "-".
    if (!behind.ofThisProcess)
        usage.refuse(QStringLiteral("%1 names a descriptor of another process, not a file: give a file name").arg(named));
    else if (behind.descriptor == 1 && stdoutAllowed)
        return QStringLiteral("-");
    else if (behind.descriptor == 1)
        usage.refuse(QStringLiteral("%1 names standard output; %2 writes to a file only: give a file name").arg(named, QLatin1String(option)));
    else if (behind.descriptor == 2)
        usage.refuse(QStringLiteral("%1 names standard error, where the messages go: give a file name%2")
                         .arg(named, stdoutAllowed ? QStringLiteral(", or - for stdout") : QString()));
    else
        usage.refuse(QStringLiteral("%1 names descriptor %2, not a file: give a file name%3")
                         .arg(named)
                         .arg(behind.descriptor)
                         .arg(stdoutAllowed ? QStringLiteral(", or - for stdout (with 1>&%1 for that descriptor)").arg(behind.descriptor)
                                            : QString()));
    // A refused value comes back unchanged, so the result does not show the refusal; the caller
    // has to ask `usage`.
    return value;
}

}  // namespace velmora::print_cli
