#pragma once
// Stand-in for platform::Canvas while the platform's canvas is not in the build: a widget with
// the text-surface model drawing into a backing image (kept when covered, repainted on expose).
// Only the operations the preview window uses: text model, clear, text and background colour.
#include "platform/surface.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>

namespace velmora::platform {

class Canvas : public QWidget, public TextSurface {
public:
    explicit Canvas(QWidget* parent = nullptr);

    void clear();
    void setForeColor(std::uint32_t bgr);
    void setBackColor(std::uint32_t bgr);
    std::uint32_t foreColor() const { return fore_; }
    std::uint32_t backColor() const { return back_; }
    const QImage& image() const { return image_; }

    void setFontName(const QString& name) override;
    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setFontUnderline(bool underline) override;
    QString fontName() const override { return font_.family(); }
    double fontSize() const override { return font_.pointSizeF(); }
    bool fontBold() const override { return font_.bold(); }
    bool fontUnderline() const override { return font_.underline(); }
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void setScale(double left, double top, double right, double bottom) override;
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }
    void setCurrentX(double x) override { x_ = x; }
    void setCurrentY(double y) override { y_ = y; }
    void print(const QString& text, bool lineEnd = true) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double unitsPerPixelX() const;
    double unitsPerPixelY() const;
    double dpr() const;
    QImage image_;
    QFont font_;
    std::uint32_t fore_ = 0, back_ = 0xFFFFFF;
    bool scaled_ = false;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    double x_ = 0, y_ = 0;
};

}  // namespace velmora::platform
