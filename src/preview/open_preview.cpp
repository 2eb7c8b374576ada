#include "preview/open_preview.h"

namespace velmora {
// Replaced by the preview window once it exists.
void openPreviewWindow() {}
}  // namespace velmora
