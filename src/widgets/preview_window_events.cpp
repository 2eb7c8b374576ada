// 打印: layout and drawing on the window's controls, resizing, keys, scroll bars, boxes and
// up-downs.
#include <Velmora/widgets/preview_window.h>

#include <Velmora/core/load_failure.h>
#include <Velmora/output/printer.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/session/ui.h>
#include <Velmora/widgets/up_down.h>
#include <Velmora/widgets/canvas.h>
#include <Velmora/core/navigation.h>
#include <Velmora/core/numbers.h>
#include <Velmora/core/page_layout.h>
#include <Velmora/output/page_painter.h>
#include <Velmora/core/print_state.h>
#include <Velmora/widgets/preview_window_private.h>
#include <Velmora/widgets/qt_keys.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace velmora::widgets {

namespace {

// Turns resizing, keys, scroll bars and boxes into a canvas place, a page layout and a drawing.
// Form_Resize sets the geometry and calls cmd预览_Click, which has the document lay out its pages,
// sets the bars from the result and ends in drawPreview. Keys pass through eventFilter or
// keyPressEvent to Form_KeyDown, which moves the bars, and the bars' change handlers do the
// drawing. The canvas place in `d->canvas` and the line numbers left by the latest drawing are the
// state these steps share.
constexpr int kMaxScroll = 32767;

// The bits add up: Ctrl with Shift gives 3, so the test `shift == 2` in Form_KeyDown holds for
// Ctrl without Shift or Alt.
std::int16_t shiftState(Qt::KeyboardModifiers m) {
    std::int16_t s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

}  // namespace

// Qt does not support exceptions passing through its event loop, so handlers that may throw are
// run inside this. What a handler changed before it failed stays changed. The template is defined
// in this source file, so it can be used here but not from the window's other sources.
template <typename F>
void PreviewWindow::guarded(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        doc_.ui().msgBox(core::loadFailedMessage(e), session::mb::OkOnly + session::mb::Exclamation);
    }
}

void PreviewWindow::connectHandlers() {
    for (int i = 0; i < 3; ++i)
        connect(d->Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A style change toggles two buttons, one off and one on. Answering just the one
            // turned on gives a single layout for each change.
            if (on) guarded([&] { Option1_Click(i); });
        });
    connect(d->Check1, &QCheckBox::toggled, this, [this] { guarded([&] { Check1_Click(); }); });
    connect(d->Check2, &QCheckBox::toggled, this, [this] { guarded([&] { Check2_Click(); }); });
    connect(d->cmd确认, &QPushButton::clicked, this, [this] { guarded([&] { cmd确认_Click(); }); });
    connect(d->cmd打印, &QPushButton::clicked, this, [this] { guarded([&] { cmd打印_Click(); }); });
    connect(d->cmd设置, &QPushButton::clicked, this, [this] { guarded([&] { cmd设置_Click(); }); });
    connect(d->cmd字体, &QPushButton::clicked, this, [this] { guarded([&] { cmd字体_Click(); }); });
    connect(d->cmd纸张, &QPushButton::clicked, this, [this] { guarded([&] { cmd纸张_Click(); }); });
    connect(d->cmd返回, &QPushButton::clicked, this, [this] { cmd返回_Click(); });
    connect(d->cmd预览, &QPushButton::clicked, this, [this] { guarded([&] { cmd预览_Click(); }); });
    d->UpDown1->onChange = [this] { guarded([&] { UpDown1_Change(); }); };
    d->UpDown2->onChange = [this] { guarded([&] { UpDown2_Change(); }); };
    // These signals also come from setValue and from a maximum that pushes the value down, not
    // just from the user. Form_KeyDown relies on that for its drawing.
    connect(d->VScroll1, &QScrollBar::valueChanged, this, [this] { guarded([&] { VScroll1_Change(); }); });
    connect(d->VScroll1, &QScrollBar::sliderMoved, this, [this] { guarded([&] { VScroll1_Scroll(); }); });
    connect(d->HScroll1, &QScrollBar::valueChanged, this, [this] { guarded([&] { HScroll1_Change(); }); });
    connect(d->HScroll1, &QScrollBar::sliderMoved, this, [this] { guarded([&] { HScroll1_Scroll(); }); });
}

std::int32_t PreviewWindow::canvasLeft() const { return d->canvas.left; }
std::int32_t PreviewWindow::canvasWidth() const { return d->canvas.width; }
std::int32_t PreviewWindow::canvasHeight() const { return d->canvas.height; }

// Measures the outer frame, borders and title bar included, and rounds to whole twips. At 96 DPI
// 600 pixels give 9000.
std::int32_t PreviewWindow::outerWidthTwips() const {
    return std::int32_t(std::lround(widgets::pixelsToTwipsX(frameGeometry().width(), this)));
}
std::int32_t PreviewWindow::outerHeightTwips() const {
    return std::int32_t(std::lround(widgets::pixelsToTwipsY(frameGeometry().height(), this)));
}

