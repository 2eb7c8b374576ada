/*
 * Refuses a print queue or output file that cannot be used, and measures a page layout's paper in
 * twips. The functions keep no state and stand alone; each check reports failure by throwing
 * platform::Error, so a normal return means it passed. The file check only looks and opens
 * nothing, so the writer still has to test its own writes.
 */
#include <Velmora/output/output_target.h>

#include <Velmora/output/cups_queues.h>
#include <Velmora/output/twips.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/write_failure.h>

#include <QFile>

#include <QFileInfo>

#include <cerrno>
#include <QPageSize>

namespace velmora::output {

QString checkedQueue(const QString& queue) {
    using platform::ErrorCode;
    const QString name = queue.isEmpty() ? cupsDefaultQueue() : queue;
    if (name.isEmpty()) throw platform::Error(ErrorCode::NoDefaultQueue, {});
    // The system's default passes through the same test, so a default that names no existing queue
    // is refused too.
    if (!cupsQueueExists(name)) throw platform::Error(ErrorCode::NoSuchQueue, {name});
    return name;
}

void checkWritableFile(const QString& path, OutputFileKind kind) {
    using platform::ErrorCode;
    const bool pdf = kind == OutputFileKind::Pdf;
    const QFileInfo info(path);
    const QFileInfo dir(info.absolutePath());
    if (!dir.isDir())
        throw platform::Error(pdf ? ErrorCode::PdfFileFolderMissing : ErrorCode::TextFileFolderMissing, {path, info.absolutePath()});
    if (info.isDir()) throw platform::Error(pdf ? ErrorCode::PdfFileIsFolder : ErrorCode::TextFileIsFolder, {path});
    if (info.exists() && !info.isFile())
        throw platform::Error(pdf ? ErrorCode::PdfFileNotRegular : ErrorCode::TextFileNotRegular, {path});
    // An existing file needs write permission of its own; a new one needs it on the folder.
    if ((info.exists() && !info.isWritable()) || (!info.exists() && !dir.isWritable()))
        throw platform::Error(pdf ? ErrorCode::PdfFileNotWritable : ErrorCode::TextFileNotWritable, {path});
}

void checkFlushed(QFile& file, platform::ErrorCode code, QStringList args) {
    // Cleared first, so that an errno left by some earlier call is not reported as the reason.
    errno = 0;
    // The file's error is tested too, because an earlier write may have failed although this flush
    // succeeds.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = platform::writeFailureReason(file, errno);
        args << (reason.isEmpty() ? file.errorString() : reason);
        throw platform::Error(code, args);
    }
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
    // The definition size is upright, so landscape swaps it: Letter, 8.5 by 11 inches, gives 15840
    // by 12240 twips.
    if (layout.orientation() == QPageLayout::Landscape) twips.transpose();
    return twips;
}

}  // namespace velmora::output
