// 打印: construction of the controls, Form_Load and closing.
#include <Velmora/widgets/preview_window.h>

#include <Velmora/widgets/about_box.h>
#include <Velmora/core/print_state.h>
#include <Velmora/output/printer.h>
#include <Velmora/platform/progress.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/session/ui.h>
#include <Velmora/widgets/up_down.h>
#include <Velmora/widgets/canvas.h>
#include <Velmora/widgets/preview_window_private.h>
#include <Velmora/session/paper_selection.h>
#include <Velmora/widgets/font_settings_dialog.h>
#include <Velmora/widgets/print_progress.h>
#include <Velmora/widgets/print_settings_dialog.h>
#include <Velmora/widgets/window_forms.h>


#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include <cmath>

namespace velmora::widgets {

namespace {

// Fills the preview window with controls from its form table, loads a session document into them,
// opens the dialogs and takes the window through its closing. The constructor makes a window
// without a loaded table; open() then runs Form_Load, during which the document calls back so that
// the controls take on what it has read. From then on syncInputs carries the title, style and page
// box from the controls into the document before layout, drawing and printing. Closing runs its
// work once, from the close event through both unload routines to a deferred delete.
constexpr std::uint32_t kCanvasBack = 0xFFF7F7;  // RGB(247, 247, 255)
// Blue is the high byte and red the low one: 0xC00000 has blue 0xC0 = 192 and no green or red.
// Read as 0xRRGGBB it would be a dark red.
constexpr std::uint32_t kCanvasText = 0xC00000;  // RGB(0, 0, 192)

QFont fontOf(const QString& family, double points, bool bold = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

}  // namespace

// One horizontal conversion serves both axes here: applyMode and Form_Resize pass tops and heights
// through it as well as lefts and widths.
int PreviewWindow::px(double twips) const { return widgets::twipsToPxX(twips, this); }

PreviewWindow::PreviewWindow(const session::Context& context, QWidget* parent)
    : QWidget(parent), doc_(context), d(std::make_unique<Private>()) {
    build();
}

// The order matters: the form comes first because everything after it uses the control pointers,
// and connectHandlers comes after the starting values so that setting them raises no handler.
void PreviewWindow::build() {
    setObjectName(QStringLiteral("打印"));
    setWindowTitle(QStringLiteral("Ormilo"));
    setFont(fontOf(QStringLiteral("宋体"), 12));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    // `form` is just a lookup by name and is dropped at the end of build(); the pointers in `d`
    // are what the other methods use. A name or class changed in the form table must be changed
    // here too, since get() stops the program on a mismatch.
    const FormControls form = buildPreviewWindowForm(*this);
    d->Picture1 = form.get<Canvas>("Picture1");
    d->VScroll1 = form.get<QScrollBar>("VScroll1");
    d->HScroll1 = form.get<QScrollBar>("HScroll1");
    d->Frame1 = form.get<QGroupBox>("Frame1");
    for (int i = 0; i < 3; ++i) d->Option1[i] = form.get<QRadioButton>("Option1", i);
    d->Frame3 = form.get<QGroupBox>("Frame3");
    d->Text2 = form.get<QLineEdit>("Text2");
    d->Frame6 = form.get<QGroupBox>("Frame6");
    d->Text1 = form.get<QLineEdit>("Text1");
    d->UpDown1 = form.get<UpDown>("UpDown1");
    d->Label1 = form.get<QLabel>("Label1");
    d->Frame7 = form.get<QGroupBox>("Frame7");
    for (int i = 0; i < 2; ++i) d->Label4[i] = form.get<QLabel>("Label4", i);
    d->Text3 = form.get<QLineEdit>("Text3");
    d->UpDown2 = form.get<UpDown>("UpDown2");
    d->Frame4 = form.get<QGroupBox>("Frame4");
    d->Check2 = form.get<QCheckBox>("Check2");
    d->Check1 = form.get<QCheckBox>("Check1");
    d->Frame2 = form.get<QFrame>("Frame2");
    d->cmd打印 = form.get<QPushButton>("cmd打印");
    d->cmd字体 = form.get<QPushButton>("cmd字体");
    d->cmd纸张 = form.get<QPushButton>("cmd纸张");
    d->cmd返回 = form.get<QPushButton>("cmd返回");
    d->cmd设置 = form.get<QPushButton>("cmd设置");
    d->cmd预览 = form.get<QPushButton>("cmd预览");
    d->Frame8 = form.get<QGroupBox>("Frame8");
    d->Label5 = form.get<QLabel>("Label5");
    d->Frame5 = form.get<QGroupBox>("Frame5");
    d->Label3 = form.get<QLabel>("Label3");
    d->List1 = form.get<QListWidget>("List1");
    d->Label2 = form.get<QLabel>("Label2");
    d->cmd确认 = form.get<QPushButton>("cmd确认");
    d->Command2 = form.get<QPushButton>("Command2");
    d->Line1 = form.get<QFrame>("Line1");
    d->Line2 = form.get<QFrame>("Line2");
    d->Line3 = form.get<QFrame>("Line3");
    d->Line5 = form.get<QFrame>("Line5");
    for (int i = 0; i < 4; ++i) d->Line4[i] = form.get<QFrame>("Line4", i);

    // The canvas place is kept in twips apart from the widget. Form_Resize and placeCanvas
    // overwrite it later, and drawPreview takes its width and height from it instead of from the
    // widget's pixels.
    d->canvas = form.designedPlace("Picture1");
    d->Picture1->setBackColor(kCanvasBack);
    d->Picture1->setForeColor(kCanvasText);
    d->Picture1->setFontName(QStringLiteral("宋体"));
    d->Picture1->setFontSize(9);
    for (auto* bar : {d->VScroll1, d->HScroll1}) {
        // Starting values: a line step is about a hundredth of 32767 and a page step about a
        // tenth. cmd预览_Click puts the layout's own steps and maximum in their place, for HScroll1
        // when the layout shows it and for VScroll1 when the layout fits.
        bar->setSingleStep(327);
        bar->setPageStep(3276);
        bar->setMaximum(32767);
        // Dragging raises the Scroll handlers; the position changes (Change) when it is released.
        bar->setTracking(false);
    }
    d->Text2->setToolTip(QStringLiteral("在此处输入表格标题"));
    d->UpDown1->setBuddy(d->Text1);
    d->UpDown1->setRange(0, 200);
    d->UpDown1->setIncrement(5);
    d->UpDown2->setBuddy(d->Text3);
    // Page 1 is the single choice until a layout that fits gives cmd预览_Click the real maximum.
    d->UpDown2->setRange(1, 1);
    d->UpDown2->setIncrement(1);
    d->UpDown2->setValue(1);
    setUpTotalsPanel();

    // At 96 DPI a pixel is 15 twips, so this is 592 by 370 pixels. Half of that is taken from the
    // centre of the screen's available area to get the top left corner.
    const int w = px(8880), h = px(5550);
    resize(w, h);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - QPoint(w / 2, h / 2));
    }

