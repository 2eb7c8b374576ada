#pragma once
namespace velmora {
// Shows the preview window 打印 without blocking: creates and loads it when its instance slot is
// empty, otherwise brings the open window forward without loading it again.
void openPreviewWindow();
}  // namespace velmora
