#pragma once
// A picture box used as a canvas: the text model of the printer on a widget, drawn into a backing
// image that survives being covered and is repainted on expose. The image is kept at the screen's
// device pixel ratio, so text stays crisp on high-DPI screens. Lengths are twips at the screen's
// logical DPI until setScale() gives user coordinates; text is measured with fractional advances.
#include <Velmora/velmora_widgets_export.h>

#include "output/grid_text.h"
#include "core/surface.h"
#include "output/twips.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>

namespace velmora::platform {

// Colours as 0x00BBGGRR values.
VELMORA_WIDGETS_EXPORT QColor colorFromBgr(std::uint32_t bgr);
VELMORA_WIDGETS_EXPORT std::uint32_t bgrFromColor(const QColor& color);

class VELMORA_WIDGETS_EXPORT Canvas : public QWidget, public TextSurface {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    void setForeColor(std::uint32_t bgr);
    std::uint32_t foreColor() const { return fore_; }
    // Changing the background erases the drawing, as on a picture box.
    void setBackColor(std::uint32_t bgr);
    std::uint32_t backColor() const { return back_; }
    // Erases the drawing to the background colour; the position goes back to 0, 0.
    void clear();

    // Place and size in the parent, in twips; the canvas may lie partly outside its parent.
    double twipsLeft() const;
    double twipsTop() const;
    double twipsWidth() const;
    double twipsHeight() const;
    void setTwipsLeft(double twips);
    void setTwipsTop(double twips);
    void setTwipsWidth(double twips);
    void setTwipsHeight(double twips);
    void setTwipsGeometry(double left, double top, double width, double height);

    // The persistent drawing (device pixels, with the device pixel ratio set).
    const QImage& image();

    void setFontName(const QString& name) override;
    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setFontUnderline(bool underline) override;
    QString fontName() const override { return fontName_; }
    double fontSize() const override { return fontSize_; }
    bool fontBold() const override { return bold_; }
    bool fontUnderline() const override { return underline_; }
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    // The user coordinates follow the canvas when it is resized.
    void setScale(double left, double top, double right, double bottom) override;
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double x) override { x_ = x; }
    void setCurrentY(double y) override { y_ = y; }
    void print(const QString& text, bool lineEnd = true) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    GridLayouter& font();
    void updateScale();
    // Keeps the backing image at the widget's size, also before the widget is first shown (when
    // Qt holds back its resize events).
    void rebuildImage();

    std::uint32_t fore_ = 0x000000;
    std::uint32_t back_ = 0xFFFFFF;
    QImage image_;
    QImage measure_;  // 1 × 1 at the logical DPI: the device text is measured and laid out on
    double dpiX_ = 96, dpiY_ = 96;

    QString fontName_ = QStringLiteral("宋体");
    double fontSize_ = 9;
    bool bold_ = false;
    bool underline_ = false;
    std::map<QString, std::unique_ptr<GridLayouter>> layouters_;
    GridLayouter* current_ = nullptr;

    bool userScale_ = false;
    double scaleLeft_ = 0, scaleTop_ = 0, scaleRight_ = 0, scaleBottom_ = 0;
    AxisScale xs_, ys_;
    double x_ = 0, y_ = 0;
};

}  // namespace velmora::platform
