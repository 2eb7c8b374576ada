/*
 * Copies paper, font, colour and page-count values out of the shared record, so later changes to
 * the record reach layout and drawing only through a new call.
 */
#include <Velmora/core/page_format.h>

#include <Velmora/core/print_state.h>

namespace velmora::core {

PageFormat pageFormat(const 打印专用& s) {
    PageFormat f;
    f.paper = {s.lonPaperW, s.lonPaperH, s.lonLeft, isTrue(s.bolFanfold)};
    f.title = {s.strBtName, s.intBtSize, isTrue(s.bolBtBold), isTrue(s.bolBtUnder)};
    f.date = {s.strBrName, s.intBrSize, isTrue(s.bolBrBold), false};
    f.body = {s.strBbName, s.intBbSize, false, false};
    f.textColour = s.lonFore;
    f.pages = s.intPages;
    return f;
}

}  // namespace velmora::core
