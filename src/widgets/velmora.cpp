#include <Velmora/widgets/velmora.h>

#include <Velmora/widgets/about_box.h>
#include <Velmora/core/control_error.h>
#include <Velmora/widgets/control_icon.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/qsql_resultset.h>
#include <Velmora/platform/rdo_resultset.h>
#include <Velmora/platform/translations.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/widgets/preview_window.h>

#include <QApplication>
#include <QMetaClassInfo>
#include <QPainter>
#include <QPushButton>
#include <QtDebug>

#include <limits>

namespace velmora::widgets {

Velmora::Velmora(QWidget* parent) : QWidget(parent) {
    platform::installQtChineseTranslator();  // Qt's own buttons and dialogs in Chinese
    InitProperties();
    keepFixedSize();
}

Velmora::~Velmora() = default;

QFont Velmora::ambientFont() const {
    if (const QWidget* p = parentWidget()) return p->font();
    return QApplication::font();
}

void Velmora::InitProperties() { p_ = session::VelmoraProperties::defaults(ambientFont()); }

void Velmora::ReadProperties(session::PropertyBag& bag) {
    guarded("ReadProperties", [&] { p_ = session::readProperties(bag, ambientFont()); });
}

void Velmora::WriteProperties(session::PropertyBag& bag) const {
    // The store's failure is the host's to see in its own store; nothing leaves this call.
    try {
        session::writeProperties(p_, bag, ambientFont());
    } catch (const std::exception& e) {
        qWarning().noquote() << "Velmora: WriteProperties failed:" << e.what();
    } catch (...) {
        qWarning("Velmora: WriteProperties failed");
    }
}

// ---- outcome of the last call

void Velmora::succeed() {
    lastError_.clear();
    lastErrorNumber_ = 0;
}

void Velmora::fail(const QString& message, int number) {
    lastError_ = message.isEmpty() ? QStringLiteral("未知错误") : message;
    lastErrorNumber_ = number;
}

template <typename F>
bool Velmora::guarded(const char* member, F&& call) {
    try {
        succeed();
        call();
        return true;
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    } catch (...) {
        fail(QStringLiteral("%1 failed").arg(QLatin1String(member)));
    }
    return false;
}

QString Velmora::description(const char* member) {
    const QByteArray key = member && *member ? QByteArray("Description:") + member : QByteArray("Description");
    const int index = staticMetaObject.indexOfClassInfo(key.constData());
    return index < 0 ? QString() : QString::fromUtf8(staticMetaObject.classInfo(index).value());
}

// ---- methods

void Velmora::ShowAbout() {
    guarded("ShowAbout", [this] { showAboutBox(nullptr, &aboutBox_); });
}

PreviewWindow* Velmora::previewWindow() const { return window_.data(); }
AboutBox* Velmora::aboutBox() const { return aboutBox_.data(); }

void Velmora::FormShow() {
    guarded("FormShow", [this] {
        // The preview window works on the process-wide record, printer and UI seam, which every
        // control shares: the window and its dialogs are handed them here. ShowAbout's box, shown
        // without a window, resets the cursor on that same UI seam.
        const session::Context context = session::processContext();
        session::fillPrintStateForShow(p_, context.state, widgets::logicalDpiY(this), ambientFont().family());
        PreviewWindow* window = PreviewWindow::open(window_, context);
        watchWindow(window);
        // The window reports its own failures in its message box; the host reads the same text.
        if (context.state.strSetKind.isEmpty())
            fail(QStringLiteral("没有指定打印的结果集类型！程序不能正确运行，请修正。"));
        else if (window && !window->document().loadFailure.isEmpty())
            fail(QStringLiteral("打印内容错误，请检查！（%1）").arg(window->document().loadFailure));
    });
}

void Velmora::watchWindow(PreviewWindow* window) {
    if (!window || watchedWindow_ == window) return;
    watchedWindow_ = window;
    // Pages that reached the printer are reported whether the job ran to its end or not.
    connect(window, &PreviewWindow::printed, this, [this](const session::PrintResult& r) {
        if (r.documentsSent > 0) Q_EMIT printed(r.pagesSent);
    });
    connect(window, &QObject::destroyed, this, [this] { Q_EMIT closed(); });
}

// ---- result sets the control opens

bool Velmora::adoptResultSet(QObject* set) {
    // Assigning first: a design-mode refusal must not release the set assigned before.
    setDyReslutset(set);
    if (!isValid()) {
        delete set;
        return false;
    }
    if (ownedSet_ && ownedSet_ != set) delete ownedSet_.data();
    ownedSet_ = set;
    return true;
}

bool Velmora::openSqlite(const QString& databasePath, const QString& sql) {
    QObject* set = nullptr;
    if (!guarded("openSqlite", [&] { set = new platform::DaoRecordset(databasePath, sql, this); })) return false;
    return adoptResultSet(set);
}

bool Velmora::openOdbc(const QString& connectionString, const QString& sql) {
    QObject* set = nullptr;
    if (!guarded("openOdbc", [&] { set = new platform::RdoResultset(connectionString, sql, this); })) return false;
    return adoptResultSet(set);
}

bool Velmora::openQuery(QSqlQuery&& query) {
    QObject* set = nullptr;
    if (!guarded("openQuery", [&] { set = new platform::QSqlResultset(std::move(query), this); })) return false;
    return adoptResultSet(set);
}

// ---- property setters

void Velmora::notify(const char* name) { Q_EMIT propertyChanged(QString::fromLatin1(name)); }

bool Velmora::allowedAtRunTime(int errorNumber, const char* property) {
    if (!designMode_) {
        succeed();
        return true;
    }
    fail(core::controlErrorText(errorNumber), errorNumber);
    qWarning().noquote() << "Velmora: writing" << property << "refused, error" << errorNumber << lastError_;
    return false;
}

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
    p_.bolBgXH = core::toFlag(on);
    notify("bolBgXH");
}
void Velmora::setRdoReslutset(QObject* set) {
    if (!allowedAtRunTime(core::controlerror::ReadOnlyInDesign, "RdoReslutset")) return;
    p_.RdoReslutset = set;
    notify("RdoReslutset");
}
void Velmora::setDaoReslutset(QObject* set) {
    if (!allowedAtRunTime(core::controlerror::ReadOnlyInDesign, "DaoReslutset")) return;
    p_.DaoReslutset = set;
    notify("DaoReslutset");
}
void Velmora::setDyReslutset(QObject* set) {
    if (!allowedAtRunTime(core::controlerror::ReadOnlyInDesign, "DyReslutset")) return;
    p_.DyReslutset = set;
    notify("DyReslutset");
}
void Velmora::setAboutEnable(bool on) {
    if (!allowedAtRunTime(core::controlerror::SetOnlyAtRunTime, "AboutEnable")) return;
    p_.AboutEnable = core::toFlag(on);
    notify("AboutEnable");
}
void Velmora::setBolBgJD(bool on) {
    p_.bolBgJD = core::toFlag(on);
    notify("bolBgJD");
}

