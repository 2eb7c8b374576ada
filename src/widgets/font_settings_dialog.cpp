/*
 * Builds and runs a dialog that edits three fonts held in a print state it only refers to, so that
 * state and the Ui must outlive it. A change takes one path: the state is written first, then the
 * value labels and the sample are refreshed from it, which keeps the display from drifting away
 * from the data. One frame index, 0 to 2, selects the design row, the button, the value labels and
 * the font kind. Closing by button or by window box meets in Form_Unload(), which runs whenClosed
 * once; the opener assigns that callback after open() returns.
 */
#include <Velmora/widgets/font_settings_dialog.h>

#include <Velmora/core/print_state.h>
#include <Velmora/session/font_settings.h>
#include <Velmora/widgets/canvas.h>
#include <Velmora/platform/error.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/session/ui.h>

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cstdint>

namespace velmora::widgets {

namespace {

// The rectangle is in twips relative to the parent of w; each value is converted by itself, left
// and width with the X scale, top and height with the Y scale.
void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(widgets::twipsToPxX(left, w), widgets::twipsToPxY(top, w), widgets::twipsToPxX(width, w),
                   widgets::twipsToPxY(height, w));
}

// Colours are written 0x00BBGGRR.
QColor fromBgr(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
// Inverse of fromBgr(): red goes into the low byte, so QColor(255, 240, 240) gives 0x00F0F0FF.
// Alpha is dropped.
std::uint32_t toBgr(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

QFont buttonFont() {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    f.setBold(true);
    return f;
}

// The design values that differ between the three font frames; whatever they share is written in
// the constructor. Lengths are in twips and colours in the order fromBgr() reads.
struct FontFrame {
    const char* caption;
    std::uint32_t textColour;
    double top;
    std::uint32_t valueBackground;
    double shift;  // the table frame's labels and button sit 15 lower
    std::array<int, 3> captionLabels;  // 字体, 大小, 样式
};
// The row order is binding: the row number also indexes kValueLabels and Command3 and is cast to
// session::FontKind. The caption indices here and the value indices there together fill each of
// the 18 Label3 slots once.
constexpr FontFrame kFrames[] = {
    {"标题", 0x00C00000, 165, 0x00FFF0F0, 0, {0, 2, 4}},
    {"日期", 0x0000FFFF, 1365, 0x00F0FFFF, 0, {11, 9, 7}},
    {"表格", 0x0000FF00, 2565, 0x00F0FFF0, 15, {17, 15, 13}},
};

}  // namespace

// The owner is kept for centring and is not passed to QWidget as parent, so the dialog is a
// separate window that stays visible while its owner is hidden.
FontSettingsDialog::FontSettingsDialog(core::打印专用& state, session::Ui& ui, QWidget* owner)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state),
      ui_(ui),
      owner_(owner) {
    setObjectName(QStringLiteral("字体设置"));
    setWindowTitle(QStringLiteral("                            表 格 字 体 设 置"));
    // Deletion clears the QPointer that open() was given, so the next open() builds a new dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(widgets::twipsToPxX(7725, this), widgets::twipsToPxY(3765, this));

    const QColor black(Qt::black);
    QGroupBox* frames[3] = {};
    for (int f = 0; f < 3; ++f) {
        const FontFrame& design = kFrames[f];
        auto* frame = new QGroupBox(QString::fromUtf8(design.caption), this);
        frame->setObjectName(QStringLiteral("Frame%1").arg(f + 1));
        place(frame, 165, design.top, 3645, 1065);
        setTextColour(frame, fromBgr(design.textColour));
        frames[f] = frame;

        const char* captions[] = {"字体:", "大小:", "样式:"};
        // Left, top and width in twips within the frame. The shift is added to the top: the 大小
        // caption of the table frame sits at 315 + 15 = 330.
        const double captionPlace[3][3] = {{195, 315, 630}, {2250, 315, 585}, {195, 690, 630}};
        for (int c = 0; c < 3; ++c) {
            auto* l = new QLabel(QString::fromUtf8(captions[c]), frame);
            // 240 high, not 210: the line height of the CJK fonts.
            place(l, captionPlace[c][0], captionPlace[c][1] + design.shift, captionPlace[c][2], 240);
            // Child labels inherit the palette of their frame, so without this the captions would
            // take the frame's title colour.
            setTextColour(l, palette().color(QPalette::WindowText));
            Label3[design.captionLabels[c]] = l;
        }
        const ValueLabels v = kValueLabels[f];
        const int values[3] = {v.name, v.size, v.style};
        const double valuePlace[3][3] = {{705, 255, 1260}, {2745, 270, 750}, {705, 645, 1260}};
        for (int c = 0; c < 3; ++c) {
            auto* l = new QLabel(frame);
            place(l, valuePlace[c][0], valuePlace[c][1] + design.shift, valuePlace[c][2], 270);
            l->setFrameShape(QFrame::Box);
            l->setLineWidth(1);
            l->setAutoFillBackground(true);
            QPalette p = l->palette();
            p.setColor(QPalette::Window, fromBgr(design.valueBackground));
            p.setColor(QPalette::WindowText, black);
            l->setPalette(p);
            Label3[values[c]] = l;
        }
        // Runs after each frame, when the slots of later frames are still null; the empty-name
        // test skips labels named in an earlier pass.
        for (int i = 0; i < 18; ++i)
            if (Label3[i] && Label3[i]->objectName().isEmpty()) Label3[i]->setObjectName(QStringLiteral("Label3_%1").arg(i));

        auto* b = new QPushButton(QStringLiteral("改 变"), frame);
        b->setObjectName(QStringLiteral("Command3_%1").arg(f));
        place(b, 2250, 645 + design.shift, 1245, 360);  // 360 high, not 270: the button's size hint
        // f is captured by value, so each button keeps its own index after the loop has moved on.
        connect(b, &QPushButton::clicked, this, [this, f] { Command3_Click(f); });
        Command3[f] = b;
    }
    Frame1 = frames[0];
    Frame2 = frames[1];
    Frame3 = frames[2];

    Frame4 = new QGroupBox(QStringLiteral("字体例示表样"), this);
    Frame4->setObjectName("Frame4");
    place(Frame4, 3930, 165, 3645, 2955);
    setTextColour(Frame4, fromBgr(0x000000C0));
    Picture1 = new Canvas(Frame4);
    Picture1->setObjectName("Picture1");
    place(Picture1, 150, 255, 3375, 2595);
    // The canvas takes its colours as 0x00BBGGRR numbers, hence the conversion from the palette.
    Picture1->setBackColor(toBgr(palette().color(QPalette::Base)));
    Picture1->setForeColor(toBgr(palette().color(QPalette::Text)));

    Command1 = new QPushButton(QStringLiteral("缺 省 值"), this);
    Command1->setObjectName("Command1");
    place(Command1, 4095, 3255, 1680, 375);
    Command1->setFont(buttonFont());
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Command2 = new QPushButton(QStringLiteral("确   定"), this);
    Command2->setObjectName("Command2");
    place(Command2, 5895, 3255, 1680, 375);
    Command2->setFont(buttonFont());
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

FontSettingsDialog::~FontSettingsDialog() = default;

FontSettingsDialog* FontSettingsDialog::open(QPointer<FontSettingsDialog>& slot, core::打印专用& state,
                                             session::Ui& ui, QWidget* owner) {
    // The slot is null before the first opening and again once the dialog has been deleted. It is
    // filled before Form_Load() runs.
    if (!slot) {
        slot = new FontSettingsDialog(state, ui, owner);
        slot->Form_Load();
    } else {
        slot->show();
        slot->raise();
        slot->activateWindow();
    }
    return slot;
}

// Falls back to the primary screen when there is no owner or its frame is empty; with no screen
// either, the dialog is not moved.
void FontSettingsDialog::centreOnOwner() {
    QRect area;
    if (owner_) area = owner_->frameGeometry();
    if (area.isEmpty()) {
        if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    }
    if (!area.isEmpty()) move(area.center() - rect().center());
}

// The index must be 0 to 2; it is not checked here. Command3_Click() tests its argument before
// calling, and fillAllLabels() counts up to kFontKinds.
void FontSettingsDialog::fillLabels(int font) {
    const auto texts = session::labelTexts(state_, session::FontKind(font));
    const ValueLabels v = kValueLabels[font];
    Label3[v.name]->setText(texts.name);
    Label3[v.size]->setText(texts.size);
    Label3[v.style]->setText(texts.style);
}

void FontSettingsDialog::fillAllLabels() {
    for (int f = 0; f < session::kFontKinds; ++f) fillLabels(f);
}

void FontSettingsDialog::drawFontSample() {
    Picture1->clear();
    session::drawFontSample(*Picture1, state_);
}

void FontSettingsDialog::Form_Load() {
    fillAllLabels();
    centreOnOwner();
    show();
    // The sample is drawn once the dialog is on screen.
    drawFontSample();
}

void FontSettingsDialog::Command3_Click(int index) {
    if (index < 0 || index >= session::kFontKinds) return;
    const auto kind = session::FontKind(index);
    // Filled only when the chooser returns normally. Cancelling arrives as a platform::Error and
    // leaves before takeBack(), so state, labels and sample stay as they were.
    session::FontChoice chosen;
    try {
        chosen = ui_.chooseFont(session::chooserPreset(state_, kind), session::chooserFlags(kind), this);
    } catch (const platform::Error&) {
        return;  // cancelled: nothing changes
    }
    session::takeBack(state_, kind, chosen);
    fillLabels(index);
    drawFontSample();
}

void FontSettingsDialog::Command1_Click() {
    session::restoreLaunchFonts(state_);
    fillAllLabels();
    drawFontSample();
}

// Takes the same way out as the close box: close() raises closeEvent(), which calls Form_Unload().
// The changes are already in the print state, so nothing is saved here.
void FontSettingsDialog::Command2_Click() { close(); }

void FontSettingsDialog::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

void FontSettingsDialog::Form_Unload() {
    // Form_Unload() is public and also runs from closeEvent(). The flag is set before anything
    // else happens, so a repeated or nested call returns without running whenClosed again.
    if (unloaded_) return;
    unloaded_ = true;
    hide();
    deleteLater();
    // The callback is moved into a local, so it stays alive while it runs even if whenClosed is
    // reassigned. deleteLater() has only queued the deletion, so the dialog still exists during
    // the call.
    if (const auto closed = std::move(whenClosed)) closed();
}

}  // namespace velmora::widgets