// Moves the canvas sideways, keeping the top and height Form_Resize gave it. Nothing is drawn
// here: the scroll handlers call drawPreview afterwards, and the key handler goes through
// setHScrollPosition.
void PreviewWindow::placeCanvas(std::int32_t left, std::int32_t width) {
    d->canvas.left = left;
    d->canvas.width = width;
    d->Picture1->setTwipsGeometry(left, d->canvas.top, width, d->canvas.height);
}

// ---- Page layout and drawing ----

void PreviewWindow::cmd预览_Click() {
    // Resizing can bring a call before any table is built or after a failed load; both end here
    // with the controls untouched.
    if (!doc_.bolReady() || !doc_.table().built()) return;
    syncInputs();
    const core::PageLayout& layout = doc_.layOut(outerWidthTwips());

    // Visibility is set even for a layout that does not fit. A hidden bar keeps its former range
    // and steps.
    d->HScroll1->setVisible(layout.hScroll.visible);
    if (layout.hScroll.visible) {
        d->HScroll1->setMaximum(layout.hScroll.maximum);
        d->HScroll1->setSingleStep(layout.hScroll.smallStep);
        d->HScroll1->setPageStep(layout.hScroll.largeStep);
    }
    // Without a fit the page range, the vertical bar, the caption and the picture stay as they
    // were.
    if (!layout.fits) return;
    // The up-down needs a range that holds its minimum; a table of no rows has no page.
    d->UpDown2->setMaximum(std::max(1, layout.upDown2Maximum));
    d->VScroll1->setSingleStep(layout.vScroll.smallStep);
    d->VScroll1->setPageStep(layout.vScroll.largeStep);
    d->VScroll1->setMaximum(layout.vScroll.maximum);
    d->Label4[1]->setText(layout.pagesCaption);
    // Lowering a maximum below the bar's value has already drawn through VScroll1_Change, but when
    // the value stays put no signal comes, so the drawing must be asked for here.
    drawPreview();
}

void PreviewWindow::drawPreview() {
    if (!doc_.bolReady() || !doc_.table().built()) return;
    // Repeated here because the scroll handlers and Text2_LostFocus come straight to drawPreview
    // without passing cmd预览_Click.
    syncInputs();
    output::PreviewTarget target{*d->Picture1, double(d->canvas.width), double(d->canvas.height),
                                  [this] { d->Picture1->clear(); },
                                  [this](std::uint32_t c) { d->Picture1->setForeColor(c); }};
    // sliderPosition() and not value(): with tracking off, value() keeps its old number during a
    // drag while sliderPosition() follows the handle. At rest the two are equal.
    output::PreviewInput input{doc_.table(), core::pageFormat(doc_.state()), doc_.style(), doc_.title(), doc_.pageBox(),
                                d->VScroll1->sliderPosition(), doc_.layout()};
    const auto result = output::drawPreview(target, input);
    // When nothing was drawn, the line numbers and width of the last successful drawing remain.
    if (!result.drawn) return;
    // The drawing has the last word on the top line: Form_KeyDown starts its next move from this
    // number.
    d->lonTopLine = result.lonTopLine;
    d->lonEndLine = result.lonEndLine;
    d->lonTableW = result.lonTableW;
    d->Picture1->update();
}

// ---- Geometry ----

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guarded([&] { Form_Resize(); });
}

void PreviewWindow::Form_Resize() {
    // A minimized window has no useful size; laying out to it would squeeze the controls and the
    // canvas.
    if (isMinimized()) return;
    const auto& s = doc_.state();
    const bool simple = core::isTrue(s.bolSimple);
    const auto g = core::resizeGeometry(outerWidthTwips(), outerHeightTwips(), s.lonPaperW, simple);
    auto place = [this](QWidget* w, const core::TwipsRect& r) {
        w->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
    };
    // The end points may come in either order, so the smaller coordinates give the corner. A
    // horizontal line has no height of its own and a vertical one no width; `thickness` keeps them
    // visible. From x 0 to 1500 at equal y, at 96 DPI, Line1 becomes 100 by 1 pixels and Line3
    // would be 2 high.
    auto line = [this](QFrame* l, const core::TwipsLine& t, int thickness) {
        const int x = px(std::min(t.x1, t.x2)), y = px(std::min(t.y1, t.y2));
        const int w = std::max(px(std::abs(t.x2 - t.x1)), thickness);
        const int h = std::max(px(std::abs(t.y2 - t.y1)), thickness);
        l->setGeometry(x, y, w, h);
    };
    // Replaces the whole place, including any shift made by keys or the horizontal bar, and must
    // be done before cmd预览_Click, since drawPreview reads its width and height.
    d->canvas = g.Picture1;
    d->Picture1->setTwipsGeometry(g.Picture1.left, g.Picture1.top, g.Picture1.width, g.Picture1.height);
    place(d->HScroll1, g.HScroll1);
    place(d->VScroll1, g.VScroll1);
    line(d->Line1, g.Line1, 1);
    line(d->Line5, g.Line5, 1);
    line(d->Line2, g.Line2, 1);
    line(d->Line3, g.Line3, 2);
    for (int i = 0; i < 4; ++i) line(d->Line4[i], g.Line4[i], 1);
    place(d->Frame2, g.Frame2);
    place(d->Frame6, g.Frame6);
    place(d->Frame7, g.Frame7);
    // The other mode's frames are hidden by applyMode and are left where they are.
    if (simple) {
        place(d->Frame8, g.Frame8);
    } else {
        place(d->Frame1, g.Frame1);
        place(d->Frame3, g.Frame3);
        place(d->Frame4, g.Frame4);
    }
    cmd预览_Click();
}