// ---- meta-call write accessors (a refused write is logged by the setter)

void Velmora::writeIntBYS(int style) {
    if (style < std::numeric_limits<std::int16_t>::min() || style > std::numeric_limits<std::int16_t>::max()) {
        qWarning() << "Velmora: intBYS is 16-bit; refused" << style;
        return;
    }
    setIntBYS(static_cast<std::int16_t>(style));
}
void Velmora::writeRdoReslutset(QObject* set) { setRdoReslutset(set); }
void Velmora::writeDaoReslutset(QObject* set) { setDaoReslutset(set); }
void Velmora::writeDyReslutset(QObject* set) { setDyReslutset(set); }
void Velmora::writeAboutEnable(bool on) { setAboutEnable(on); }

// ---- face

QSize Velmora::sizeHint() const { return {widgets::twipsToPxX(kWidthTwips, this), widgets::twipsToPxY(kHeightTwips, this)}; }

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
    const double pixel = kWidthTwips / double(qMax(1, width()));  // one device pixel, in twips

    const QRectF frame(15, 15, 432, 405);
    painter.fillRect(frame, QColor(0xC0, 0xC0, 0xC0));
    drawControlIcon(painter, QRectF(45, 42, 360, 345));

    // Lines one device pixel wide, in twips so that they scale with the face.
    // Four light lines along the edges just inside the border, then the black border itself.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), pixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QRectF light = frame.adjusted(pixel * 1.5, pixel * 1.5, -pixel * 1.5, -pixel * 1.5);
    painter.drawLine(light.topLeft(), light.topRight());
    painter.drawLine(light.topRight(), light.bottomRight());
    painter.drawLine(light.bottomRight(), light.bottomLeft());
    painter.drawLine(light.bottomLeft(), light.topLeft());
    painter.setPen(QPen(Qt::black, pixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(frame.adjusted(pixel / 2, pixel / 2, -pixel / 2, -pixel / 2));
}

}  // namespace velmora::widgets