    // Through these two the document asks for a new layout or a redraw without knowing the window.
    // They capture `this`, which holds because the document is a member of the window.
    doc_.setRelayout([this] { cmd预览_Click(); });
    doc_.setRedraw([this] { drawPreview(); });
    connectHandlers();
    // Reaches the descendants that exist now, nested ones included, so it has to follow the
    // creation of the controls. A widget added later needs its own installEventFilter, or its keys
    // and focus changes bypass the window.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

PreviewWindow::~PreviewWindow() {
    // The font dialog is a window of its own; it does not outlive the window it hands back to.
    if (d->fontDialog) delete d->fontDialog.data();
}

// When `owned` already holds a window, `context` and `owner` go unused and the open window keeps
// the session it was made with.
PreviewWindow* PreviewWindow::open(QPointer<PreviewWindow>& owned, const session::Context& context,
                                   std::shared_ptr<const void> owner) {
    // Long work (loading, totals, printing) keeps the windows repainting on a real display; user
    // input waits until the work is done.
    if (!platform::hasProgressSink() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        platform::setProgressSink([](const char*, std::int64_t, std::int64_t) {
            // The sink captures nothing of the window, so it can stay installed after the window
            // is gone.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    if (!owned) {
        auto* window = new PreviewWindow(context);
        window->d->owner = std::move(owner);
        // Set before Form_Load, so that a call of open() arriving while the table loads finds this
        // window and does not create a second one.
        owned = window;
        window->Form_Load();
    }
    PreviewWindow* window = owned;
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

FontSettingsDialog* PreviewWindow::fontDialog() const { return d->fontDialog.data(); }
PrintSettingsDialog* PreviewWindow::printSettingsDialog() const {
    // Shown over this window, it is one of its children while it is open.
    for (QObject* child : children())
        if (auto* dialog = dynamic_cast<PrintSettingsDialog*>(child)) return dialog;
    return nullptr;
}
AboutBox* PreviewWindow::aboutBox() const { return d->aboutBox.data(); }

// The left margin is not among these inputs: it reaches the document through UpDown1_Change.
void PreviewWindow::syncInputs() {
    doc_.setTitleBox(d->Text2->text());
    doc_.setStyle(selectedStyle());
    doc_.setPageBox(d->Text3->text());
}

// With no button checked the answer is 0, the same as for the first style.
int PreviewWindow::selectedStyle() const {
    for (int i = 0; i < 3; ++i)
        if (d->Option1[i] && d->Option1[i]->isChecked()) return i;
    return 0;
}

// Disabling a frame disables the controls inside it as well. With bolReady false, cmd预览_Click and
// drawPreview return at once, so resizing or scrolling after a failed load draws nothing; cmd返回 is
// left enabled so that the user can leave.
void PreviewWindow::disableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{d->cmd打印, d->cmd设置, d->cmd字体, d->cmd预览, d->cmd纸张, d->Frame1, d->Frame3,
                                                     d->Frame4, d->Frame6})
        w->setEnabled(false);
    doc_.setBolReady(false);
}

// The document decides when each step runs. Setting the boxes and buttons here raises their
// handlers as a user's click would, so those handlers must cope with a document that is still
// loading.
void PreviewWindow::Form_Load() {
    d->lonTopLine = 0;
    session::TableDocument::LoadSteps steps;
    steps.begun = [this] {
        d->Text2->setText(doc_.title());
        d->Text3->setText(doc_.pageBox());
    };
    steps.seqNoTaken = [this](bool seqNo) { d->Check1->setChecked(seqNo); };
    // `style` must be 0 to 2, the indexes build() fills. Checking a button that was off raises
    // Option1_Click, which lays out nothing unless the document reports itself loaded.
    steps.styleTaken = [this](int style) { d->Option1[std::size_t(style)]->setChecked(true); };
    steps.beforeTable = [this] {
        const auto& s = doc_.state();
        d->Picture1->setBackColor(s.lonBack);
        applyMode(core::isTrue(s.bolSimple));
        // Hands over the title, style and page box before the table is made, after the earlier
        // steps have set the controls.
        syncInputs();
    };
    steps.failed = [this] { disableControls(); };
    doc_.open(steps);
}

// Changes tops and heights alone, leaving lefts and widths as they are. Values are twips: at 96
// DPI a height of 555 becomes 37 pixels. The frames shown in each mode must match those
// Form_Resize places for that mode.
void PreviewWindow::applyMode(bool simple) {
    auto place = [this](QWidget* w, std::int32_t top) { w->move(w->x(), px(top)); };
    auto height = [this](QWidget* w, std::int32_t h) { w->resize(w->width(), px(h)); };
    if (simple) {
        d->Frame1->hide();
        d->Frame3->hide();
        d->Frame4->hide();
        d->Frame8->show();
        d->Frame8->setFlat(true);
        height(d->Frame8, 450);
        place(d->Label5, 180);
        d->Frame6->setFlat(true);
        d->Frame6->setTitle(QString());
        height(d->Frame6, 555);
        place(d->Text1, 105);
        place(d->UpDown1, 105);
        place(d->Label1, 150);
        d->Frame7->setFlat(true);
        d->Frame7->setTitle(QString());
        height(d->Frame7, 555);
        place(d->Text3, 105);
        place(d->UpDown2, 105);
        place(d->Label4[0], 195);
        place(d->Label4[1], 195);
        d->cmd纸张->setEnabled(false);
        d->cmd字体->setEnabled(false);
    } else {
        d->Frame1->show();
        d->Frame3->show();
        d->Frame4->show();
        d->Frame8->hide();
        d->Frame6->setFlat(false);
        d->Frame6->setTitle(QStringLiteral("左边距"));
        height(d->Frame6, 675);
        place(d->UpDown1, 240);
        place(d->Label1, 300);
        d->cmd纸张->setEnabled(true);
        d->cmd字体->setEnabled(true);
    }
}

void PreviewWindow::cmd返回_Click() { close(); }

// `closing` lets a further close event, such as one arriving while the About box is up, pass
// without unloading twice. It also keeps eventFilter from running the lost-focus handlers while
// the window hides.
void PreviewWindow::closeEvent(QCloseEvent* event) {
    if (d->closing) {
        event->accept();
        return;
    }
    d->closing = true;
    Form_QueryUnload();
    Form_Unload();
    event->accept();
}

void PreviewWindow::Form_QueryUnload() {
    try {
        doc_.printer().killDoc();
    } catch (const std::exception&) {
        // Nothing was printed, or the printer is gone: there is nothing left to abandon.
    }
    hide();
    // The box is recorded in `d->aboutBox`, which is where aboutBox() finds it.
    if (!core::isTrue(doc_.state().bolAbout)) showAboutBox(doc_.ui(), nullptr, &d->aboutBox);
}

// closed() goes out while the window is still whole. deleteLater waits for the event loop, so
// closeEvent can finish on a living object; the window must therefore have been created with new.
void PreviewWindow::Form_Unload() {
    doc_.ui().setWaitCursor(false);
    Q_EMIT closed();
    deleteLater();
}

void PreviewWindow::cmd字体_Click() {
    hide();
    FontSettingsDialog* dialog = FontSettingsDialog::open(d->fontDialog, doc_.state(), doc_.ui(), this);
    // Closing the dialog lays this window out again in the new fonts and shows it.
    QPointer<PreviewWindow> self = this;
    dialog->whenClosed = [self] {
        if (!self) return;
        self->cmd预览_Click();
        self->show();
    };
}
void PreviewWindow::cmd打印_Click() {
    // The document prints from its own copies of the inputs, so text still being typed has to be
    // handed over first.
    syncInputs();
    // A print that fails is reported by the job itself and ends as Failed: printed() says so too.
    const PrintProgress progress(this);
    doc_.print([this] { runSettingsDialog(); }, this);
    Q_EMIT printed(doc_.lastPrint());
}

// Here the settings are refreshed before the dialog opens; in printing, the same dialog step is
// handed to the document, which calls it itself.
void PreviewWindow::cmd设置_Click() {
    session::freshPrintSettings(doc_.state(), doc_.printer());
    runSettingsDialog();
}

void PreviewWindow::runSettingsDialog() {
    if (d->settingsDialog)
        d->settingsDialog(this);
    else
        showPrintSettingsDialog(doc_.state(), doc_.ui(), this);
}

// An empty function brings back the built-in dialog, because runSettingsDialog tests whether one
// is set.
void PreviewWindow::setSettingsDialog(SettingsDialog dialog) { d->settingsDialog = std::move(dialog); }

std::int32_t PreviewWindow::lonTopLine() const { return d->lonTopLine; }
std::int32_t PreviewWindow::lonEndLine() const { return d->lonEndLine; }
std::int32_t PreviewWindow::lonTableW() const { return d->lonTableW; }
// Form_Resize is the follow-up because the geometry is computed from the paper width as well as
// the window size; a redraw alone would leave the canvas at its former width.
void PreviewWindow::cmd纸张_Click() {
    session::choosePaperForWindow(doc_.context(), this, [this] { Form_Resize(); });
}

}  // namespace velmora::widgets
