/*
 * Puts one page of a loaded table into a PNG file. The page number is checked against the table's
 * page count, the page is painted on an in-memory image, and the image is then encoded into an
 * atomic file. The output file is opened only once the drawing is done, and every failure puts a
 * line on stderr and picks the exit status.
 */
#include "preview_picture.h"

#include "exit_status.h"

#include <Velmora/output/image_surface.h>
#include <Velmora/output/page_painter.h>
#include <Velmora/output/twips.h>
#include <Velmora/platform/atomic_file.h>
#include <Velmora/session/table_document.h>

#include <QFile>

#include <cstdio>

namespace velmora::print_cli {

namespace {
void fail(const QString& message) {
    std::fprintf(stderr, "velmora-print: %s\n", message.toUtf8().constData());
}
}  // namespace

int savePreviewPicture(const session::TableDocument& doc, const Options& o) {
    // Only the upper bound is tested here, since the page count comes from the loaded table: with
    // 3 pages, 3 goes on and 4 is refused.
    if (o.page.toInt() > doc.state().intPages) {
        fail(QStringLiteral("--page %1: the table has %2 page(s)").arg(o.page).arg(doc.state().intPages));
        return kBadInput;
    }
    // Drawing writes the title line into the table: it works on a copy so the print that may
    // follow starts from the table as loaded.
    core::TableText table = doc.table();
    const core::打印专用& state = doc.state();

    output::ImageSurface surface(state.lonPaperW, state.lonPaperH, output::screenDpiY());
    surface.setBackColour(state.lonBack);
    // Both callbacks hold the surface by reference, so it has to outlive the target.
    output::PreviewTarget target{surface, surface.widthTwips(), surface.heightTwips(),
                                  [&surface] { surface.clear(); },
                                  [&surface](std::uint32_t colour) { surface.setTextColour(colour); }};
    output::PreviewInput input{table, core::pageFormat(state), doc.style(), doc.title(), o.page, 0, doc.layout()};
    output::drawPreview(target, input);

    platform::AtomicFile file(o.previewPng);
    if (!file.open()) {
        fail("cannot write the preview picture " + o.previewPng + ": " + file.errorString());
        return kOutputError;
    }
    // A failed encoding is discarded before commit(), so a half-written picture never replaces an
    // earlier one.
    if (!surface.image().save(file.device(), "PNG")) {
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
