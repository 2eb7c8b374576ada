#include "preview_picture.h"

#include "exit_status.h"

#include "platform/atomic_file.h"
#include "session/table_document.h"
#include "widgets/preview_window.h"

#include <QFile>
#include <QLineEdit>
#include <QPixmap>

#include <cstdio>

namespace velmora::print_cli {

namespace {
void fail(const QString& message) { std::fprintf(stderr, "velmora-print: %s\n", message.toUtf8().constData()); }
}  // namespace

int savePreviewPicture(const session::TableDocument& doc, const Options& o) {
    if (o.page.toInt() > doc.state().intPages) {
        fail(QStringLiteral("--page %1: the table has %2 page(s)").arg(o.page).arg(doc.state().intPages));
        return kBadInput;
    }
    PreviewWindow window(doc);
    window.show();
    window.Text3->setText(o.page);
    window.Text3_LostFocus();
    platform::AtomicFile file(o.previewPng);
    if (!file.open()) {
        fail("cannot write the preview picture " + o.previewPng + ": " + file.errorString());
        return kOutputError;
    }
    if (!window.grab().save(file.device(), "PNG")) {
        file.discard();
        fail("cannot write the preview picture " + o.previewPng + ": the picture could not be encoded");
        return kOutputError;
    }
    if (!file.commit()) {
        fail("cannot write the preview picture " + o.previewPng + ": " + file.errorString());
        return kOutputError;
    }
    return kPrinted;
}

}  // namespace velmora::print_cli
