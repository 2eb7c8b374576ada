/*
 * Builds a small fixed-size dialog from twips measurements, fills its text from the build's
 * version and from stored settings, and runs it modally. The constructor does the layout once,
 * while paintEvent redraws the icon and its frame on each expose, in the same twips coordinates.
 * Both ways of showing the box meet in showModally, which keeps a guarded pointer because the
 * dialog can be gone when exec returns. Closing passes through done, which resets the wait cursor
 * on the given Ui or, without one, on the process-wide one.
 */
#include <Velmora/widgets/about_box.h>

#include <Velmora/widgets/control_icon.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/session/ui.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#ifndef VELMORA_VERSION
// Stands in when the build defines no version. A definition must be a quoted string literal, since
// aboutProductLine hands it to QStringLiteral.
#define VELMORA_VERSION "0.0.0"
#endif

namespace velmora::widgets {

namespace {

// A missing key yields an invalid QVariant, whose toString is empty, so callers treat an absent
// setting and an empty one alike.
QString deploymentSetting(const char* key) {
    QSettings settings(QStringLiteral("Velmora"));
    settings.beginGroup(QStringLiteral("about"));
    return settings.value(QString::fromLatin1(key)).toString();
}

QLabel* textLine(QWidget* parent, const char* objectName, const QString& text) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // Settings are outside input: shown as plain text, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

}  // namespace

QString aboutProductLine() { return QStringLiteral("Velmora 表格打印控件  版本 %1").arg(QStringLiteral(VELMORA_VERSION)); }

// The other constructor runs to its end with ui_ still null, so nothing in it may rely on ui_.
AboutBox::AboutBox(session::Ui& ui, QWidget* parent) : AboutBox(parent) { ui_ = &ui; }

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgAbout"));
    setWindowTitle(QStringLiteral("Velmora控件"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // The size is fixed before the centring below, which reads width() and height().
    setFixedSize(pxX(kWidthTwips), pxY(kHeightTwips));

    Label1 = textLine(this, "Label1", aboutProductLine());
    Label2 = textLine(this, "Label2", QStringLiteral("制作单位：") + deploymentSetting("maker"));
    Label3 = textLine(this, "Label3", QStringLiteral("联系地址：") + deploymentSetting("address"));
    Label4 = textLine(this, "Label4", QStringLiteral("联系电话：") + deploymentSetting("phone"));
    // Tops step by 270 twips: 105, 375, 645, 915. At 255 high the last line ends at 1170, inside
    // the 1245 of the client area.
    QLabel* const lines[] = {Label1, Label2, Label3, Label4};
    for (int i = 0; i < 4; ++i) lines[i]->setGeometry(pxX(840), pxY(105 + i * 270), pxX(4200), pxY(255));
    // A maker's line without its setting would show the end user a bare caption: it is hidden.
    const char* const keys[] = {"maker", "address", "phone"};
    // The keys start at the second label, hence i + 1: "maker" (0) governs Label2. Label1 has no
    // setting and stays visible. A value of blanks counts as empty.
    for (int i = 0; i < 3; ++i)
        if (deploymentSetting(keys[i]).trimmed().isEmpty()) lines[i + 1]->setVisible(false);

    cmdOK = new QPushButton(QStringLiteral("确 定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(pxX(5175), pxY(240), pxX(870), pxY(360));  // 360 high, not 315: the button's size hint
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the screen.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // At 96 DPI the box is 413 × 83 pixels, so its corner lies 206 left of and 41 above the centre
    // of the available area.
    if (screen) move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

AboutBox::~AboutBox() = default;

int AboutBox::pxX(double twips) const { return widgets::twipsToPxX(twips, this); }
int AboutBox::pxY(double twips) const { return widgets::twipsToPxY(twips, this); }

// The OK button's accept and the close box's reject both end here, so the cursor is reset once for
// either route, before the base class hides the dialog and ends exec.
void AboutBox::done(int result) {
    (ui_ ? *ui_ : session::ui()).setWaitCursor(false);
    QDialog::done(result);
}

void AboutBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double scaleX = widgets::twipsToPixelsX(1, this);
    const double scaleY = widgets::twipsToPixelsY(1, this);
    painter.scale(scaleX, scaleY);  // twips from here on
    // One device-independent pixel expressed in twips, 15 at 96 DPI, so that pens stay one pixel
    // wide under the scaled painter.
    const double pixel = 1.0 / scaleX;

    const QRectF outline(195, 225, 435, 405);
    drawControlIcon(painter, QRectF(225, 255, 360, 345));
    painter.setPen(QPen(Qt::black, pixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the rectangle moves in by half a pixel to keep the stroke
    // inside the outline.
    painter.drawRect(outline.adjusted(pixel / 2, pixel / 2, -pixel / 2, -pixel / 2));

    // Four light lines framing the outline, one pixel outside it.
    const QRectF light = outline.adjusted(-pixel / 2, -pixel / 2, pixel / 2, pixel / 2);
    painter.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), pixel, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawLine(light.topLeft(), light.topRight());
    painter.drawLine(light.topRight(), light.bottomRight());
    painter.drawLine(light.bottomRight(), light.bottomLeft());
    painter.drawLine(light.bottomLeft(), light.topLeft());
}

namespace {
void showModally(AboutBox* created, QPointer<AboutBox>* holder) {
    // QPointer turns null when the box is destroyed, including by its parent during exec; the
    // delete below then does nothing. The holder clears itself in the same way.
    QPointer<AboutBox> box = created;
    if (holder) *holder = box;
    box->exec();  // deletes the box (it deletes itself on close)
    delete box.data();
}
}  // namespace

void showAboutBox(QWidget* parent, QPointer<AboutBox>* holder) { showModally(new AboutBox(parent), holder); }

void showAboutBox(session::Ui& ui, QWidget* parent, QPointer<AboutBox>* holder) {
    showModally(new AboutBox(ui, parent), holder);
}

}  // namespace velmora::widgets
