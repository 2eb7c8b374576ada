/*
 * Finds out whether printing is possible by running lpstat -r and reading its result. The checks
 * go from missing program to timeout to failed run, and the first that applies supplies the
 * message.
 */
#include <Velmora/output/cups_service.h>

#include <Velmora/platform/child_process.h>
#include <Velmora/platform/interrupt.h>

#include <QStandardPaths>

namespace velmora::output {

QString cupsServiceProblem() {
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty()) return QStringLiteral("no print service reachable: the CUPS client program lpstat is not installed");
    const platform::ChildRun p = platform::runChild(lpstat, {QStringLiteral("-r")}, 30000);
    // Comes before the result is judged, so that a stop request is not reported as a print
    // problem.
    platform::stopIfInterrupted();
    if (p.end == platform::ChildRun::End::TimedOut)
        return QStringLiteral("no print service reachable: the CUPS scheduler did not answer in time");
    const QString said = QString::fromLocal8Bit(p.out + p.err).trimmed();
    // A successful exit is not enough: output containing "not running" counts as a failure too.
    if (!p.succeeded() || said.contains(QStringLiteral("not running")))
        return QStringLiteral("no print service reachable (%1)").arg(said.isEmpty() ? QStringLiteral("lpstat -r failed") : said);
    return {};
}

}  // namespace velmora::output
