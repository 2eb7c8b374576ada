#pragma once
// Hands a finished spool file to a CUPS queue with the lp client, as every printer of this layer
// does: one file, one job.
#include <QString>
#include <QStringList>

namespace velmora::output {

// How long lp may take to hand a job over before it is stopped.
inline constexpr int kLpTimeoutMs = 120000;

// Runs `lp -d QUEUE -t Velmora OPTIONS -- FILE` and waits for it. Throws platform::Error when lp
// is not installed, does not finish in time (it is then killed) or refuses the job (with lp's
// own message). When a stop was requested while lp ran, the job lp made is cancelled and the
// stop goes ahead (platform::stopIfInterrupted), so no half-wanted job stays queued.
void submitToQueue(const QString& queue, const QString& file, const QStringList& options = {});

}  // namespace velmora::output
