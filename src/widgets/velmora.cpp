#include <Velmora/widgets/velmora.h>

#include <Velmora/widgets/about_box.h>
#include <Velmora/core/print_state.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/printer.h>
#include <Velmora/widgets/control_icon.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/qsql_resultset.h>
#include <Velmora/platform/rdo_resultset.h>
#include <Velmora/session/print_job.h>
#include <Velmora/session/ui.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/widgets/preview_window.h>

#include <QApplication>
#include <QMetaClassInfo>
#include <QPainter>
#include <QPushButton>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace velmora::widgets {

using platform::ErrorCode;

namespace {

// The record and the device slot a control's windows work on. The preview window holds them too,
// so that they live as long as the longer of the two. The printer setup dialog replaces the
// device in the slot when text mode is switched on or off.
struct ControlSession {
    core::打印专用 state;
    std::shared_ptr<output::DeviceSlot> devices;  // made on first use: the printer looks up the default queue

    const std::shared_ptr<output::DeviceSlot>& slot() {
        if (!devices) devices = std::make_shared<output::DeviceSlot>(output::newPrinter());
        return devices;
    }
};

}  // namespace

struct Velmora::Private {
    session::VelmoraProperties p;
    bool designMode = false;
    int busyTimeoutMs = kDefaultBusyTimeoutMs;
    QString lastError;
    std::optional<ErrorCode> lastErrorCode;
    int lastErrorNumber = 0;
    std::shared_ptr<ControlSession> session = std::make_shared<ControlSession>();
    QPointer<QObject> ownedSet;          // the result set opened by openSqlite/openOdbc/openQuery
    QPointer<PreviewWindow> window;      // the preview window FormShow opened
    QPointer<QWidget> watchedWindow;     // the preview window whose print and close are signalled
    QPointer<AboutBox> aboutBox;         // the About box while ShowAbout shows it
};

Velmora::Velmora(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) {
    InitProperties();
    keepFixedSize();
}

Velmora::~Velmora() = default;

QFont Velmora::ambientFont() const {
    if (const QWidget* p = parentWidget()) return p->font();
    return QApplication::font();
}

void Velmora::InitProperties() { d->p = session::VelmoraProperties::defaults(ambientFont()); }

void Velmora::ReadProperties(session::PropertyBag& bag) {
    guarded([&] { d->p = session::readProperties(bag, ambientFont()); });
}

void Velmora::WriteProperties(session::PropertyBag& bag) const {
    // The store's failure is the host's to see in its own store; nothing leaves this call.
    try {
        session::writeProperties(d->p, bag, ambientFont());
    } catch (const std::exception& e) {
        qWarning().noquote() << "Velmora: WriteProperties failed:" << e.what();
    } catch (...) {
        qWarning("Velmora: WriteProperties failed");
    }
}

const session::VelmoraProperties& Velmora::properties() const { return d->p; }
bool Velmora::designMode() const { return d->designMode; }
void Velmora::setDesignMode(bool on) { d->designMode = on; }

// ---- the control's own record and printer

session::Context Velmora::context() const { return {printState(), d->session->slot(), session::ui()}; }
core::打印专用& Velmora::printState() const { return d->session->state; }
output::Printer& Velmora::printer() const {
    return d->session->slot()->current();
}

// ---- outcome of the last call

bool Velmora::isValid() const { return !d->lastErrorCode; }
QString Velmora::lastError() const { return d->lastError; }
std::optional<ErrorCode> Velmora::lastErrorCode() const { return d->lastErrorCode; }
int Velmora::lastErrorNumber() const { return d->lastErrorNumber; }

void Velmora::succeed() {
    d->lastError.clear();
    d->lastErrorCode.reset();
    d->lastErrorNumber = 0;
}

void Velmora::fail(ErrorCode code, const QStringList& args, int number) {
    QString text = platform::errorText(code, args, platform::Language::Chinese).trimmed();
    d->lastError = text.isEmpty() ? QStringLiteral("未知错误") : text;
    d->lastErrorCode = code;
    d->lastErrorNumber = number;
}