// ---- Keys ----

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    // A key a control ignores travels on to the window; it was handled when the control got it.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Reached when the window itself has the focus, or no control in it does; a focused control's
    // key has already been through eventFilter.
    std::int16_t key = virtualKeyOf(event->key());
    guarded([&] { Form_KeyDown(key, shiftState(event->modifiers())); });
    if (key == 0) return;
    QWidget::keyPressEvent(event);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Keys go to the focused control first and travel on to its parents when ignored: the
        // window handles each key once, when the focused control is about to get it.
        if (watched != QApplication::focusWidget()) return QWidget::eventFilter(watched, event);
        // The window's handler goes first and the control's own handler sees what is left. A key
        // set to 0 on the way ends the event with true, so the control does not receive it.
        std::int16_t key = virtualKeyOf(ke->key());
        guarded([&] { Form_KeyDown(key, shiftState(ke->modifiers())); });
        if (key == 0) return true;
        if (watched == d->VScroll1) {
            VScroll1_KeyDown(key);
            if (key == 0) return true;
        }
        // Enter in a box acts as Tab. If the focus then moves on, the FocusOut branch below takes
        // in the text, so the key handlers need not read it themselves.
        if (key == core::kKeyEnter && (watched == d->Text1 || watched == d->Text2 || watched == d->Text3)) {
            std::int16_t ascii = core::kKeyEnter;
            if (watched == d->Text1) Text1_KeyPress(ascii);
            if (watched == d->Text2) Text2_KeyPress(ascii);
            if (watched == d->Text3) Text3_KeyPress(ascii);
            if (ascii == 0) return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == d->HScroll1) {
        std::int16_t key = virtualKeyOf(static_cast<QKeyEvent*>(event)->key());
        HScroll1_KeyUp(key);
        if (key == 0) return true;
    } else if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of this window is a lost focus; a deactivated window is not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup, such as a box's context menu, takes the focus just for a while, and hiding the
        // window on closing takes it for good; neither should start a layout or a drawing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !d->closing) {
            if (watched == d->Text1) guarded([&] { Text1_LostFocus(); });
            if (watched == d->Text2) guarded([&] { Text2_LostFocus(); });
            if (watched == d->Text3) guarded([&] { Text3_LostFocus(); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Vertical moves are tried first and end the call; the sideways moves after them need Ctrl alone.
void PreviewWindow::Form_KeyDown(std::int16_t& key, std::int16_t shift) {
    const bool ctrlAlone = shift == 2;
    if (const auto top = core::verticalMove(key, ctrlAlone, d->lonTopLine, doc_.table().intLine)) {
        // setValue raises VScroll1_Change when the position differs, and that drawing then writes
        // lonTopLine again with the line really shown.
        d->lonTopLine = *top;
        d->VScroll1->setValue(core::scrollPosition(d->lonTopLine, d->VScroll1->maximum()));
        if (key == core::kKeyHome) d->HScroll1->setValue(0);
        return;
    }
    if (!ctrlAlone) return;
    const std::int32_t room = core::canvasRoom(outerWidthTwips());
    if (key == core::kKeyLeft) {
        const auto c = core::ctrlLeft(room);
        placeCanvas(c.left, c.width);
        // The bar's position is the canvas's left with the sign turned: a canvas at -1500 twips
        // wants the bar at 1500.
        setHScrollPosition(-c.left);
    } else if (key == core::kKeyRight) {
        const auto c = core::ctrlRight({d->canvas.left, d->canvas.width}, room);
        placeCanvas(c.left, c.width);
        setHScrollPosition(-double(c.left));
    }
}

// Qt signals a value just when it changes, which makes three cases. A new position draws through
// HScroll1_Change. The same position, equal to the wish, needs nothing more. If the wish was 1500
// but the position came out as 1200 and a visible bar already stood there, no signal would come,
// so HScroll1_Change is called directly to put the canvas back in step.
void PreviewWindow::setHScrollPosition(double wanted) {
    const int position = core::scrollPosition(wanted, d->HScroll1->maximum());
    if (position != d->HScroll1->value()) {
        d->HScroll1->setValue(position);
    } else if (d->HScroll1->isVisible() && position != wanted) {
        // The bar could not follow the key: put the canvas where the bar's position says.
        HScroll1_Change();
    }
}

// Keeps the focused bar from adding its own page step to what Form_KeyDown has done with the key.
void PreviewWindow::VScroll1_KeyDown(std::int16_t& key) {
    if (key == core::kKeyPageUp || key == core::kKeyPageDown) key = 0;
}

void PreviewWindow::HScroll1_KeyUp(std::int16_t& key) {
    if (key == core::kKeyUp || key == core::kKeyDown) key = 0;
}

// ---- Scroll bars ----

void PreviewWindow::VScroll1_Change() { drawPreview(); }
void PreviewWindow::VScroll1_Scroll() { drawPreview(); }

void PreviewWindow::HScroll1_Change() {
    // Works from the settled value alone, so the same value, window width and paper width are
    // passed whatever the canvas's present place.
    const auto c = core::hScrollChange(d->HScroll1->value(), core::canvasRoom(outerWidthTwips()),
                                          doc_.state().lonPaperW);
    placeCanvas(c.left, c.width);
    drawPreview();
}

void PreviewWindow::HScroll1_Scroll() {
    // During a drag value() is still the old one, so the handle's position is used, together with
    // the canvas's present place.
    const auto c = core::hScrollDrag(d->HScroll1->sliderPosition(), core::canvasRoom(outerWidthTwips()),
                                        doc_.state().lonPaperW, {d->canvas.left, d->canvas.width});
    placeCanvas(c.left, c.width);
    drawPreview();
}

// ---- Boxes, up-downs, style buttons ----

void PreviewWindow::Text1_KeyPress(std::int16_t& keyAscii) {
    if (keyAscii != core::kKeyEnter) return;
    keyAscii = 0;
    doc_.ui().sendTab(d->Text1);
}
void PreviewWindow::Text2_KeyPress(std::int16_t& keyAscii) {
    if (keyAscii != core::kKeyEnter) return;
    keyAscii = 0;
    doc_.ui().sendTab(d->Text2);
}
void PreviewWindow::Text3_KeyPress(std::int16_t& keyAscii) {
    if (keyAscii != core::kKeyEnter) return;
    keyAscii = 0;
    doc_.ui().sendTab(d->Text3);
}

// Typed text takes the same route as a click on the up-down, so both ways of entering a margin or
// page end alike. The title has no up-down: drawPreview picks it up through syncInputs.
void PreviewWindow::Text1_LostFocus() { UpDown1_Change(); }
void PreviewWindow::Text2_LostFocus() { drawPreview(); }
void PreviewWindow::Text3_LostFocus() { UpDown2_Change(); }

void PreviewWindow::UpDown1_Change() {
    // A box without a number keeps the margin it had.
    doc_.setMargin(d->Text1->text());
}

void PreviewWindow::UpDown2_Change() {
    const int style = selectedStyle();
    const double page = core::pageBoxNumber(d->Text3->text());
    // The cases are tested in order, so an unpaged table ignores the page box. Unpaged with 120
    // lines gives 119; page 1 with 30 rows gives 35; a later page with 34 rows gives 36, unless
    // the style puts the title on each page, when the first page's count applies. The sums are
    // made in double, so a large count cannot overflow before it is limited.
    double maximum;
    if (style == core::kUnpaged)
        maximum = double(doc_.table().intLine) - 1;
    else if (page == 1 || style == core::kTitleEachPage)
        maximum = double(doc_.layout().lonRows1) + 5;
    else
        maximum = double(doc_.layout().lonRowsN) + 2;
    d->VScroll1->setSingleStep(1);
    d->VScroll1->setPageStep(core::verticalLargeStep(doc_.layout().lonRows1));
    // An unpaged table of no lines would give -1 and becomes 0; anything above 32767 stops there.
    d->VScroll1->setMaximum(core::clampInt(maximum, 0, kMaxScroll));
    drawPreview();
}

// The index is not needed, because syncInputs reads the checked button afresh. The test keeps the
// button checked by Form_Load from starting a layout before the document is loaded.
void PreviewWindow::Option1_Click(int) {
    if (doc_.bolLoaded()) cmd预览_Click();
}

// The totals and the sequence-number column define these where they are built; until then the
// boxes do nothing.

}  // namespace velmora::widgets
