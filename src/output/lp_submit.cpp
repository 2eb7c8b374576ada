#include <Velmora/output/lp_submit_private.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/interrupt.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace velmora::output {

void submitToQueue(const QString& queue, const QString& file, const QStringList& options) {
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty()) throw platform::Error("the CUPS client program lp is not installed");
    QStringList args{QStringLiteral("-d"), queue, QStringLiteral("-t"), QStringLiteral("Velmora")};
    args << options << QStringLiteral("--") << file;
    QProcess process;
    process.start(lp, args);
    if (!process.waitForFinished(kLpTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        throw platform::Error(QStringLiteral("the printer queue %1 did not take the job in time").arg(queue).toStdString());
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QString reason = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        if (reason.isEmpty()) reason = QStringLiteral("lp ended with status %1").arg(process.exitCode());
        throw platform::Error(QStringLiteral("the printer queue %1 refused the job: %2").arg(queue, reason).toStdString());
    }
    // Stopped while lp handed the job over: the job is cancelled, not left half-wanted.
    if (platform::interruptRequested() && platform::hasStopAction()) {
        const QRegularExpressionMatch id =
            QRegularExpression(QStringLiteral("request id is (\\S+)")).match(QString::fromLocal8Bit(process.readAllStandardOutput()));
        if (id.hasMatch()) {
            const QString cancel = QStandardPaths::findExecutable(QStringLiteral("cancel"));
            if (!cancel.isEmpty()) QProcess::execute(cancel, {id.captured(1)});
        }
        platform::stopIfInterrupted();
    }
}

}  // namespace velmora::output
