/*
 * Passes the caller's window slot on to PreviewWindow::open(), which does the work.
 */
#include <Velmora/widgets/open_preview.h>

#include <Velmora/widgets/preview_window.h>

namespace velmora::widgets {
void openPreviewWindow(QPointer<PreviewWindow>& owned) { PreviewWindow::open(owned); }
}  // namespace velmora::widgets
