#pragma once
#include <QPointer>

namespace velmora::widgets {
class PreviewWindow;
// Shows the preview window 打印 without blocking: creates and loads it into `owned` when that holds
// none, otherwise brings the open window forward without loading it again.
void openPreviewWindow(QPointer<PreviewWindow>& owned);
}  // namespace velmora::widgets
