#pragma once
// --preview-png: the preview window's picture of one page. The only part of velmora-print that
// builds a widget: a preview window showing a copy of the run's session, grabbed offscreen.
#include "options.h"

namespace velmora::session {
class TableDocument;
}

namespace velmora::print_cli {

// Shows page o.page of `doc` in a preview window and writes its picture to o.previewPng
// (replaced atomically). Returns the exit status: kPrinted, kBadInput or kOutputError.
int savePreviewPicture(const session::TableDocument& doc, const Options& o);

}  // namespace velmora::print_cli
