/*
 * Runs lpstat -r once and turns the outcome into an optional error, checking for a missing program
 * before a timeout and a bad answer.
 */
#include <Velmora/output/cups_service.h>

#include <Velmora/platform/child_process.h>
#include <Velmora/platform/interrupt.h>

#include <QStandardPaths>

namespace velmora::output {

std::optional<platform::Error> cupsServiceProblem() {
    using platform::ErrorCode;
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty()) return platform::Error(ErrorCode::LpstatNotInstalled, {});
    const platform::ChildRun p = platform::runChild(lpstat, {QStringLiteral("-r")}, 30000);
    // Comes before the result is judged, so a stop request is not reported as a CUPS failure.
    platform::stopIfInterrupted();
    if (p.end == platform::ChildRun::End::TimedOut)
        return platform::Error(ErrorCode::CupsDidNotAnswer, {});
    const QString said = QString::fromLocal8Bit(p.out + p.err).trimmed();
    // A zero exit status is not enough: output saying "not running" also counts as failure.
    if (!p.succeeded() || said.contains(QStringLiteral("not running")))
        return platform::Error(ErrorCode::CupsNotRunning, {said.isEmpty() ? QStringLiteral("lpstat -r failed") : said});
    return std::nullopt;
}

}  // namespace velmora::output
