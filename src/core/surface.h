#pragma once
// The text model shared by the printer and the preview canvases: a current font, a current
// position, user coordinates, text measuring and line-by-line output. Page drawing code is
// written once against this interface.
//
// Units are twips (1440 per inch) until setScale() gives user coordinates; font sizes are points.
#include <Velmora/velmora_core_export.h>

#include <QString>

#include <cstdint>

namespace velmora::core {

class VELMORA_CORE_EXPORT TextSurface {
public:
    virtual ~TextSurface();

    virtual void setFontName(const QString& name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontUnderline(bool underline) = 0;
    virtual QString fontName() const = 0;
    virtual double fontSize() const = 0;
    virtual bool fontBold() const = 0;
    virtual bool fontUnderline() const = 0;

    // Measured with fractional advances, in current units.
    virtual double textWidth(const QString& text) = 0;
    // Height of one line of the text in the current font; equals the step of a line end.
    virtual double textHeight(const QString& text) = 0;

    // User coordinates: the drawable area spans exactly left..right and top..bottom.
    virtual void setScale(double left, double top, double right, double bottom) = 0;
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;

    // Draws the text at the current position. Without a line end the position moves to the end of
    // the text; with one, x returns to 0 (which user coordinates may place inside the surface) and
    // y moves down one line of the current font. An empty text with a line end only moves down.
    virtual void print(const QString& text, bool lineEnd = true) = 0;
};

}  // namespace velmora::core
