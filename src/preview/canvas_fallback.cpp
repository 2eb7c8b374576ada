/*
 * Draws text into a backing image that paintEvent copies to the screen, so output survives being
 * covered. The current position is kept in logical units: twips by default, or the units given to
 * setScale. print converts it to pixels, draws, and advances it by the measured text size
 * converted back to units. clear wipes the image and returns the position to the origin.
 */
#include "preview/canvas_binding.h"

#if !__has_include("platform/canvas.h")

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace velmora::platform {

namespace {
// Red sits in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
QColor fromBgr(std::uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    font_.setPointSizeF(9);
}

double Canvas::dpr() const { return devicePixelRatioF(); }

void Canvas::resizeEvent(QResizeEvent*) {
    // The image is sized in device pixels, while its pixel ratio lets painters keep using widget
    // coordinates. Earlier drawing is copied unscaled to the top-left corner.
    QImage next(size() * dpr(), QImage::Format_RGB32);
    next.setDevicePixelRatio(dpr());
    next.fill(fromBgr(back_));
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = next;
}

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // WA_OpaquePaintEvent stops Qt from erasing the background, so the whole exposed area has to
    // be filled here.
    p.fillRect(event->rect(), fromBgr(back_));
    p.drawImage(0, 0, image_);
}

void Canvas::clear() {
    // A canvas not shown yet has had no resize event: size the image now.
    if (image_.size() != size() * dpr()) resizeEvent(nullptr);
    image_.fill(fromBgr(back_));
    x_ = scaled_ ? left_ : 0;
    y_ = scaled_ ? top_ : 0;
    update();
}

void Canvas::setForeColor(std::uint32_t bgr) { fore_ = bgr; }
// Changing the background erases what was printed, so set it before drawing.
void Canvas::setBackColor(std::uint32_t bgr) {
    back_ = bgr;
    clear();
}

void Canvas::setFontName(const QString& name) { font_.setFamily(name); }
void Canvas::setFontSize(double points) { font_.setPointSizeF(points > 0 ? points : 1); }
void Canvas::setFontBold(bool bold) { font_.setBold(bold); }
void Canvas::setFontUnderline(bool underline) { font_.setUnderline(underline); }

double Canvas::unitsPerPixelX() const {
    if (scaled_ && width() > 0) return (right_ - left_) / width();
    // Without a scale one unit is a twip: at 96 dpi a pixel spans 15 units.
    return 1440.0 / logicalDpiX();
}
double Canvas::unitsPerPixelY() const {
    if (scaled_ && height() > 0) return (bottom_ - top_) / height();
    return 1440.0 / logicalDpiY();
}

double Canvas::textWidth(const QString& text) {
    return QFontMetricsF(font_, this).horizontalAdvance(text) * unitsPerPixelX();
}
double Canvas::textHeight(const QString&) { return QFontMetricsF(font_, this).height() * unitsPerPixelY(); }

void Canvas::setScale(double left, double top, double right, double bottom) {
    scaled_ = true;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    x_ = left;
    y_ = top;
}

void Canvas::print(const QString& text, bool lineEnd) {
    // With a scale from 100 to 1100 over 500 pixels a unit is half a pixel, so x_ = 300 lands on
    // pixel 100.
    const double px = (x_ - (scaled_ ? left_ : 0)) / unitsPerPixelX();
    const double py = (y_ - (scaled_ ? top_ : 0)) / unitsPerPixelY();
    if (!text.isEmpty() && !image_.isNull()) {
        QPainter p(&image_);
        p.setFont(font_);
        p.setPen(fromBgr(fore_));
        // drawText places the baseline, whereas y_ marks the top of the line; the ascent bridges
        // the two.
        p.drawText(QPointF(px, py + QFontMetricsF(font_, this).ascent()), text);
        update();
    }
    if (lineEnd) {
        x_ = 0;
        y_ += textHeight(text);
    } else {
        x_ += textWidth(text);
    }
}

}  // namespace velmora::platform

#endif
