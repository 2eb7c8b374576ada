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

using core::TwipsRect;

constexpr std::uint32_t kCanvasBack = 0xFFF7F7;  // RGB(247, 247, 255)
constexpr std::uint32_t kCanvasText = 0xC00000;  // RGB(0, 0, 192)
const QColor kDarkBlue(0, 0, 128);

QFont fontOf(const QString& family, double points, bool bold = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

void setFrameCaptionColour(QGroupBox* frame) {
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(0, 0, 255); }"));
}

}  // namespace

int PreviewWindow::px(double twips) const { return widgets::twipsToPxX(twips, this); }

PreviewWindow::PreviewWindow(const session::Context& context, QWidget* parent)
    : QWidget(parent), doc_(context), d(std::make_unique<Private>()) {
    build();
}

void PreviewWindow::build() {
    setObjectName(QStringLiteral("打印"));
    setWindowTitle(QStringLiteral("Ormilo"));
    setFont(fontOf(QStringLiteral("宋体"), 12));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    auto place = [this](QWidget* w, const TwipsRect& r) { w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height)); };
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromUtf8(name));
        return w;
    };
    auto frame = [&](const char* name, const QString& caption, const TwipsRect& r) {
        auto* f = new QGroupBox(caption, this);
        named(f, name);
        setFrameCaptionColour(f);
        f->setFont(fontOf(QStringLiteral("宋体"), 9));
        place(f, r);
        return f;
    };
    auto label = [&](QWidget* parent, const char* name, const QString& text, const TwipsRect& r, double size) {
        auto* l = new QLabel(text, parent);
        named(l, name);
        l->setFont(fontOf(QStringLiteral("宋体"), size));
        setTextColour(l, kDarkBlue);
        place(l, r);
        return l;
    };
    auto box = [&](QWidget* parent, const char* name, const QString& text, const TwipsRect& r, double size) {
        auto* e = new QLineEdit(text, parent);
        named(e, name);
        e->setFont(fontOf(QStringLiteral("宋体"), size));
        place(e, r);
        return e;
    };
    auto upDown = [&](QWidget* parent, const char* name, const TwipsRect& r, QLineEdit* buddy, int lowest, int highest, int step) {
        auto* u = new UpDown(parent);
        named(u, name);
        place(u, r);
        u->setBuddy(buddy);
        u->setRange(lowest, highest);
        u->setIncrement(step);
        return u;
    };

    d->Picture1 = new Canvas(this);
    named(d->Picture1, "Picture1");
    d->Picture1->setBackColor(kCanvasBack);
    d->Picture1->setForeColor(kCanvasText);
    d->Picture1->setFontName(QStringLiteral("宋体"));
    d->Picture1->setFontSize(9);
    d->Picture1->setTwipsGeometry(d->canvas.left, d->canvas.top, d->canvas.width, d->canvas.height);

    d->VScroll1 = new QScrollBar(Qt::Vertical, this);
    named(d->VScroll1, "VScroll1");
    d->HScroll1 = new QScrollBar(Qt::Horizontal, this);
    named(d->HScroll1, "HScroll1");
    for (auto* bar : {d->VScroll1, d->HScroll1}) {
        bar->setSingleStep(327);
        bar->setPageStep(3276);
        bar->setMaximum(32767);
        // Dragging raises the Scroll handlers; the position changes (Change) when it is released.
        bar->setTracking(false);
    }
    place(d->VScroll1, {8280, 120, 255, 2595});
    place(d->HScroll1, {-180, 2700, 7815, 255});

    d->Frame1 = frame("Frame1", QStringLiteral("表格样式"), {90, 3990, 1545, 1065});
    const char* styles[] = {"不分页", "分页单标题", "分页多标题"};
    for (int i = 0; i < 3; ++i) {
        d->Option1[i] = new QRadioButton(QString::fromUtf8(styles[i]), d->Frame1);
        named(d->Option1[i], "Option1");
        d->Option1[i]->setProperty("Index", i);
        setTextColour(d->Option1[i], Qt::black);
        // 330 high, not 300: the line height of the CJK fonts needs it; the buttons overlap by
        // design, their texts do not.
        place(d->Option1[i], {135, 225 + 255 * i, 1345, 330});
    }
    d->Option1[0]->setChecked(true);

    d->Frame3 = frame("Frame3", QStringLiteral("表格标题"), {1830, 4080, 3735, 645});
    d->Text2 = box(d->Frame3, "Text2", QString(), {105, 255, 3525, 285}, 9);
    d->Text2->setToolTip(QStringLiteral("在此处输入表格标题"));

    d->Frame6 = frame("Frame6", QStringLiteral("左边距"), {5685, 4140, 1140, 645});
    d->Text1 = box(d->Frame6, "Text1", QStringLiteral("0"), {105, 240, 450, 300}, 10.5);
    d->UpDown1 = upDown(d->Frame6, "UpDown1", {540, 240, 270, 300}, d->Text1, 0, 200, 5);
    d->Label1 = label(d->Frame6, "Label1", QStringLiteral("mm"), {855, 285, 300, 255}, 10.5);

    d->Frame7 = frame("Frame7", QStringLiteral("预览页号"), {6855, 4140, 1965, 645});
    d->Label4[0] = label(d->Frame7, "Label4", QStringLiteral("第"), {90, 315, 255, 210}, 9);
    d->Text3 = box(d->Frame7, "Text3", QStringLiteral("1"), {285, 240, 405, 300}, 10.5);
    d->UpDown2 = upDown(d->Frame7, "UpDown2", {675, 240, 270, 300}, d->Text3, 1, 1, 1);
    d->UpDown2->setValue(1);
    d->Label4[1] = label(d->Frame7, "Label4", QStringLiteral("页/共 1页"), {960, 330, 960, 210}, 9);
    d->Label4[0]->setProperty("Index", 0);
    d->Label4[1]->setProperty("Index", 1);

    d->Frame4 = frame("Frame4", QString(), {1815, 4740, 1965, 450});
    d->Frame4->setFont(fontOf(QStringLiteral("楷体_GB2312"), 10.5, true));
    d->Check2 = new QCheckBox(QStringLiteral("汇总"), d->Frame4);
    d->Check1 = new QCheckBox(QStringLiteral("顺序号"), d->Frame4);
    named(d->Check2, "Check2");
    named(d->Check1, "Check1");
    for (auto* c : {d->Check2, d->Check1}) {
        c->setFont(fontOf(QStringLiteral("宋体"), 9));
        setTextColour(c, kDarkBlue);
    }
    // 270 high, not 255, for the CJK fonts' line height.
    place(d->Check2, {105, 165, 765, 270});
    place(d->Check1, {975, 165, 930, 270});

    d->Frame2 = new QFrame(this);
    named(d->Frame2, "Frame2");
    d->Frame2->setFrameShape(QFrame::NoFrame);
    place(d->Frame2, {3900, 4830, 5415, 555});
    auto button = [&](const char* name, const QString& caption, const TwipsRect& r) {
        auto* b = new QPushButton(caption, d->Frame2);
        named(b, name);
        b->setFont(fontOf(QStringLiteral("宋体"), 10.5, true));
        place(b, r);
        return b;
    };
    d->cmd打印 = button("cmd打印", QStringLiteral("打 印"), {0, 105, 1215, 345});
    d->cmd字体 = button("cmd字体", QStringLiteral("字 体"), {1230, 105, 1215, 345});
    d->cmd纸张 = button("cmd纸张", QStringLiteral("纸 张"), {2460, 105, 1215, 345});
    d->cmd返回 = button("cmd返回", QStringLiteral("返 回"), {3690, 105, 1215, 345});
    d->cmd设置 = button("cmd设置", QStringLiteral("打印设置"), {4305, 345, 1290, 345});
    d->cmd设置->hide();
    d->cmd预览 = button("cmd预览", QStringLiteral("预 览"), {1260, 600, 1065, 345});
    d->cmd预览->hide();
    d->cmd预览->setEnabled(false);

    d->Frame8 = frame("Frame8", QString(), {1125, 5010, 660, 645});
    d->Frame8->hide();
    d->Label5 = label(d->Frame8, "Label5", QStringLiteral("左边距"), {90, 300, 540, 240}, 9);

    setUpTotalsPanel();

    auto line = [&](const char* name, QFrame::Shape shape) {
        auto* l = new QFrame(this);
        named(l, name);
        l->setFrameShape(QFrame::NoFrame);
        l->setAutoFillBackground(true);
        l->setProperty("lineShape", int(shape));
        return l;
    };
    const QColor windowColour = QApplication::palette().color(QPalette::Base);
    const QColor inactiveCaption = QApplication::palette().color(QPalette::Inactive, QPalette::Mid);
    auto colour = [](QFrame* l, const QColor& c) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, c);
        l->setPalette(p);
    };
    d->Line1 = line("Line1", QFrame::HLine);
    d->Line5 = line("Line5", QFrame::HLine);
    d->Line2 = line("Line2", QFrame::VLine);
    d->Line3 = line("Line3", QFrame::VLine);
    colour(d->Line1, windowColour);
    colour(d->Line2, windowColour);
    colour(d->Line5, inactiveCaption);
    colour(d->Line3, inactiveCaption);
    for (int i = 0; i < 4; ++i) {
        d->Line4[i] = line("Line4", i % 2 ? QFrame::HLine : QFrame::VLine);
        d->Line4[i]->setProperty("Index", i);
        colour(d->Line4[i], i == 0 || i == 2 ? inactiveCaption : windowColour);
    }

    const int w = px(8880), h = px(5550);
    resize(w, h);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - QPoint(w / 2, h / 2));
    }

    doc_.setRelayout([this] { cmd预览_Click(); });
    doc_.setRedraw([this] { drawPreview(); });
    connectHandlers();
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

