#include <Velmora/output/output_target.h>

#include <Velmora/output/cups_queues.h>
#include <Velmora/output/twips.h>
#include <Velmora/platform/error.h>

#include <QFileInfo>
#include <QPageSize>

namespace velmora::output {

QString checkedQueue(const QString& queue) {
    const QString name = queue.isEmpty() ? cupsDefaultQueue() : queue;
    if (name.isEmpty()) throw platform::Error("there is no default printer queue");
    if (!cupsQueueExists(name))
        throw platform::Error(QStringLiteral("there is no printer queue named \"%1\"").arg(name).toStdString());
    return name;
}

void checkWritableFile(const QString& path, const QString& what) {
    const QFileInfo info(path);
    const QFileInfo dir(info.absolutePath());
    if (!dir.isDir())
        throw platform::Error(QStringLiteral("cannot write the %1 %2: the folder %3 does not exist")
                                  .arg(what, path, info.absolutePath())
                                  .toStdString());
    if (info.isDir()) throw platform::Error(QStringLiteral("cannot write the %1 %2: it is a folder").arg(what, path).toStdString());
    if (info.exists() && !info.isFile())
        throw platform::Error(QStringLiteral("cannot write the %1 %2: it is not a regular file").arg(what, path).toStdString());
    if ((info.exists() && !info.isWritable()) || (!info.exists() && !dir.isWritable()))
        throw platform::Error(QStringLiteral("cannot write the %1 %2: permission denied").arg(what, path).toStdString());
}

QSizeF paperTwips(const QPageLayout& layout) {
    const QPageSize size = layout.pageSize();
    QSizeF twips;
    if (size.definitionUnits() == QPageSize::Millimeter)
        twips = size.definitionSize() * platform::kTwipsPerMillimetre;
    else if (size.definitionUnits() == QPageSize::Inch)
        twips = size.definitionSize() * kTwipsPerInch;
    else if (size.definitionUnits() == QPageSize::Point)
        twips = size.definitionSize() * kTwipsPerPoint;
    else
        twips = size.size(QPageSize::Point) * kTwipsPerPoint;
    if (layout.orientation() == QPageLayout::Landscape) twips.transpose();
    return twips;
}

}  // namespace velmora::output
