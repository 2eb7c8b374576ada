#pragma once
// The text model of the printer drawn on a QImage at a given resolution: what the preview canvas
// shows on screen, and a preview picture written without any window. Lengths are twips at the
// image's DPI until setScale() gives user coordinates, which then follow the image when it is
// resized; text is measured with fractional advances and drawn on the cell grid.
//
// The image may carry a device pixel ratio (a window on a high-DPI screen): its size in logical
// pixels is what the coordinates span, and it holds ratio × as many pixels so text stays crisp.
#include <Velmora/velmora_output_export.h>

#include <Velmora/core/surface.h>
#include <Velmora/output/chosen_font.h>
#include <Velmora/output/grid_text.h>
#include <Velmora/output/twips.h>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <memory>

namespace velmora::output {

// Colours as 0x00BBGGRR values.
VELMORA_OUTPUT_EXPORT QColor colorFromBgr(std::uint32_t bgr);
VELMORA_OUTPUT_EXPORT std::uint32_t bgrFromColor(const QColor& color);

class VELMORA_OUTPUT_EXPORT ImageSurface : public core::TextSurface {
public:
    // An image `widthTwips` × `heightTwips` large at `dpi` dots per inch (at least one pixel each
    // way), white, with black text.
    ImageSurface(double widthTwips, double heightTwips, double dpi = kStandardDpi);
    // An image of `logicalPixels` at dpiX × dpiY logical dots per inch and the pixel ratio.
    ImageSurface(const QSize& logicalPixels, double dpiX, double dpiY, qreal ratio = 1);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // Gives the image a new size in logical pixels (negative counts as 0) and pixel ratio, keeping
    // what is drawn at its top-left corner; new parts get the background.
    void resize(const QSize& logicalPixels, qreal ratio = 1);
    QSize logicalSize() const { return logical_; }
    double widthTwips() const;
    double heightTwips() const;

    void setTextColour(std::uint32_t bgr) { text_ = bgr & 0xFFFFFF; }
    std::uint32_t textColour() const { return text_; }
    // Changing the background erases the drawing.
    void setBackColour(std::uint32_t bgr);
    std::uint32_t backColour() const { return back_; }
    // Erases the drawing to the background colour; the position goes back to 0, 0.
    void clear();

    // The drawing (device pixels, with the device pixel ratio and the DPI set).
    const QImage& image() const { return image_; }
    // Where the last print() drew, in logical pixels; empty when it drew nothing.
    const QRectF& lastDrawn() const { return lastDrawn_; }

    void setFontName(const QString& name) override;
    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setFontUnderline(bool underline) override;
    QString fontName() const override { return font_.name(); }
    double fontSize() const override { return font_.size(); }
    bool fontBold() const override { return font_.bold(); }
    bool fontUnderline() const override { return font_.underline(); }
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void setScale(double left, double top, double right, double bottom) override;
    double currentX() const override { return at_.x; }
    double currentY() const override { return at_.y; }
    void setCurrentX(double x) override { at_.x = x; }
    void setCurrentY(double y) override { at_.y = y; }
    void print(const QString& text, bool lineEnd = true) override;

private:
    GridLayouter& font();
    void updateScale();

    std::uint32_t text_ = 0x000000;
    std::uint32_t back_ = 0xFFFFFF;
    DeviceUnits unitsX_, unitsY_;
    QSize logical_{0, 0};
    QImage image_;
    QImage measure_;  // 1 × 1 at the logical DPI: the device text is measured and laid out on
    QRectF lastDrawn_;

    ChosenFont<std::unique_ptr<GridLayouter>> font_;

    bool userScale_ = false;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleRight_ = 0, scaleBottom_ = 0;
    TextCursor at_;
};

}  // namespace velmora::output
