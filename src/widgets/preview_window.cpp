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
#include <Velmora/widgets/print_command.h>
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
#include <QSignalBlocker>
#include <QScrollBar>

#include <cmath>

namespace velmora::widgets {

namespace {

using core::TwipsRect;

constexpr std::uint32_t kCanvasBack = 0xFFF7F7;  // RGB(247, 247, 255)
constexpr std::uint32_t kCanvasText = 0xC00000;  // RGB(0, 0, 192)
const QColor kBlue(0, 0, 255);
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

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>()) { build(); }

PreviewWindow::PreviewWindow(const session::TableDocument& shown, QWidget* parent)
    : QWidget(parent), doc_(shown), d(std::make_unique<Private>()) {
    build();
    showDocument();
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

    Picture1 = new Canvas(this);
    named(Picture1, "Picture1");
    Picture1->setBackColor(kCanvasBack);
    Picture1->setForeColor(kCanvasText);
    Picture1->setFontName(QStringLiteral("宋体"));
    Picture1->setFontSize(9);
    Picture1->setTwipsGeometry(d->canvas.left, d->canvas.top, d->canvas.width, d->canvas.height);

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    named(VScroll1, "VScroll1");
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    named(HScroll1, "HScroll1");
    for (auto* bar : {VScroll1, HScroll1}) {
        bar->setSingleStep(327);
        bar->setPageStep(3276);
        bar->setMaximum(32767);
        // Dragging raises the Scroll handlers; the position changes (Change) when it is released.
        bar->setTracking(false);
    }
    place(VScroll1, {8280, 120, 255, 2595});
    place(HScroll1, {-180, 2700, 7815, 255});

    Frame1 = frame("Frame1", QStringLiteral("表格样式"), {90, 3990, 1545, 1065});
    const char* styles[] = {"不分页", "分页单标题", "分页多标题"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(styles[i]), Frame1);
        named(Option1[i], "Option1");
        Option1[i]->setProperty("Index", i);
        setTextColour(Option1[i], Qt::black);
        // 330 high, not 300: the line height of the CJK fonts needs it; the buttons overlap by
        // design, their texts do not.
        place(Option1[i], {135, 225 + 255 * i, 1345, 330});
    }
    Option1[0]->setChecked(true);

    Frame3 = frame("Frame3", QStringLiteral("表格标题"), {1830, 4080, 3735, 645});
    Text2 = box(Frame3, "Text2", QString(), {105, 255, 3525, 285}, 9);
    Text2->setToolTip(QStringLiteral("在此处输入表格标题"));

    Frame6 = frame("Frame6", QStringLiteral("左边距"), {5685, 4140, 1140, 645});
    Text1 = box(Frame6, "Text1", QStringLiteral("0"), {105, 240, 450, 300}, 10.5);
    UpDown1 = new UpDown(Frame6);
    named(UpDown1, "UpDown1");
    place(UpDown1, {540, 240, 270, 300});
    UpDown1->setBuddy(Text1);
    UpDown1->setRange(0, 200);
    UpDown1->setIncrement(5);
    Label1 = label(Frame6, "Label1", QStringLiteral("mm"), {855, 285, 300, 255}, 10.5);

    Frame7 = frame("Frame7", QStringLiteral("预览页号"), {6855, 4140, 1965, 645});
    Label4[0] = label(Frame7, "Label4", QStringLiteral("第"), {90, 315, 255, 210}, 9);
    Text3 = box(Frame7, "Text3", QStringLiteral("1"), {285, 240, 405, 300}, 10.5);
    UpDown2 = new UpDown(Frame7);
    named(UpDown2, "UpDown2");
    place(UpDown2, {675, 240, 270, 300});
    UpDown2->setBuddy(Text3);
    UpDown2->setRange(1, 1);
    UpDown2->setIncrement(1);
    UpDown2->setValue(1);
    Label4[1] = label(Frame7, "Label4", QStringLiteral("页/共 1页"), {960, 330, 960, 210}, 9);
    Label4[0]->setProperty("Index", 0);
    Label4[1]->setProperty("Index", 1);

