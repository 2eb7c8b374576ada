#include <Velmora/widgets/property_page.h>
#include <Velmora/session/ui.h>
#include <Velmora/core/print_state.h>
#include <Velmora/output/printer.h>

#include <Velmora/core/numbers.h>
#include <Velmora/widgets/velmora.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/session/paper_selection.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include <cmath>
#include <limits>
#include <optional>

namespace velmora::widgets {

namespace {

// Twips rectangle to pixels by the screen's logical DPI.
void place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(widgets::twipsToPxX(left, w), widgets::twipsToPxY(top, w), widgets::twipsToPxX(width, w),
                   widgets::twipsToPxY(height, w));
}

// A field's decimal text converted to an integer type on assignment: nearest, halves to even;
// nothing for text that is no number or does not fit.
template <typename Int>
std::optional<Int> toInteger(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    const double r = core::roundHalfEven(v);
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

}  // namespace

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("属性"));
    setWindowTitle(QStringLiteral("属性"));
    setFixedSize(widgets::twipsToPxX(5925, this), widgets::twipsToPxY(3495, this));

    Frame1 = new QGroupBox(QStringLiteral("表格样式"), this);
    Frame1->setObjectName("Frame1");
    place(Frame1, 195, 105, 1860, 1770);
    const char* styles[] = {"不分页", "分页单标题", "分页多标题"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(styles[i]), Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        place(Option1[i], 315, 375 + 435 * i, 1345, 330);  // 330 high, not 315: the CJK fonts' line height
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option1_Click(i);
        });
    }

    txtintBYS = new QLineEdit(this);
    txtintBYS->setObjectName("txtintBYS");
    place(txtintBYS, 285, 345, 2700, 330);
    txtintBYS->hide();

    Frame2 = new QGroupBox(QStringLiteral("纸张 (毫米)"), this);
    Frame2->setObjectName("Frame2");
    place(Frame2, 2265, 105, 3420, 1770);
    lbllonYW = new QLabel(QStringLiteral("纸张宽度:"), Frame2);
    lbllonYW->setObjectName("lbllonYW");
    place(lbllonYW, 270, 285, 1305, 240);
    lbllonYH = new QLabel(QStringLiteral("纸张高度:"), Frame2);
    lbllonYH->setObjectName("lbllonYH");
    place(lbllonYH, 270, 960, 1305, 240);  // 240 high as lbllonYW, not 225
    QFont mmFont(QStringLiteral("MS Sans Serif"));
    mmFont.setPointSizeF(9.75);
    mmFont.setBold(true);
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(Frame2);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        place(l, 480, i == 0 ? 555 : 1215, 1305, 330);
        l->setFrameShape(QFrame::Box);
        l->setLineWidth(1);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        l->setPalette(pal);
        l->setFont(mmFont);
        Label1[i] = l;
    }
    txtlonYW = new QLineEdit(Frame2);
    txtlonYW->setObjectName("txtlonYW");
    place(txtlonYW, 480, 555, 1305, 330);
    txtlonYW->hide();
    txtlonYH = new QLineEdit(Frame2);
    txtlonYH->setObjectName("txtlonYH");
    place(txtlonYH, 480, 1215, 1305, 330);
    txtlonYH->hide();
    cmd纸张 = new QToolButton(Frame2);
    cmd纸张->setObjectName(QStringLiteral("cmd纸张"));
    cmd纸张->setText(QStringLiteral("重设纸张"));
    cmd纸张->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)));
    cmd纸张->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmd纸张->setIconSize(QSize(widgets::twipsToPxX(480, this), widgets::twipsToPxY(480, this)));
    place(cmd纸张, 2085, 420, 1125, 1125);
    connect(cmd纸张, &QToolButton::clicked, this, [this] { cmd纸张_Click(); });

    Frame3 = new QGroupBox(QStringLiteral("表格标题"), this);
    Frame3->setObjectName("Frame3");
    place(Frame3, 195, 1905, 5490, 765);
    txtstrBgBT = new QLineEdit(Frame3);
    txtstrBgBT->setObjectName("txtstrBgBT");
    place(txtstrBgBT, 210, 270, 5055, 330);

    Frame4 = new QGroupBox(QStringLiteral("选项"), this);
    Frame4->setObjectName("Frame4");
    place(Frame4, 195, 2700, 5490, 615);
    chkbolBgXH = new QCheckBox(QStringLiteral("自动顺序号"), Frame4);
    chkbolBgXH->setObjectName("chkbolBgXH");
    // 330 high, not 285: the check boxes' size hint in the CJK fonts.
    place(chkbolBgXH, 325, 225, 1305, 330);
    chkbolBgJD = new QCheckBox(QStringLiteral("简单打印方式"), Frame4);
    chkbolBgJD->setObjectName("chkbolBgJD");
    place(chkbolBgJD, 3000, 225, 1815, 330);

    // Code that sets a value raises the same handler as the user's edit.
    connect(chkbolBgXH, &QCheckBox::toggled, this, [this] { chkbolBgXH_Click(); });
    connect(chkbolBgJD, &QCheckBox::toggled, this, [this] { chkbolBgJD_Click(); });
    connect(txtstrBgBT, &QLineEdit::textChanged, this, [this] { txtstrBgBT_Change(); });
    connect(txtlonYW, &QLineEdit::textChanged, this, [this] { txtlonYW_Change(); });
    connect(txtlonYH, &QLineEdit::textChanged, this, [this] { txtlonYH_Change(); });
    connect(txtintBYS, &QLineEdit::textChanged, this, [this] { txtintBYS_Change(); });

    Option1[0]->setChecked(true);  // writes "0" into txtintBYS
    setChanged(false);
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::setChanged(bool on) {
    const bool was = changed_;
    changed_ = on;
    // Every edit announces itself, so a container may count edits; turning off only once.
    if (on || was) Q_EMIT changedChanged(on);
}

