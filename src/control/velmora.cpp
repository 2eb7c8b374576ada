/*
 * Keeps the control's property values in p_, loads and saves them through a property bag, and
 * paints a small face of fixed size. The setters store a value and then emit propertyChanged with
 * its name; those for the result sets and AboutEnable first pass requireRunMode, which throws in
 * design mode. The write accessors wrap these throwing setters, so a meta-call logs the refusal
 * instead. FormShow fills the print state from the properties before it opens the preview window.
 * Resizing comes back through resizeEvent, which restores the fixed size.
 */
#include "control/velmora.h"

#include "control/about_box.h"
#include "control/control_error.h"
#include "control/control_icon.h"
#include "platform/translations.h"
#include "platform/twips.h"
#include "preview/open_preview.h"

#include <QApplication>
#include <QMetaClassInfo>
#include <QPainter>
#include <QtDebug>

#include <limits>

namespace velmora {

// The parent goes to QWidget first because InitProperties takes the default fonts from it through
// ambientFont.
Velmora::Velmora(QWidget* parent) : QWidget(parent) {
    platform::installQtChineseTranslator();  // Qt's own buttons and dialogs in Chinese
    InitProperties();
    keepFixedSize();
}

Velmora::~Velmora() = default;

// Looked up afresh at every call, so the defaults used for reading and writing follow the parent's
// font at that moment.
QFont Velmora::ambientFont() const {
    if (const QWidget* p = parentWidget()) return p->font();
    return QApplication::font();
}

void Velmora::InitProperties() { p_ = VelmoraProperties::defaults(ambientFont()); }

void Velmora::ReadProperties(PropertyBag& bag) { p_ = readProperties(bag, ambientFont()); }

void Velmora::WriteProperties(PropertyBag& bag) const { writeProperties(p_, bag, ambientFont()); }

// A null or empty member looks up the class's own "Description"; "intBYS" looks up
// "Description:intBYS". A key without class info gives an empty string.
QString Velmora::description(const char* member) {
    const QByteArray key = member && *member ? QByteArray("Description:") + member : QByteArray("Description");
    const int index = staticMetaObject.indexOfClassInfo(key.constData());
    return index < 0 ? QString() : QString::fromUtf8(staticMetaObject.classInfo(index).value());
}

// ---- methods

void Velmora::ShowAbout() { showAboutBox(); }

void Velmora::FormShow() {
    // The preview call takes no arguments, so the print state has to be filled before it.
    fillPrintState(p_, printState(), platform::logicalDpiY(this));
    openPreviewWindow();
}

// ---- property setters

void Velmora::notify(const char* name) { Q_EMIT propertyChanged(QString::fromLatin1(name)); }

// Setters call this before they touch p_, so a refused write leaves the old value and emits no
// signal.
void Velmora::requireRunMode(int errorNumber, const char* property) const {
    if (designMode_) throw ControlError(errorNumber, QString::fromLatin1(property));
}

// Like the other setters, it stores first and notifies second, so a slot that reads the property
// sees the new value. Setting an equal value notifies as well.
void Velmora::setFntBT(const QFont& font) {
    p_.fntBT = font;
    notify("fntBT");
}
void Velmora::setFntBR(const QFont& font) {
    p_.fntBR = font;
    notify("fntBR");
}
void Velmora::setFntBB(const QFont& font) {
    p_.fntBB = font;
    notify("fntBB");
}
void Velmora::setForeColor(std::uint32_t bgr) {
    p_.ForeColor = bgr;
    notify("ForeColor");
}
void Velmora::setIntBYS(std::int16_t style) {
    p_.intBYS = style;
    notify("intBYS");
}
void Velmora::setBackColor(std::uint32_t bgr) {
    p_.BackColor = bgr;
    notify("BackColor");
}
void Velmora::setLonYW(std::int32_t twips) {
    p_.lonYW = twips;
    notify("lonYW");
}
void Velmora::setLonYH(std::int32_t twips) {
    p_.lonYH = twips;
    notify("lonYH");
}
void Velmora::setStrBgBT(const QString& title) {
    p_.strBgBT = title;
    notify("strBgBT");
}
void Velmora::setBolBgXH(bool on) {
    p_.bolBgXH = toFlag(on);
    notify("bolBgXH");
}
void Velmora::setRdoReslutset(QObject* set) {
    requireRunMode(controlerror::ReadOnlyInDesign, "RdoReslutset");
    p_.RdoReslutset = set;
    notify("RdoReslutset");
}
void Velmora::setDaoReslutset(QObject* set) {
    requireRunMode(controlerror::ReadOnlyInDesign, "DaoReslutset");
    p_.DaoReslutset = set;
    notify("DaoReslutset");
}
void Velmora::setDyReslutset(QObject* set) {
    requireRunMode(controlerror::ReadOnlyInDesign, "DyReslutset");
    p_.DyReslutset = set;
    notify("DyReslutset");
}
void Velmora::setAboutEnable(bool on) {
    requireRunMode(controlerror::SetOnlyAtRunTime, "AboutEnable");
    p_.AboutEnable = toFlag(on);
    notify("AboutEnable");
}
void Velmora::setBolBgJD(bool on) {
    p_.bolBgJD = toFlag(on);
    notify("bolBgJD");
}

// ---- meta-call write accessors: an exception must not unwind through moc's code, so a refused
// write is logged and dropped there.

namespace {
// Only ControlError is caught; another exception type thrown by the write would still pass
// through.
template <typename F>
void writeLogged(const char* property, F&& write) {
    try {
        write();
    } catch (const ControlError& e) {
        qWarning().noquote() << "Velmora: writing" << property << "refused, error" << e.number() << e.what();
    }
}
}  // namespace

void Velmora::writeIntBYS(int style) {
    // The check has to come before the narrowing cast: 40000 would otherwise be stored as -25536.
    if (style < std::numeric_limits<std::int16_t>::min() || style > std::numeric_limits<std::int16_t>::max()) {
        qWarning() << "Velmora: intBYS is 16-bit; refused" << style;
        return;
    }
    setIntBYS(static_cast<std::int16_t>(style));
}
void Velmora::writeRdoReslutset(QObject* set) {
    writeLogged("RdoReslutset", [&] { setRdoReslutset(set); });
}
void Velmora::writeDaoReslutset(QObject* set) {
    writeLogged("DaoReslutset", [&] { setDaoReslutset(set); });
}
void Velmora::writeDyReslutset(QObject* set) {
    writeLogged("DyReslutset", [&] { setDyReslutset(set); });
}
void Velmora::writeAboutEnable(bool on) {
    writeLogged("AboutEnable", [&] { setAboutEnable(on); });
}

// ---- face

QSize Velmora::sizeHint() const { return {platform::twipsToPxX(kWidthTwips, this), platform::twipsToPxY(kHeightTwips, this)}; }

// Both calls can lead back here through resizeEvent. The comparisons end that loop: once limits
// and size match, nothing more is set.
void Velmora::keepFixedSize() {
    const QSize fixed = sizeHint();
    if (minimumSize() != fixed || maximumSize() != fixed) setFixedSize(fixed);
    if (size() != fixed) resize(fixed);
}

void Velmora::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Whatever size a container asks for, the face stays 450 × 420 twips (also after the widget
    // moved to a screen of another DPI).
    keepFixedSize();
}

void Velmora::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Draw in twips.
    painter.scale(width() / double(kWidthTwips), height() / double(kHeightTwips));
    // qMax keeps the division defined at zero width. A face 30 pixels wide gives 450 / 30 = 15
    // twips a pixel.
    const double pixel = kWidthTwips / double(qMax(1, width()));  // one device pixel, in twips

    const QRectF frame(15, 15, 432, 405);
    painter.fillRect(frame, QColor(0xC0, 0xC0, 0xC0));
    drawControlIcon(painter, QRectF(45, 42, 360, 345));

    // Lines one device pixel wide, in twips so that they scale with the face.
    // Four light lines along the edges just inside the border, then the black border itself.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), pixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The border covers the outermost pixel of the frame, so a line centred 1.5 pixels in fills
    // the second one, right beside it.
    const QRectF light = frame.adjusted(pixel * 1.5, pixel * 1.5, -pixel * 1.5, -pixel * 1.5);
    painter.drawLine(light.topLeft(), light.topRight());
    painter.drawLine(light.topRight(), light.bottomRight());
    painter.drawLine(light.bottomRight(), light.bottomLeft());
    painter.drawLine(light.bottomLeft(), light.topLeft());
    painter.setPen(QPen(Qt::black, pixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The pen straddles its path; moving the path in by half a pixel keeps the whole stroke inside
    // the frame. The empty brush set above leaves the icon uncovered.
    painter.drawRect(frame.adjusted(pixel / 2, pixel / 2, -pixel / 2, -pixel / 2));
}

}  // namespace velmora
