#pragma once
// The control's icon, drawn by code so it stays crisp at any size: a sheet with a title and a
// ruled table. Used by the control's face, the About box and the Designer plugin.
#include <Velmora/velmora_widgets_export.h>

#include <QPixmap>
#include <QRectF>

class QPainter;

namespace velmora::widgets {

// Draws the icon filling `target` (any units the painter uses).
void drawControlIcon(QPainter& painter, const QRectF& target);
// The icon as a transparent pixmap of the given size in device-independent pixels.
VELMORA_WIDGETS_EXPORT QPixmap controlIconPixmap(int width, int height, double devicePixelRatio = 1.0);

}  // namespace velmora::widgets
