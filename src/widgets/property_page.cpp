/*
 * Holds an editable copy of one control's properties in widgets: PropertyPage_SelectionChanged
 * loads it and PropertyPage_ApplyChanges writes it back. In between, widget signals lead to the
 * handlers at the end, which raise the changed flag. The hidden text fields are the real store for
 * the style and the paper size. The option buttons only write their index into txtintBYS, and the
 * millimetre labels are derived from the two twips fields by refreshMillimetres, which has to be
 * called after those fields are set.
 */
#include <Velmora/widgets/property_page.h>
#include <Velmora/session/ui.h>
#include <Velmora/core/print_state.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/printer.h>

#include <Velmora/core/numbers.h>
#include <Velmora/widgets/velmora.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/session/paper_selection.h>
#include <Velmora/widgets/window_forms.h>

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

// A field's decimal text converted to an integer type on assignment: nearest, halves to even;
// nothing for text that is no number or does not fit.
template <typename Int>
std::optional<Int> toInteger(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    const double r = core::roundHalfEven(v);
    // Tested after rounding and before the cast, because casting a double that does not fit is
    // undefined. For int16, 32767.4 rounds to 32767 and passes, while 32767.5 rounds to 32768 and
    // gives nothing.
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

}  // namespace

PropertyPage::PropertyPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("属性"));
    setWindowTitle(QStringLiteral("属性"));
    setFixedSize(widgets::twipsToPxX(5925, this), widgets::twipsToPxY(3495, this));

    const FormControls form = buildPropertyPageForm(*this);
    // Names and indexes must match the rows of the form table in property_page_form.cpp; "Option1"
    // with 2 is the row "Option1(2)".
    Frame1 = form.get<QGroupBox>("Frame1");
    for (int i = 0; i < 3; ++i) Option1[i] = form.get<QRadioButton>("Option1", i);
    txtintBYS = form.get<QLineEdit>("txtintBYS");
    Frame2 = form.get<QGroupBox>("Frame2");
    lbllonYW = form.get<QLabel>("lbllonYW");
    for (int i = 0; i < 2; ++i) Label1[i] = form.get<QLabel>("Label1", i);
    txtlonYW = form.get<QLineEdit>("txtlonYW");
    lbllonYH = form.get<QLabel>("lbllonYH");
    txtlonYH = form.get<QLineEdit>("txtlonYH");
    cmd纸张 = form.get<QToolButton>("cmd纸张");
    Frame3 = form.get<QGroupBox>("Frame3");
    txtstrBgBT = form.get<QLineEdit>("txtstrBgBT");
    Frame4 = form.get<QGroupBox>("Frame4");
    chkbolBgXH = form.get<QCheckBox>("chkbolBgXH");
    chkbolBgJD = form.get<QCheckBox>("chkbolBgJD");

    cmd纸张->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)));
    cmd纸张->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    cmd纸张->setIconSize(QSize(widgets::twipsToPxX(480, this), widgets::twipsToPxY(480, this)));

    for (int i = 0; i < 3; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled also fires for the button being switched off. Going from 0 to 2 emits two
            // signals, and only the one from button 2 may write the style.
            if (on) Option1_Click(i);
        });
    connect(cmd纸张, &QToolButton::clicked, this, [this] { cmd纸张_Click(); });
    // Code that sets a value raises the same handler as the user's edit.
    connect(chkbolBgXH, &QCheckBox::toggled, this, [this] { chkbolBgXH_Click(); });
    connect(chkbolBgJD, &QCheckBox::toggled, this, [this] { chkbolBgJD_Click(); });
    connect(txtstrBgBT, &QLineEdit::textChanged, this, [this] { txtstrBgBT_Change(); });
    connect(txtlonYW, &QLineEdit::textChanged, this, [this] { txtlonYW_Change(); });
    connect(txtlonYH, &QLineEdit::textChanged, this, [this] { txtlonYH_Change(); });
    connect(txtintBYS, &QLineEdit::textChanged, this, [this] { txtintBYS_Change(); });

    Option1[0]->setChecked(true);  // writes "0" into txtintBYS
    // Checking the button above marked the page changed through txtintBYS, but a new page has to
    // start unchanged.
    setChanged(false);
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::setChanged(bool on) {
    // Calls with true, true, false, false emit true, true, false. The flag is stored before the
    // signal, so a slot that asks changed() gets the new value.
    const bool was = changed_;
    changed_ = on;
    // Every edit announces itself, so a container may count edits; turning off only once.
    if (on || was) Q_EMIT changedChanged(on);
}

Velmora* PropertyPage::firstControl() const {
    // The QPointer turns null when its control is destroyed, so callers must test the result.
    // Later entries of the list are not tried.
    return SelectedControls.isEmpty() ? nullptr : SelectedControls.first().data();
}

// The fields' change handlers do not call this, so code that sets a paper field has to do so
// itself.
void PropertyPage::refreshMillimetres() {
    Label1[0]->setText(session::millimetreText(txtlonYW->text()));
    Label1[1]->setText(session::millimetreText(txtlonYH->text()));
}

void PropertyPage::PropertyPage_SelectionChanged() {
    Velmora* c = firstControl();
    // With no control selected the page keeps the values it already shows.
    if (!c) return;
    chkbolBgXH->setChecked(c->bolBgXH());
    chkbolBgJD->setChecked(c->bolBgJD());
    txtstrBgBT->setText(c->strBgBT());
    txtlonYH->setText(QString::number(c->lonYH()));
    txtlonYW->setText(QString::number(c->lonYW()));
    // Filled before the buttons: if the matching button is already checked, setChecked emits
    // nothing and the field must hold the style by itself.
    txtintBYS->setText(QString::number(c->intBYS()));
    const int style = txtintBYS->text().toInt();
    if (style >= 0 && style <= 2) {
        Option1[style]->setChecked(true);
    } else {
        // No button for this style: the page shows and will apply "不分页".
        Option1[0]->setChecked(true);
        // Called directly because setChecked emits nothing when the first button is already
        // checked. With a style of 7 the field would otherwise keep "7", and applying would write
        // 7 back.
        Option1_Click(0);
    }
    refreshMillimetres();
}

void PropertyPage::write(Velmora& c, const char* name, const QVariant& value) {
    if (writer_) {
        writer_(c, name, value);
        return;
    }
    // QByteArray makes == compare the characters, not the addresses of two literals. A name
    // outside this list is ignored.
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
    // Text that toInteger refuses skips just this property; the control keeps its old value and
    // the others are still written.
    if (auto v = toInteger<std::int32_t>(txtlonYH->text())) write(*c, "lonYH", int(*v));
    if (auto v = toInteger<std::int32_t>(txtlonYW->text())) write(*c, "lonYW", int(*v));
    // Parsed as int16 so that the narrowing in write() cannot change the value, then widened so
    // the QVariant holds an int.
    if (auto v = toInteger<std::int16_t>(txtintBYS->text())) write(*c, "intBYS", int(*v));
    setChanged(false);
}

// The page is marked changed through the field's textChanged, which stays silent when the number
// is the same.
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
        paper = session::choosePaperForPage({scratch, std::make_shared<output::DeviceSlot>(output::newPrinter()), session::ui()}, this);
    }
    // No paper chosen leaves the fields, the labels and the changed flag as they are.
    if (!paper) return;
    txtlonYW->setText(QString::number(paper->width));
    txtlonYH->setText(QString::number(paper->height));
    refreshMillimetres();
}

}  // namespace velmora::widgets
