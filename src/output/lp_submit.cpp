#include <Velmora/output/lp_submit_private.h>

#include <Velmora/platform/child_process.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>

#include <QRegularExpression>
#include <QStandardPaths>

namespace velmora::output {

namespace {

// A stop while lp hands a job over lets lp finish for a moment, so that the job is whole and can
// be cancelled by its id, rather than cut off somewhere; both are short enough for a stop to be
// over within a second.
constexpr int kLpStopGraceMs = 250;
constexpr int kCancelTimeoutMs = 400;

// Cancels the CUPS job whose id lp printed ("request id is QUEUE-12 (1 file(s))"). Part of a stop,
// so it does not itself give way to the stop; it is bounded in time instead.
void cancelJobNamedIn(const QByteArray& lpOutput) {
    const QRegularExpressionMatch id =
        QRegularExpression(QStringLiteral("request id is (\\S+)")).match(QString::fromLocal8Bit(lpOutput));
    if (!id.hasMatch()) return;
    const QString cancel = QStandardPaths::findExecutable(QStringLiteral("cancel"));
    if (!cancel.isEmpty()) platform::runChild(cancel, {id.captured(1)}, kCancelTimeoutMs, platform::StopPolicy::IgnoreStop);
}

}  // namespace

void submitToQueue(const QString& queue, const QString& file, const QStringList& options) {
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) throw platform::Error(platform::ErrorCode::LpNotInstalled, {});
    QStringList args{QStringLiteral("-d"), queue, QStringLiteral("-t"), QStringLiteral("Velmora")};
    args << options << QStringLiteral("--") << file;
    const platform::ChildRun handOver = platform::runChild(lp, args, kLpTimeoutMs, platform::StopPolicy::EndOnStop, kLpStopGraceMs);
    if (handOver.end == platform::ChildRun::End::Stopped) {
        // Stopped while lp handed the job over: lp is ended with its whole group, and a job it had
        // already created is cancelled rather than left half-wanted.
        cancelJobNamedIn(handOver.out);
        platform::stopIfInterrupted();
        throw platform::Error(platform::ErrorCode::HandOverStopped, {queue});
    }
    if (handOver.end == platform::ChildRun::End::TimedOut)
        throw platform::Error(platform::ErrorCode::QueueTimedOut, {queue});
    if (handOver.end == platform::ChildRun::End::FailedToStart)
        throw platform::Error(platform::ErrorCode::LpDidNotStart, {QString::fromLocal8Bit(handOver.err)});
    if (!handOver.succeeded()) {
        const QString reason = QString::fromLocal8Bit(handOver.err).trimmed();
        if (reason.isEmpty()) throw platform::Error(platform::ErrorCode::LpEndedWithStatus, {queue, QString::number(handOver.exitCode)});
        throw platform::Error(platform::ErrorCode::QueueRefusedJob, {queue, reason});
    }
    // Stopped just as lp finished: the job it queued is cancelled too.
    if (platform::interruptRequested() && platform::hasStopAction()) {
        cancelJobNamedIn(handOver.out);
        platform::stopIfInterrupted();
    }
}

}  // namespace velmora::output
