#pragma once
// Hands a finished spool file to a CUPS queue with the lp client, as every printer of this layer
// does: one file, one job.
#include <QString>
#include <QStringList>

namespace velmora::output {

// How long lp may take to hand a job over before it is ended.
inline constexpr int kLpTimeoutMs = 120000;

// Runs `lp -d QUEUE -t Velmora OPTIONS -- FILE` and waits for it without waiting past a stop.
// Throws platform::Error when lp is not installed or cannot start, does not finish in time or
// refuses the job (with lp's own message). A stop while lp runs (or just as it finishes) ends lp,
// cancels the job it made, so that no half-wanted job stays queued, and goes ahead
// (platform::stopIfInterrupted).
void submitToQueue(const QString& queue, const QString& file, const QStringList& options = {});

}  // namespace velmora::output
