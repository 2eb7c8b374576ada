#pragma once
// --preview-png: the preview's picture of one page, drawn on an image one paper large by the page
// painter the preview window draws with, without any window.
#include "options.h"

namespace velmora::session {
class TableDocument;
}  // namespace velmora::session

namespace velmora::print_cli {

// Draws page o.page of `doc` as the preview shows it (paper colours, ruler, the page's lines from
// the top) and writes the picture to o.previewPng (replaced atomically). `doc` is left as it was.
// Returns the exit status: kPrinted, kBadInput or kOutputError.
int savePreviewPicture(const session::TableDocument& doc, const Options& o);

}  // namespace velmora::print_cli
