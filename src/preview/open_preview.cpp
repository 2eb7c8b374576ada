/*
 * Opens the preview window by forwarding a free function to PreviewWindow::open.
 */
#include "preview/open_preview.h"

#include "preview/preview_window.h"

namespace velmora {
void openPreviewWindow() { PreviewWindow::open(); }
}  // namespace velmora
