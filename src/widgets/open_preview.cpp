#include "widgets/open_preview.h"

#include "widgets/preview_window.h"

namespace velmora {
void openPreviewWindow() { PreviewWindow::open(); }
}  // namespace velmora