Velmora* PropertyPage::firstControl() const {
    return SelectedControls.isEmpty() ? nullptr : SelectedControls.first().data();
}

void PropertyPage::refreshMillimetres() {
    Label1[0]->setText(session::millimetreText(txtlonYW->text()));
    Label1[1]->setText(session::millimetreText(txtlonYH->text()));
}

void PropertyPage::PropertyPage_SelectionChanged() {
    Velmora* c = firstControl();
    if (!c) return;
    chkbolBgXH->setChecked(c->bolBgXH());
    chkbolBgJD->setChecked(c->bolBgJD());
    txtstrBgBT->setText(c->strBgBT());
    txtlonYH->setText(QString::number(c->lonYH()));
    txtlonYW->setText(QString::number(c->lonYW()));
    txtintBYS->setText(QString::number(c->intBYS()));
    const int style = txtintBYS->text().toInt();
    if (style >= 0 && style <= 2) {
        Option1[style]->setChecked(true);
    } else {
        // No button for this style: the page shows and will apply "不分页".
        Option1[0]->setChecked(true);
        Option1_Click(0);
    }
    refreshMillimetres();
}

void PropertyPage::write(Velmora& c, const char* name, const QVariant& value) {
    if (writer_) {
        writer_(c, name, value);
        return;
    }
    const QByteArray n(name);
    if (n == "bolBgXH") c.setBolBgXH(value.toBool());
    else if (n == "bolBgJD") c.setBolBgJD(value.toBool());
    else if (n == "strBgBT") c.setStrBgBT(value.toString());
    else if (n == "lonYH") c.setLonYH(value.toInt());
    else if (n == "lonYW") c.setLonYW(value.toInt());
    else if (n == "intBYS") c.setIntBYS(static_cast<std::int16_t>(value.toInt()));
}

void PropertyPage::PropertyPage_ApplyChanges() {
    Velmora* c = firstControl();
    if (!c) return;
    write(*c, "bolBgXH", chkbolBgXH->isChecked());
    write(*c, "bolBgJD", chkbolBgJD->isChecked());
    write(*c, "strBgBT", txtstrBgBT->text());
    if (auto v = toInteger<std::int32_t>(txtlonYH->text())) write(*c, "lonYH", int(*v));
    if (auto v = toInteger<std::int32_t>(txtlonYW->text())) write(*c, "lonYW", int(*v));
    if (auto v = toInteger<std::int16_t>(txtintBYS->text())) write(*c, "intBYS", int(*v));
    setChanged(false);
}

void PropertyPage::Option1_Click(int index) { txtintBYS->setText(QString::number(index)); }
void PropertyPage::chkbolBgXH_Click() { setChanged(true); }
void PropertyPage::chkbolBgJD_Click() { setChanged(true); }
void PropertyPage::txtstrBgBT_Change() { setChanged(true); }
void PropertyPage::txtlonYW_Change() { setChanged(true); }
void PropertyPage::txtlonYH_Change() { setChanged(true); }
void PropertyPage::txtintBYS_Change() { setChanged(true); }

void PropertyPage::cmd纸张_Click() {
    // The paper is chosen on the printer of the control the page edits (a scratch one without).
    std::optional<session::PaperTwips> paper;
    if (Velmora* c = firstControl()) {
        paper = session::choosePaperForPage(c->context(), this);
    } else {
        core::打印专用 scratch;
        const std::shared_ptr<output::Printer> printer = output::newPrinter();
        paper = session::choosePaperForPage({scratch, *printer, session::ui()}, this);
    }
    if (!paper) return;
    txtlonYW->setText(QString::number(paper->width));
    txtlonYH->setText(QString::number(paper->height));
    refreshMillimetres();
}

}  // namespace velmora::widgets
