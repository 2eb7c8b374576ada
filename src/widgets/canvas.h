#pragma once
// A picture box used as a canvas: the text model of the printer on a widget, drawn into a backing
// image (an ImageSurface, which does all the measuring and drawing) that survives being covered
// and is repainted on expose. The image is kept at the screen's device pixel ratio, so text stays
// crisp on high-DPI screens. Lengths are twips at the screen's logical DPI until setScale() gives
// user coordinates; text is measured with fractional advances.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/core/surface.h>
#include <Velmora/output/image_surface.h>
#include <Velmora/widgets/screen_twips.h>

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace velmora::widgets {

class VELMORA_WIDGETS_EXPORT Canvas : public QWidget, public core::TextSurface {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);
    ~Canvas() override;

    void setForeColor(std::uint32_t bgr);
    std::uint32_t foreColor() const { return surface_.textColour(); }
    // Changing the background erases the drawing, as on a picture box.
    void setBackColor(std::uint32_t bgr);
    std::uint32_t backColor() const { return surface_.backColour(); }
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
    QString fontName() const override { return surface_.fontName(); }
    double fontSize() const override { return surface_.fontSize(); }
    bool fontBold() const override { return surface_.fontBold(); }
    bool fontUnderline() const override { return surface_.fontUnderline(); }
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    // The user coordinates follow the canvas when it is resized.
    void setScale(double left, double top, double right, double bottom) override;
    double currentX() const override { return surface_.currentX(); }
    double currentY() const override { return surface_.currentY(); }
    void setCurrentX(double x) override { surface_.setCurrentX(x); }
    void setCurrentY(double y) override { surface_.setCurrentY(y); }
    void print(const QString& text, bool lineEnd = true) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Keeps the backing image at the widget's size, also before the widget is first shown (when
    // Qt holds back its resize events).
    void rebuildImage();

    output::ImageSurface surface_;
};

}  // namespace velmora::widgets
