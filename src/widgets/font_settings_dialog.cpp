/*
 * Lets the user change three fonts held in a shared print state and see the result in a sample
 * table. Opening builds the controls from the form table, then Form_Load fills the labels, shows
 * the window and draws the sample. The button handlers write to the state first and refresh labels
 * and sample from it afterwards, so the display has no copy of its own to keep in step. Closing by
 * button or close box leads to Form_Unload, which runs the caller's callback once.
 */
#include <Velmora/widgets/font_settings_dialog.h>

#include <Velmora/core/print_state.h>
#include <Velmora/session/font_settings.h>
#include <Velmora/widgets/canvas.h>
#include <Velmora/platform/error.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/session/ui.h>
#include <Velmora/widgets/window_forms.h>

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <cstdint>

namespace velmora::widgets {

namespace {

// Red goes into the low byte, the order Canvas takes: red 255, green 128, blue 0 gives 0x000080FF.
// Alpha is dropped.
std::uint32_t toBgr(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

}  // namespace

// The dialog has no Qt parent, so `owner` neither owns nor deletes it and serves for centring. The
// state and ui are held by reference and must outlive the dialog.
FontSettingsDialog::FontSettingsDialog(core::打印专用& state, session::Ui& ui, QWidget* owner)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state),
      ui_(ui),
      owner_(owner) {
    setObjectName(QStringLiteral("字体设置"));
    setWindowTitle(QStringLiteral("                            表 格 字 体 设 置"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(widgets::twipsToPxX(7725, this), widgets::twipsToPxY(3765, this));

    const FormControls form = buildFontSettingsForm(*this);
    Frame1 = form.get<QGroupBox>("Frame1");
    Frame2 = form.get<QGroupBox>("Frame2");
    Frame3 = form.get<QGroupBox>("Frame3");
    Frame4 = form.get<QGroupBox>("Frame4");
    Picture1 = form.get<Canvas>("Picture1");
    for (int i = 0; i < 18; ++i) Label3[i] = form.get<QLabel>("Label3", i);
    for (int f = 0; f < 3; ++f) Command3[f] = form.get<QPushButton>("Command3", f);
    Command1 = form.get<QPushButton>("Command1");
    Command2 = form.get<QPushButton>("Command2");

    // The canvas draws with its own colours, so the palette's are copied into it here, before any
    // sample is drawn.
    Picture1->setBackColor(toBgr(palette().color(QPalette::Base)));
    Picture1->setForeColor(toBgr(palette().color(QPalette::Text)));

    for (int f = 0; f < 3; ++f) connect(Command3[f], &QPushButton::clicked, this, [this, f] { Command3_Click(f); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

FontSettingsDialog::~FontSettingsDialog() = default;

FontSettingsDialog* FontSettingsDialog::open(QPointer<FontSettingsDialog>& slot, core::打印专用& state,
                                             session::Ui& ui, QWidget* owner) {
    // The QPointer empties itself when the dialog is deleted, which makes the next call build a
    // new one. For a dialog still held, the state, ui and owner arguments are ignored.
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

void FontSettingsDialog::centreOnOwner() {
    QRect area;
    if (owner_) area = owner_->frameGeometry();
    // No owner, or one with an empty frame, falls back to the primary screen; without a screen the
    // window stays where it is.
    if (area.isEmpty()) {
        if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    }
    if (!area.isEmpty()) move(area.center() - rect().center());
}

// `font` indexes both FontKind and kValueLabels and must be 0 to 2; font 1 fills Label3 10, 8 and
// 6 with name, size and style.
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
    // Clearing also returns the print position to 0, 0, so the sample starts at the top again.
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
    session::FontChoice chosen;
    try {
        // The chooser reports a cancel by throwing. The state is written after the try block, so a
        // cancel leaves fonts, labels and sample untouched.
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

void FontSettingsDialog::Command2_Click() { close(); }

void FontSettingsDialog::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// The flag is set before the callback, so a close that arrives again during it returns at once.
// The window is hidden first, letting the callback show another in its place, and deleteLater
// keeps this object alive while the callback runs.
void FontSettingsDialog::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    hide();
    deleteLater();
    if (const auto closed = std::move(whenClosed)) closed();
}

}  // namespace velmora::widgets