    Frame4 = frame("Frame4", QString(), {1815, 4740, 1965, 450});
    Frame4->setFont(fontOf(QStringLiteral("楷体_GB2312"), 10.5, true));
    Check2 = new QCheckBox(QStringLiteral("汇总"), Frame4);
    Check1 = new QCheckBox(QStringLiteral("顺序号"), Frame4);
    named(Check2, "Check2");
    named(Check1, "Check1");
    for (auto* c : {Check2, Check1}) {
        c->setFont(fontOf(QStringLiteral("宋体"), 9));
        setTextColour(c, kDarkBlue);
    }
    // 270 high, not 255, for the CJK fonts' line height.
    place(Check2, {105, 165, 765, 270});
    place(Check1, {975, 165, 930, 270});

    Frame2 = new QFrame(this);
    named(Frame2, "Frame2");
    Frame2->setFrameShape(QFrame::NoFrame);
    place(Frame2, {3900, 4830, 5415, 555});
    auto button = [&](const char* name, const QString& caption, const TwipsRect& r) {
        auto* b = new QPushButton(caption, Frame2);
        named(b, name);
        b->setFont(fontOf(QStringLiteral("宋体"), 10.5, true));
        place(b, r);
        return b;
    };
    cmd打印 = button("cmd打印", QStringLiteral("打 印"), {0, 105, 1215, 345});
    cmd字体 = button("cmd字体", QStringLiteral("字 体"), {1230, 105, 1215, 345});
    cmd纸张 = button("cmd纸张", QStringLiteral("纸 张"), {2460, 105, 1215, 345});
    cmd返回 = button("cmd返回", QStringLiteral("返 回"), {3690, 105, 1215, 345});
    cmd设置 = button("cmd设置", QStringLiteral("打印设置"), {4305, 345, 1290, 345});
    cmd设置->hide();
    cmd预览 = button("cmd预览", QStringLiteral("预 览"), {1260, 600, 1065, 345});
    cmd预览->hide();
    cmd预览->setEnabled(false);

    Frame8 = frame("Frame8", QString(), {1125, 5010, 660, 645});
    Frame8->hide();
    Label5 = label(Frame8, "Label5", QStringLiteral("左边距"), {90, 300, 540, 240}, 9);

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
    Line1 = line("Line1", QFrame::HLine);
    Line5 = line("Line5", QFrame::HLine);
    Line2 = line("Line2", QFrame::VLine);
    Line3 = line("Line3", QFrame::VLine);
    colour(Line1, windowColour);
    colour(Line2, windowColour);
    colour(Line5, inactiveCaption);
    colour(Line3, inactiveCaption);
    for (int i = 0; i < 4; ++i) {
        Line4[i] = line("Line4", i % 2 ? QFrame::HLine : QFrame::VLine);
        Line4[i]->setProperty("Index", i);
        colour(Line4[i], i == 0 || i == 2 ? inactiveCaption : windowColour);
    }

    const int w = px(8880), h = px(5550);
    resize(w, h);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - QPoint(w / 2, h / 2));
    }

    doc_.relayout = [this] { cmd预览_Click(); };
    doc_.redraw = [this] { drawPreview(); };
    connectHandlers();
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

PreviewWindow::~PreviewWindow() {
    // The font dialog is a window of its own; it does not outlive the window it hands back to.
    if (d->fontDialog) delete d->fontDialog.data();
}