PreviewWindow::~PreviewWindow() {
    // The font dialog is a window of its own; it does not outlive the window it hands back to.
    if (d->fontDialog) delete d->fontDialog.data();
}

PreviewWindow* PreviewWindow::open(QPointer<PreviewWindow>& owned, const session::Context& context,
                                   std::shared_ptr<const void> owner) {
    // Long work (loading, totals, printing) keeps the windows repainting on a real display; user
    // input waits until the work is done.
    if (!platform::hasProgressSink() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        platform::setProgressSink([](const char*, std::int64_t, std::int64_t) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    if (!owned) {
        auto* window = new PreviewWindow(context);
        window->d->owner = std::move(owner);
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

void PreviewWindow::syncInputs() {
    doc_.setTitleBox(d->Text2->text());
    doc_.setStyle(selectedStyle());
    doc_.setPageBox(d->Text3->text());
}

int PreviewWindow::selectedStyle() const {
    for (int i = 0; i < 3; ++i)
        if (d->Option1[i] && d->Option1[i]->isChecked()) return i;
    return 0;
}

void PreviewWindow::disableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{d->cmd打印, d->cmd设置, d->cmd字体, d->cmd预览, d->cmd纸张, d->Frame1, d->Frame3,
                                                     d->Frame4, d->Frame6})
        w->setEnabled(false);
    doc_.setBolReady(false);
}

void PreviewWindow::Form_Load() {
    d->lonTopLine = 0;
    session::TableDocument::LoadSteps steps;
    steps.begun = [this] {
        d->Text2->setText(doc_.title());
        d->Text3->setText(doc_.pageBox());
    };
    steps.seqNoTaken = [this](bool seqNo) { d->Check1->setChecked(seqNo); };
    steps.styleTaken = [this](int style) { d->Option1[std::size_t(style)]->setChecked(true); };
    steps.beforeTable = [this] {
        const auto& s = doc_.state();
        d->Picture1->setBackColor(s.lonBack);
        applyMode(core::isTrue(s.bolSimple));
        syncInputs();
    };
    steps.failed = [this] { disableControls(); };
    doc_.open(steps);
}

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
    if (!core::isTrue(doc_.state().bolAbout)) showAboutBox(doc_.ui(), nullptr, &d->aboutBox);
}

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
    syncInputs();
    // A print that fails is reported by the job itself and ends as Failed: printed() says so too.
    const PrintProgress progress(this);
    doc_.print([this] { runSettingsDialog(); }, this);
    Q_EMIT printed(doc_.lastPrint());
}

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

void PreviewWindow::setSettingsDialog(SettingsDialog dialog) { d->settingsDialog = std::move(dialog); }

std::int32_t PreviewWindow::lonTopLine() const { return d->lonTopLine; }
std::int32_t PreviewWindow::lonEndLine() const { return d->lonEndLine; }
std::int32_t PreviewWindow::lonTableW() const { return d->lonTableW; }
void PreviewWindow::cmd纸张_Click() {
    session::choosePaperForWindow(doc_.context(), this, [this] { Form_Resize(); });
}

}  // namespace velmora::widgets
