#include "widgets/canvas.h"

#include "platform/error.h"
#include "output/fonts.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace velmora::platform {

namespace {
constexpr double kInchesPerMetre = 1 / 0.0254;

void setDpi(QImage& image, double dpiX, double dpiY) {
    image.setDotsPerMeterX(int(std::lround(dpiX * kInchesPerMetre)));
    image.setDotsPerMeterY(int(std::lround(dpiY * kInchesPerMetre)));
}
}  // namespace

QColor colorFromBgr(std::uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

std::uint32_t bgrFromColor(const QColor& color) {
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) | (std::uint32_t(color.blue()) << 16);
}

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    ensureFonts();
    setAttribute(Qt::WA_OpaquePaintEvent);
    dpiX_ = platform::logicalDpiX(this);
    dpiY_ = platform::logicalDpiY(this);
    measure_ = QImage(1, 1, QImage::Format_RGB32);
    setDpi(measure_, dpiX_, dpiY_);
    updateScale();
    rebuildImage();
}

Canvas::~Canvas() = default;

void Canvas::rebuildImage() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(std::max(1, int(std::ceil(width() * ratio))), std::max(1, int(std::ceil(height() * ratio))));
    if (!image_.isNull() && image_.size() == pixels && image_.devicePixelRatio() == ratio) return;
    QImage next(pixels, QImage::Format_RGB32);
    next.setDevicePixelRatio(ratio);
    setDpi(next, dpiX_, dpiY_);
    next.fill(colorFromBgr(back_));
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(QPointF(0, 0), image_);
    }
    image_ = std::move(next);
}

void Canvas::updateScale() {
    if (userScale_ && width() > 0 && height() > 0) {
        at_.xs.setUser(scaleLeft_, scaleRight_, width());
        at_.ys.setUser(scaleTop_, scaleBottom_, height());
    } else {
        at_.xs.setTwips(dpiX_);
        at_.ys.setTwips(dpiY_);
    }
}

void Canvas::setForeColor(std::uint32_t bgr) { fore_ = bgr & 0xFFFFFF; }

void Canvas::setBackColor(std::uint32_t bgr) {
    back_ = bgr & 0xFFFFFF;
    clear();
}

const QImage& Canvas::image() {
    rebuildImage();
    return image_;
}

void Canvas::clear() {
    rebuildImage();
    image_.fill(colorFromBgr(back_));
    at_.x = at_.y = 0;
    update();
}

double Canvas::twipsLeft() const { return pixelsToTwipsX(x(), this); }
double Canvas::twipsTop() const { return pixelsToTwipsY(y(), this); }
double Canvas::twipsWidth() const { return pixelsToTwipsX(width(), this); }
double Canvas::twipsHeight() const { return pixelsToTwipsY(height(), this); }
void Canvas::setTwipsLeft(double twips) { move(twipsToPxX(twips, this), y()); }
void Canvas::setTwipsTop(double twips) { move(x(), twipsToPxY(twips, this)); }
void Canvas::setTwipsWidth(double twips) { resize(std::max(0, twipsToPxX(twips, this)), height()); }
void Canvas::setTwipsHeight(double twips) { resize(width(), std::max(0, twipsToPxY(twips, this))); }
void Canvas::setTwipsGeometry(double left, double top, double width, double height) {
    setGeometry(twipsToPxX(left, this), twipsToPxY(top, this), std::max(0, twipsToPxX(width, this)),
                std::max(0, twipsToPxY(height, this)));
}

GridLayouter& Canvas::font() {
    if (!current_) {
        const QString key = QStringLiteral("%1|%2|%3%4")
                                .arg(fontName_)
                                .arg(fontSize_, 0, 'g', 17)
                                .arg(bold_ ? 'B' : '-')
                                .arg(underline_ ? 'U' : '-');
        auto& slot = layouters_[key];
        if (!slot) slot = std::make_unique<GridLayouter>(surfaceFont(fontName_, fontSize_, bold_, underline_), &measure_);
        current_ = slot.get();
    }
    return *current_;
}

void Canvas::setFontName(const QString& name) {
    fontName_ = name;
    current_ = nullptr;
}
void Canvas::setFontSize(double points) {
    if (!(points > 0) || !std::isfinite(points))
        throw Error(QStringLiteral("font size %1 pt is not valid: it must be greater than 0").arg(points).toStdString());
    fontSize_ = points;
    current_ = nullptr;
}
void Canvas::setFontBold(bool bold) {
    bold_ = bold;
    current_ = nullptr;
}
void Canvas::setFontUnderline(bool underline) {
    underline_ = underline;
    current_ = nullptr;
}

double Canvas::textWidth(const QString& text) { return at_.xs.lengthToUser(font().metrics().horizontalAdvance(text)); }
double Canvas::textHeight(const QString&) { return at_.ys.lengthToUser(font().lineStep()); }

void Canvas::setScale(double left, double top, double right, double bottom) {
    if (!(right - left != 0) || !(bottom - top != 0) || !std::isfinite(right - left) || !std::isfinite(bottom - top))
        throw Error(QStringLiteral("the scale %1, %2 – %3, %4 spans no area").arg(left).arg(top).arg(right).arg(bottom).toStdString());
    userScale_ = true;
    scaleLeft_ = left;
    scaleTop_ = top;
    scaleRight_ = right;
    scaleBottom_ = bottom;
    updateScale();
    at_.x = left;
    at_.y = top;
}

void Canvas::print(const QString& text, bool lineEnd) {
    GridLayouter& layouter = font();
    qreal width = 0;
    if (!text.isEmpty()) {
        rebuildImage();
        const GridLine line = layouter.layout(text);
        width = line.width;
        const QPointF at = at_.device();
        {
            QPainter p(&image_);
            p.setPen(colorFromBgr(fore_));
            drawGridLine(p, at, line, layouter);
        }
        update(QRectF(at, QSizeF(width, layouter.metrics().height())).toAlignedRect().adjusted(-2, -2, 2, 2));
    }
    at_.advance(width, layouter.lineStep(), lineEnd);
}

void Canvas::paintEvent(QPaintEvent* event) {
    rebuildImage();
    QPainter p(this);
    const QRect r = event->rect();
    const qreal ratio = image_.devicePixelRatio();
    p.drawImage(QRectF(r), image_, QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

void Canvas::resizeEvent(QResizeEvent* event) {
    rebuildImage();
    updateScale();
    QWidget::resizeEvent(event);
}

void Canvas::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ScreenChangeInternal) rebuildImage();
    QWidget::changeEvent(event);
}

}  // namespace velmora::platform
