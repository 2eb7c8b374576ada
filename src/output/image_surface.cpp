/*
 * Draws lines of text onto a QImage and keeps a cursor in twips or user coordinates. print() has
 * the chosen font's GridLayouter lay a line out, paints it at the cursor's device position and
 * then advances the cursor. The layouter measures on measure_, a separate image at the same DPI,
 * so resize() can replace image_ without touching the font. updateScale() sets the coordinate axes
 * from logical_ and has to run after that size changes.
 */
#include <Velmora/output/image_surface.h>

#include <Velmora/output/fonts.h>
#include <Velmora/platform/error.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora::output {

namespace {
constexpr double kInchesPerMetre = 1 / 0.0254;

// QImage holds whole dots per metre, so 96 dpi comes to 3779.53 and is stored as 3780.
void setDpi(QImage& image, double dpiX, double dpiY) {
    image.setDotsPerMeterX(int(std::lround(dpiX * kInchesPerMetre)));
    image.setDotsPerMeterY(int(std::lround(dpiY * kInchesPerMetre)));
}
}  // namespace

QColor colorFromBgr(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

std::uint32_t bgrFromColor(const QColor& color) {
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
           (std::uint32_t(color.blue()) << 16);
}

// updateScale() is called here as well as from resize(), because resize() skips it when the
// requested size equals the initial 0 × 0, and the axes would then not get the DPI.
ImageSurface::ImageSurface(const QSize& logicalPixels, double dpiX, double dpiY, qreal ratio)
    : unitsX_{dpiX}, unitsY_{dpiY} {
    ensureFonts();
    measure_ = QImage(1, 1, QImage::Format_RGB32);
    setDpi(measure_, dpiX, dpiY);
    updateScale();
    resize(logicalPixels, ratio);
}

ImageSurface::ImageSurface(double widthTwips, double heightTwips, double dpi)
    : ImageSurface(QSize(std::max(1, DeviceUnits{dpi}.wholeFromTwips(widthTwips)),
                         std::max(1, DeviceUnits{dpi}.wholeFromTwips(heightTwips))),
                   dpi, dpi) {}

ImageSurface::~ImageSurface() = default;

// A logical size of 0 still gets one pixel, so that there is an image to paint on. Fractions round
// up: 101 logical pixels at ratio 1.5 make 151.5, hence 152.
void ImageSurface::resize(const QSize& logicalPixels, qreal ratio) {
    const QSize logical(std::max(0, logicalPixels.width()), std::max(0, logicalPixels.height()));
    const QSize pixels(std::max(1, int(std::ceil(logical.width() * ratio))),
                       std::max(1, int(std::ceil(logical.height() * ratio))));
    const bool scaleChanges = logical != logical_;
    logical_ = logical;
    // Comes before the early return: widths 0 and 1 at ratio 1 share a one-pixel image, yet a user
    // scale applies only to the second.
    if (scaleChanges) updateScale();
    if (!image_.isNull() && image_.size() == pixels && image_.devicePixelRatio() == ratio) return;
    QImage next(pixels, QImage::Format_RGB32);
    next.setDevicePixelRatio(ratio);
    setDpi(next, unitsX_.dpi, unitsY_.dpi);
    next.fill(colorFromBgr(back_));
    if (!image_.isNull()) {
        // The old image is painted by its own pixel ratio, so the drawing keeps its logical size
        // when the ratio changes. The inner scope ends the painter before the image is moved.
        QPainter p(&next);
        p.drawImage(QPointF(0, 0), image_);
    }
    image_ = std::move(next);
}

double ImageSurface::widthTwips() const { return unitsX_.toTwips(logical_.width()); }
double ImageSurface::heightTwips() const { return unitsY_.toTwips(logical_.height()); }

// While either side is 0 the axes fall back to twips; the user edges stay stored and apply again
// once resize() gives both sides a length.
void ImageSurface::updateScale() {
    if (userScale_ && logical_.width() > 0 && logical_.height() > 0) {
        at_.xs.setUser(scaleLeft_, scaleRight_, logical_.width());
        at_.ys.setUser(scaleTop_, scaleBottom_, logical_.height());
    } else {
        at_.xs.setTwips(unitsX_.dpi);
        at_.ys.setTwips(unitsY_.dpi);
    }
}

void ImageSurface::setBackColour(std::uint32_t bgr) {
    back_ = bgr & 0xFFFFFF;
    clear();
}

// The position is 0, 0 in the current coordinates, which is not the top-left corner when
// setScale() put other values there.
void ImageSurface::clear() {
    image_.fill(colorFromBgr(back_));
    at_.x = at_.y = 0;
}

GridLayouter& ImageSurface::font() {
    return *font_.form([this] { return std::make_unique<GridLayouter>(font_.font(), &measure_); });
}

void ImageSurface::setFontName(const QString& name) { font_.setName(name); }
void ImageSurface::setFontSize(double points) { font_.setSize(points); }
void ImageSurface::setFontBold(bool bold) { font_.setBold(bold); }
void ImageSurface::setFontUnderline(bool underline) { font_.setUnderline(underline); }

// Uses the real advances, whereas print() moves by the laid-out width, so on the grid the two can
// differ.
double ImageSurface::textWidth(const QString& text) {
    return at_.xs.lengthToUser(font().metrics().horizontalAdvance(text));
}
double ImageSurface::textHeight(const QString&) { return at_.ys.lengthToUser(font().lineStep()); }

void ImageSurface::setScale(double left, double top, double right, double bottom) {
    requireScaleArea(left, top, right, bottom);
    userScale_ = true;
    scaleLeft_ = left;
    scaleTop_ = top;
    scaleRight_ = right;
    scaleBottom_ = bottom;
    updateScale();
    at_.x = left;
    at_.y = top;
}

void ImageSurface::print(const QString& text, bool lineEnd) {
    GridLayouter& layouter = font();
    qreal width = 0;
    lastDrawn_ = QRectF();
    if (!text.isEmpty()) {
        const GridLine line = layouter.layout(text);
        width = line.width;
        QPointF at = at_.device();
        // Each line starts on a whole device pixel row: a rule glyph drawn across two pixel rows
        // looks doubled and grey on screen. The position itself keeps its fractions, so the rows
        // stay within half a pixel of the printer's.
        const qreal ratio = image_.devicePixelRatio();
        // At ratio 1.5, y = 10.4 is device row 15.6, which rounds to 16 and gives y = 10.67.
        at.setY(std::round(at.y() * ratio) / ratio);
        {
            QPainter p(&image_);
            p.setPen(colorFromBgr(text_));
            drawGridLine(p, at, line, layouter);
        }
        lastDrawn_ = QRectF(at, QSizeF(width, layouter.metrics().height()));
    }
    at_.advance(width, layouter.lineStep(), lineEnd);
}

}  // namespace velmora::output