template <typename F>
bool Velmora::guarded(F&& call, bool opening) {
    try {
        succeed();
        call();
        return true;
    } catch (const platform::Error& e) {
        // An opening call names the file it could not open, or else says the result set could not
        // be opened and why, in the control's Chinese.
        const bool namesTheFile = e.code() == ErrorCode::CannotOpenDatabase || e.code() == ErrorCode::NoDatabasePath;
        if (opening && !namesTheFile)
            fail(ErrorCode::ResultSetOpenFailed, platform::withReason({}, e));
        else if (e.code() != ErrorCode::Failure)
            fail(e.code(), e.args());
        else
            fail(ErrorCode::Failure, {platform::userWords(e)});
    } catch (const std::exception& e) {
        // Qt's or the standard library's own words, passed on as they came.
        if (opening)
            fail(ErrorCode::ResultSetOpenFailed, platform::withReason({}, e));
        else
            fail(ErrorCode::Failure, {platform::userWords(e)});
    } catch (...) {
        fail(ErrorCode::UnknownFailure, {});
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
    guarded([this] { showAboutBox(nullptr, &d->aboutBox); });
}

PreviewWindow* Velmora::previewWindow() const { return d->window.data(); }
AboutBox* Velmora::aboutBox() const { return d->aboutBox.data(); }

void Velmora::FormShow() {
    guarded([this] {
        // The preview window works on the control's own record and printer, and on the UI seam;
        // it keeps the record and printer while it is open.
        const session::Context context = this->context();
        session::fillPrintStateForShow(d->p, context.state, widgets::logicalDpiY(this), ambientFont().family());
        PreviewWindow* window = PreviewWindow::open(d->window, context, d->session);
        watchWindow(window);
        // The window reports its own failures in its message box; the host reads the same text.
        if (context.state.strSetKind.isEmpty())
            fail(ErrorCode::NoResultSetKind);
        else if (window && !window->document().loadFailure().isEmpty())
            fail(ErrorCode::TableLoadFailed, window->document().loadFailureReason());
    });
}

session::DirectPrintResult Velmora::printDirect(const session::DirectPrint& request) {
    session::DirectPrintResult result;
    const bool ran = guarded([&] {
        core::打印专用 state;
        session::fillPrintStateForShow(d->p, state, widgets::logicalDpiY(this), ambientFont().family());
        result = session::printDirectly(state, request);
    });
    if (!ran) return result;
    if (result.error) fail(*result.error, result.errorArgs);
    if (result.documents > 0) Q_EMIT printed(result.pages);
    return result;
}

void Velmora::watchWindow(PreviewWindow* window) {
    if (!window || d->watchedWindow == window) return;
    d->watchedWindow = window;
    connect(window, &PreviewWindow::printed, this, &Velmora::windowPrinted);
    connect(window, &QObject::destroyed, this, [this] { Q_EMIT closed(); });
}

void Velmora::windowPrinted(const session::PrintResult& r) {
    // A print from the window is the control's latest call for the host: how it ended is recorded,
    // and the pages that reached the printer are reported whether the job ran to its end or not.
    using session::PrintOutcome;
    switch (r.outcome) {
        case PrintOutcome::Completed: succeed(); break;
        case PrintOutcome::Cancelled:
            fail(ErrorCode::PrintCancelled, {QString::number(r.documentsSent), QString::number(r.pagesSent)});
            break;
        case PrintOutcome::NotConfirmed: fail(ErrorCode::PrintNotConfirmed); break;
        case PrintOutcome::RefusedPaperTooSmall: fail(ErrorCode::PaperTooSmall); break;
        case PrintOutcome::RefusedFont: fail(ErrorCode::FontDoesNotLineUp); break;
        case PrintOutcome::Failed:
            fail(ErrorCode::PrintFailed, {r.englishReason, r.message});
            break;
    }
    if (r.documentsSent > 0) Q_EMIT printed(r.pagesSent);
}

// ---- result sets the control opens

bool Velmora::adoptResultSet(QObject* set) {
    // Assigning first: a design-mode refusal must not release the set assigned before.
    setDyReslutset(set);
    if (!isValid()) {
        delete set;
        return false;
    }
    if (d->ownedSet && d->ownedSet != set) delete d->ownedSet.data();
    d->ownedSet = set;
    return true;
}

bool Velmora::openSqlite(const QString& databasePath, const QString& sql) {
    QObject* set = nullptr;
    platform::DaoRecordset::OpenOptions options;
    options.busyTimeoutMs = std::max(0, d->busyTimeoutMs);
    if (!guarded([&] { set = new platform::DaoRecordset(databasePath, sql, options, this); }, true)) return false;
    return adoptResultSet(set);
}

bool Velmora::openOdbc(const QString& connectionString, const QString& sql) {
    QObject* set = nullptr;
    if (!guarded([&] { set = new platform::RdoResultset(connectionString, sql, this); }, true)) return false;
    return adoptResultSet(set);
}

bool Velmora::openQuery(QSqlQuery&& query) {
    QObject* set = nullptr;
    if (!guarded([&] { set = new platform::QSqlResultset(std::move(query), this); }, true)) return false;
    return adoptResultSet(set);
}

// ---- properties

void Velmora::notify(const char* name) { Q_EMIT propertyChanged(QString::fromLatin1(name)); }

bool Velmora::allowedAtRunTime(ErrorCode code, const char* property) {
    if (!d->designMode) {
        succeed();
        return true;
    }
    fail(code, {QString::fromLatin1(property)}, platform::errorNumber(code));
    qWarning().noquote() << "Velmora: writing" << property << "refused, error" << d->lastErrorNumber << d->lastError;
    return false;
}

namespace {
// Stores `value` into `field`; true when that changed it.
template <typename T, typename V>
bool store(T& field, const V& value) {
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

QFont Velmora::fntBT() const { return d->p.fntBT; }
QFont Velmora::fntBR() const { return d->p.fntBR; }
QFont Velmora::fntBB() const { return d->p.fntBB; }
std::uint32_t Velmora::ForeColor() const { return d->p.ForeColor; }
std::int16_t Velmora::intBYS() const { return d->p.intBYS; }
int Velmora::intBYSAsInt() const { return d->p.intBYS; }
std::uint32_t Velmora::BackColor() const { return d->p.BackColor; }
std::int32_t Velmora::lonYW() const { return d->p.lonYW; }
std::int32_t Velmora::lonYH() const { return d->p.lonYH; }
QString Velmora::strBgBT() const { return d->p.strBgBT; }
bool Velmora::bolBgXH() const { return core::isTrue(d->p.bolBgXH); }
QObject* Velmora::RdoReslutset() const { return d->p.RdoReslutset; }
QObject* Velmora::DaoReslutset() const { return d->p.DaoReslutset; }
QObject* Velmora::DyReslutset() const { return d->p.DyReslutset; }
bool Velmora::AboutEnable() const { return core::isTrue(d->p.AboutEnable); }
bool Velmora::bolBgJD() const { return core::isTrue(d->p.bolBgJD); }
int Velmora::busyTimeout() const { return d->busyTimeoutMs; }

void Velmora::setFntBT(const QFont& font) {
    if (store(d->p.fntBT, font)) Q_EMIT fntBTChanged(font);
    notify("fntBT");
}
void Velmora::setFntBR(const QFont& font) {
    if (store(d->p.fntBR, font)) Q_EMIT fntBRChanged(font);
    notify("fntBR");
}
void Velmora::setFntBB(const QFont& font) {
    if (store(d->p.fntBB, font)) Q_EMIT fntBBChanged(font);
    notify("fntBB");
}
void Velmora::setForeColor(std::uint32_t bgr) {
    if (store(d->p.ForeColor, bgr)) Q_EMIT ForeColorChanged(bgr);
    notify("ForeColor");
}
void Velmora::setIntBYS(std::int16_t style) {
    if (store(d->p.intBYS, style)) Q_EMIT intBYSChanged(style);
    notify("intBYS");
}
void Velmora::setBackColor(std::uint32_t bgr) {
    if (store(d->p.BackColor, bgr)) Q_EMIT BackColorChanged(bgr);
    notify("BackColor");
}
void Velmora::setLonYW(std::int32_t twips) {
    if (store(d->p.lonYW, twips)) Q_EMIT lonYWChanged(twips);
    notify("lonYW");
}
void Velmora::setLonYH(std::int32_t twips) {
    if (store(d->p.lonYH, twips)) Q_EMIT lonYHChanged(twips);
    notify("lonYH");
}
void Velmora::setStrBgBT(const QString& title) {
    if (store(d->p.strBgBT, title)) Q_EMIT strBgBTChanged(title);
    notify("strBgBT");
}
void Velmora::setBolBgXH(bool on) {
    if (store(d->p.bolBgXH, core::toFlag(on))) Q_EMIT bolBgXHChanged(on);
    notify("bolBgXH");
}
void Velmora::setRdoReslutset(QObject* set) {
    if (!allowedAtRunTime(ErrorCode::ReadOnlyInDesign, "RdoReslutset")) return;
    if (store(d->p.RdoReslutset, set)) Q_EMIT RdoReslutsetChanged(set);
    notify("RdoReslutset");
}
void Velmora::setDaoReslutset(QObject* set) {
    if (!allowedAtRunTime(ErrorCode::ReadOnlyInDesign, "DaoReslutset")) return;
    if (store(d->p.DaoReslutset, set)) Q_EMIT DaoReslutsetChanged(set);
    notify("DaoReslutset");
}
void Velmora::setDyReslutset(QObject* set) {
    if (!allowedAtRunTime(ErrorCode::ReadOnlyInDesign, "DyReslutset")) return;
    if (store(d->p.DyReslutset, set)) Q_EMIT DyReslutsetChanged(set);
    notify("DyReslutset");
}
void Velmora::setAboutEnable(bool on) {
    if (!allowedAtRunTime(ErrorCode::SetOnlyAtRunTime, "AboutEnable")) return;
    if (store(d->p.AboutEnable, core::toFlag(on))) Q_EMIT AboutEnableChanged(on);
    notify("AboutEnable");
}
void Velmora::setBolBgJD(bool on) {
    if (store(d->p.bolBgJD, core::toFlag(on))) Q_EMIT bolBgJDChanged(on);
    notify("bolBgJD");
}
void Velmora::setBusyTimeout(int milliseconds) {
    if (store(d->busyTimeoutMs, milliseconds)) Q_EMIT busyTimeoutChanged(milliseconds);
    notify("busyTimeout");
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
