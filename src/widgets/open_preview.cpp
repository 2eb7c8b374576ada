#include "widgets/open_preview.h"

#include "widgets/preview_window.h"

namespace velmora {
void openPreviewWindow(QPointer<PreviewWindow>& owned) { PreviewWindow::open(owned); }
}  // namespace velmora