PreviewWindow* PreviewWindow::open(QPointer<PreviewWindow>& owned) {
    // Long work (loading, totals, printing) keeps the windows repainting on a real display; user
    // input waits until the work is done.
    if (!platform::hasProgressSink() && QGuiApplication::platformName() != QLatin1String("offscreen"))
        platform::setProgressSink([](const char*, std::int64_t, std::int64_t) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    if (!owned) {
        auto* window = new PreviewWindow();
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

void PreviewWindow::showDocument() {
    {
        // The boxes show the session as it is; their handlers would change it.
        const QSignalBlocker seq(Check1), sum(Check2), plain(Option1[0]), single(Option1[1]), each(Option1[2]);
        Text2->setText(doc_.title);
        Text3->setText(doc_.pageBox);
        Text1->setText(doc_.marginBox);
        Check1->setChecked(doc_.seqNo);
        Check2->setChecked(doc_.bolSumShown);
        if (doc_.style >= 0 && doc_.style <= 2) Option1[doc_.style]->setChecked(true);
    }
    const auto& s = doc_.state();
    Picture1->setBackColor(s.lonBack);
    applyMode(core::isTrue(s.bolSimple));
    if (!bolReady) {
        disableControls();
        return;
    }
    cmd预览_Click();
}

void PreviewWindow::syncInputs() {
    doc_.title = Text2->text();
    doc_.style = selectedStyle();
    doc_.pageBox = Text3->text();
}

int PreviewWindow::selectedStyle() const {
    for (int i = 0; i < 3; ++i)
        if (Option1[i] && Option1[i]->isChecked()) return i;
    return 0;
}

void PreviewWindow::disableControls() {
    for (QWidget* w : std::initializer_list<QWidget*>{cmd打印, cmd设置, cmd字体, cmd预览, cmd纸张, Frame1, Frame3,
                                                     Frame4, Frame6})
        w->setEnabled(false);
    bolReady = false;
}

void PreviewWindow::Form_Load() {
    auto& s = doc_.state();
    try {
        session::ui().setWaitCursor(true);
        lonTopLine = 0;
        doc_.beginLoad();
        Text2->setText(doc_.title);
        Text3->setText(doc_.pageBox);

        if (!doc_.checkKind()) {
            disableControls();
            session::ui().setWaitCursor(false);
            return;
        }

        // The boxes are set while not loaded: their handlers do nothing yet.
        bolLoaded = false;
        Check1->setChecked(doc_.takeSeqNo());
        Option1[doc_.takeStyle()]->setChecked(true);
        bolLoaded = true;

        Picture1->setBackColor(s.lonBack);
        applyMode(core::isTrue(s.bolSimple));
        loadTable();
        session::ui().setWaitCursor(false);
    } catch (const std::exception& e) {
        doc_.failLoad(e);
        disableControls();
        session::ui().setWaitCursor(false);
    }
}

void PreviewWindow::applyMode(bool simple) {
    auto place = [this](QWidget* w, std::int32_t top) { w->move(w->x(), px(top)); };
    auto height = [this](QWidget* w, std::int32_t h) { w->resize(w->width(), px(h)); };
    if (simple) {
        Frame1->hide();
        Frame3->hide();
        Frame4->hide();
        Frame8->show();
        Frame8->setFlat(true);
        height(Frame8, 450);
        place(Label5, 180);
        Frame6->setFlat(true);
        Frame6->setTitle(QString());
        height(Frame6, 555);
        place(Text1, 105);
        place(UpDown1, 105);
        place(Label1, 150);
        Frame7->setFlat(true);
        Frame7->setTitle(QString());
        height(Frame7, 555);
        place(Text3, 105);
        place(UpDown2, 105);
        place(Label4[0], 195);
        place(Label4[1], 195);
        cmd纸张->setEnabled(false);
        cmd字体->setEnabled(false);
    } else {
        Frame1->show();
        Frame3->show();
        Frame4->show();
        Frame8->hide();
        Frame6->setFlat(false);
        Frame6->setTitle(QStringLiteral("左边距"));
        height(Frame6, 675);
        place(UpDown1, 240);
        place(Label1, 300);
        cmd纸张->setEnabled(true);
        cmd字体->setEnabled(true);
    }
}

void PreviewWindow::loadTable() {
    syncInputs();
    doc_.loadTable();
}

void PreviewWindow::rdoDy() {
    syncInputs();
    doc_.rdoDy();
}

void PreviewWindow::daoDy() {
    syncInputs();
    doc_.daoDy();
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
        output::printer().killDoc();
    } catch (const std::exception&) {
        // Nothing was printed, or the printer is gone: there is nothing left to abandon.
    }
    hide();
    if (!core::isTrue(doc_.state().bolAbout)) showAboutBox(nullptr, &d->aboutBox);
}

void PreviewWindow::Form_Unload() {
    session::ui().setWaitCursor(false);
    deleteLater();
}

void PreviewWindow::cmd字体_Click() {
    hide();
    FontSettingsDialog* dialog = FontSettingsDialog::open(d->fontDialog, this);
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
    lastPrint = widgets::cmd打印_Click(doc_.jobInput(), this);
}
void PreviewWindow::cmd设置_Click() { widgets::cmd设置_Click(this); }
void PreviewWindow::cmd纸张_Click() {
    session::choosePaperForWindow(this, [this] { Form_Resize(); });
}

}  // namespace velmora::widgets
