/*
 * Puts a text-printing surface on a widget. Drawing calls go to the backing image, and painting
 * only copies the exposed part of it to the screen. Methods that depend on the widget's size first
 * bring the image to the current size and pixel ratio, then draw, then request a repaint.
 */
#include <Velmora/widgets/canvas.h>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace velmora::widgets {

Canvas::Canvas(QWidget* parent)
    : QWidget(parent),
      surface_(size(), widgets::logicalDpiX(this), widgets::logicalDpiY(this), devicePixelRatioF()) {
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // exposed area, which the image copy does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Canvas::~Canvas() = default;

void Canvas::rebuildImage() { surface_.resize(size(), devicePixelRatioF()); }

void Canvas::setForeColor(std::uint32_t bgr) { surface_.setTextColour(bgr); }

void Canvas::setBackColor(std::uint32_t bgr) {
    // The image is sized first so that the erasing reaches the widget's present edges.
    rebuildImage();
    surface_.setBackColour(bgr);
    update();
}

const QImage& Canvas::image() {
    rebuildImage();
    return surface_.image();
}

void Canvas::clear() {
    rebuildImage();
    surface_.clear();
    update();
}

double Canvas::twipsLeft() const { return pixelsToTwipsX(x(), this); }
double Canvas::twipsTop() const { return pixelsToTwipsY(y(), this); }
double Canvas::twipsWidth() const { return pixelsToTwipsX(width(), this); }
double Canvas::twipsHeight() const { return pixelsToTwipsY(height(), this); }
// Geometry is held in whole pixels, so a value may read back changed: at 96 dpi, 100 twips are
// 6.67 pixels, and twipsLeft() returns a multiple of 15.
void Canvas::setTwipsLeft(double twips) { move(twipsToPxX(twips, this), y()); }
void Canvas::setTwipsTop(double twips) { move(x(), twipsToPxY(twips, this)); }
// A negative size becomes 0, whereas positions may be negative.
void Canvas::setTwipsWidth(double twips) { resize(std::max(0, twipsToPxX(twips, this)), height()); }
void Canvas::setTwipsHeight(double twips) { resize(width(), std::max(0, twipsToPxY(twips, this))); }
void Canvas::setTwipsGeometry(double left, double top, double width, double height) {
    setGeometry(twipsToPxX(left, this), twipsToPxY(top, this), std::max(0, twipsToPxX(width, this)),
                std::max(0, twipsToPxY(height, this)));
}

void Canvas::setFontName(const QString& name) { surface_.setFontName(name); }
void Canvas::setFontSize(double points) { surface_.setFontSize(points); }
void Canvas::setFontBold(bool bold) { surface_.setFontBold(bold); }
void Canvas::setFontUnderline(bool underline) { surface_.setFontUnderline(underline); }

double Canvas::textWidth(const QString& text) { return surface_.textWidth(text); }
double Canvas::textHeight(const QString& text) { return surface_.textHeight(text); }

void Canvas::setScale(double left, double top, double right, double bottom) {
    rebuildImage();
    surface_.setScale(left, top, right, bottom);
}

void Canvas::print(const QString& text, bool lineEnd) {
    // Empty text leaves no marks, so the surface gets the call, including the line end, without a
    // repaint.
    if (text.isEmpty()) {
        surface_.print(text, lineEnd);
        return;
    }
    rebuildImage();
    surface_.print(text, lineEnd);
    // Rounds the drawn area outwards and adds two pixels on each side, so that glyph edges are
    // repainted too.
    update(surface_.lastDrawn().toAlignedRect().adjusted(-2, -2, 2, 2));
}

void Canvas::paintEvent(QPaintEvent* event) {
    rebuildImage();
    QPainter p(this);
    const QRect r = event->rect();
    const QImage& image = surface_.image();
    const qreal ratio = image.devicePixelRatio();
    // The target is in widget units but the source is in image pixels: at ratio 2, a rect at 10,
    // 20 sized 30 by 40 reads from 20, 40 sized 60 by 80.
    p.drawImage(QRectF(r), image,
                QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

void Canvas::resizeEvent(QResizeEvent* event) {
    rebuildImage();  // the user coordinates follow the new size
    QWidget::resizeEvent(event);
}

void Canvas::changeEvent(QEvent* event) {
    // Another screen may have another pixel ratio even when the widget's size stays the same.
    if (event->type() == QEvent::ScreenChangeInternal) rebuildImage();
    QWidget::changeEvent(event);
}

}  // namespace velmora::widgets
