/*
 * Asks for the page range, the pause mode and the number of copies, and applies them to the print
 * state once they pass the check. The constructor builds the controls and Form_Load fills them.
 * From then on the option buttons keep intRangeMode and intPauseMode current, while eventFilter
 * turns the fields' keys and focus changes into handler calls. Confirming hands the texts and
 * modes to core::checkSettings and closes the dialog only if they are accepted. Closing runs
 * through done(), which marks the state as not confirmed unless that happened.
 */
#include <Velmora/widgets/print_settings_dialog.h>

#include <Velmora/widgets/screen_twips.h>
#include <Velmora/session/ui.h>

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QValidator>

namespace velmora::widgets {

namespace {

// Whatever reaches a field other than by a filtered key (a paste, a drop) keeps only its digits.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Repairs the text instead of refusing it, so the answer is Acceptable in every case: a pasted
    // "1a2b" becomes "12". An empty field passes too and is left to the check on confirming.
    State validate(QString& input, int& pos) const override {
        const QString digits = core::digitsOnly(input);
        if (digits != input) {
            // The cursor goes behind the digits that stood before it: position 3 in "1a2b" has
            // "1a2" before it, so it becomes 2. This has to be worked out before input is
            // overwritten.
            pos = int(core::digitsOnly(input.left(pos)).size());
            input = digits;
        }
        return Acceptable;
    }
};

QFont dialogFont(bool bold) {
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(10.5);
    f.setBold(bold);
    return f;
}

// The character code a key press hands to a KeyPress handler; -1 for keys that produce no
// character (arrows, Delete, Home, ...) and for shortcuts, which keep their normal meaning.
int keyAsciiOf(const QKeyEvent* e) {
    // Backspace and Enter are told by their key, ahead of the other tests: their codes 8 and 13
    // lie below 32 and would end as -1 at the last one.
    if (e->key() == Qt::Key_Backspace) return 8;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
    // Ctrl+C or Ctrl+V is no typed character; -1 lets the field carry it out as usual.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return -1;
    const QString text = e->text();
    if (text.isEmpty() || text.at(0).unicode() < 32) return -1;
    return text.at(0).unicode();
}

}  // namespace

PrintSettingsDialog::PrintSettingsDialog(core::打印专用& state, session::Ui& ui, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui) {
    setObjectName(QStringLiteral("打印设置"));
    setWindowTitle(QString(16, QLatin1Char(' ')) + QStringLiteral("打  印  设  置"));
    // CustomizeWindowHint drops the platform's default title bar buttons, so that just the hints
    // listed here count.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(px(kWidthTwips), py(kHeightTwips));

    const QColor blue(0, 0, 255);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    auto frame = [&](const char* name, const QString& caption, bool blueCaption) {
        auto* f = new QGroupBox(caption, this);
        f->setObjectName(QString::fromLatin1(name));
        f->setFont(dialogFont(false));
        if (blueCaption) {
            QPalette p = f->palette();
            p.setColor(QPalette::WindowText, blue);
            f->setPalette(p);
        }
        return f;
    };
    // Children of a blue-captioned frame keep the normal text colour.
    auto plainText = [&](QWidget* w) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, windowText);
        w->setPalette(p);
    };
    auto label = [&](QWidget* parentFrame, const char* name, const QString& text) {
        auto* l = new QLabel(text, parentFrame);
        l->setObjectName(QString::fromLatin1(name));
        plainText(l);
        return l;
    };
    auto field = [&](QWidget* parentFrame, const char* name) {
        auto* t = new QLineEdit(QStringLiteral("1"), parentFrame);
        t->setObjectName(QString::fromLatin1(name));
        // The field owns its validator and deletes it.
        t->setValidator(new DigitsValidator(t));
        // Sends the field's keys and focus changes through eventFilter, where the KeyPress,
        // GotFocus and LostFocus handlers are called.
        t->installEventFilter(this);
        return t;
    };
    // Qt makes radio buttons with the same parent exclude each other. Range and mode have a frame
    // each, so choosing in one leaves the other alone.
    auto option = [&](QWidget* parentFrame, const char* name, const QString& text) {
        auto* o = new QRadioButton(text, parentFrame);
        o->setObjectName(QString::fromLatin1(name));
        plainText(o);
        return o;
    };

    Frame1 = frame("Frame1", QStringLiteral("打印范围"), true);
    place(Frame1, 120, 60, 1785, 1875);
    Option1[0] = option(Frame1, "Option1_0", QStringLiteral("全部"));
    // Sizes grown from the design where the CJK fonts need more room: the option buttons to their
    // size hint (the range caption up to "全部32767页"), the page labels to their text, moved
    // left so that the fields keep their places.
    place(Option1[0], 240, 360, 1530, 300);
    Option1[1] = option(Frame1, "Option1_1", QStringLiteral("页数"));
    place(Option1[1], 240, 720, 855, 300);
    Label2[0] = label(Frame1, "Label2_0", QStringLiteral("从:第"));
    place(Label2[0], 420, 1140, 540, 210);
    Text2[0] = field(Frame1, "Text2_0");
    place(Text2[0], 960, 1080, 450, 270);
    Label3[0] = label(Frame1, "Label3_0", QStringLiteral("页"));
    place(Label3[0], 1450, 1140, 240, 270);
    Label2[1] = label(Frame1, "Label2_1", QStringLiteral("到:第"));
    place(Label2[1], 420, 1500, 540, 210);
    Text2[1] = field(Frame1, "Text2_1");
    place(Text2[1], 960, 1440, 450, 270);
    Label3[1] = label(Frame1, "Label3_1", QStringLiteral("页"));
    place(Label3[1], 1450, 1500, 240, 270);
    // Labels are placed after the fields they stand beside; keep them under the fields.
    Label2[0]->lower();
    Label2[1]->lower();

    Frame2 = frame("Frame2", QStringLiteral("打印方式"), true);
    place(Frame2, 2040, 60, 2595, 735);
    Option2[0] = option(Frame2, "Option2_0", QStringLiteral("连续打印"));
    // Both mode buttons at their size hint: the first moved 60 left and the second 90, to stay
    // inside the frame.
    place(Option2[0], 120, 360, 1215, 300);
    Option2[1] = option(Frame2, "Option2_1", QStringLiteral("页间暂停"));
    place(Option2[1], 1350, 360, 1215, 300);

    Frame3 = frame("Frame3", QString(), false);
    place(Frame3, 2040, 810, 2595, 645);
    Label1 = label(Frame3, "Label1", QStringLiteral("打 印 份 数："));
    place(Label1, 225, 300, 1365, 255);  // widened to its text, moved left to clear the field
    Text1 = field(Frame3, "Text1");
    place(Text1, 1600, 240, 450, 270);
    Label4 = label(Frame3, "Label4", QStringLiteral("份"));
    place(Label4, 2165, 300, 285, 255);

    cmd取消 = new QPushButton(QStringLiteral("取 消"), this);
    cmd取消->setObjectName(QStringLiteral("cmd取消"));
    cmd取消->setFont(dialogFont(true));
    place(cmd取消, 2040, 1590, 1215, 345);
    cmd确定 = new QPushButton(QStringLiteral("确 定"), this);
    cmd确定->setObjectName(QStringLiteral("cmd确定"));
    cmd确定->setFont(dialogFont(true));
    place(cmd确定, 3420, 1590, 1215, 345);
    // Enter in a field moves the focus on; no button presses itself on Enter from elsewhere.
    cmd取消->setAutoDefault(false);
    cmd确定->setAutoDefault(false);

    // Tab order of the design: range, fields, mode, copies, buttons.
    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], Text2[0]);
    setTabOrder(Text2[0], Text2[1]);
    setTabOrder(Text2[1], Option2[0]);
    setTabOrder(Option2[0], Option2[1]);
    setTabOrder(Option2[1], Text1);
    setTabOrder(Text1, cmd取消);
    setTabOrder(cmd取消, cmd确定);

    // Only the button that goes on calls its handler; the one going off at the same moment would
    // otherwise set the mode back.
    for (int i = 0; i < 2; ++i) {
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option1_Click(i);
        });
        connect(Option2[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option2_Click(i);
        });
    }
    connect(cmd确定, &QPushButton::clicked, this, [this] { cmd确定_Click(); });
    connect(cmd取消, &QPushButton::clicked, this, [this] { cmd取消_Click(); });

    // Needs the finished controls and the connections above, because its setChecked calls already
    // run the option handlers.
    Form_Load();
}

PrintSettingsDialog::~PrintSettingsDialog() = default;

int PrintSettingsDialog::px(double twips) const { return widgets::twipsToPxX(twips, this); }
int PrintSettingsDialog::py(double twips) const { return widgets::twipsToPxY(twips, this); }

void PrintSettingsDialog::place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(px(left), py(top), px(width), py(height));
}

void PrintSettingsDialog::Form_Load() {
    const core::打印专用& s = state_;
    // What may be chosen follows from the number of pages and the fanfold flag; the rest of this
    // method copies the result to the controls.
    const core::SettingsLoadState st = core::formLoadState(s.intPages, s.bolFanfold);
    Option1[0]->setChecked(true);
    intRangeMode = st.intRangeMode;
    Option1_Click(0);  // also when the button was already checked: the fields start disabled
    // The mode is used as an index here and must be 0 or 1. It is stored once more below, because
    // a button that is already checked emits no signal.
    Option2[st.intPauseMode]->setChecked(true);
    intPauseMode = st.intPauseMode;
    Frame2->setEnabled(st.frame2Enabled);
    Option1[0]->setText(st.option1Caption);
    Option1[1]->setEnabled(st.option1_1Enabled);
    Option2[1]->setEnabled(st.option2_1Enabled);
    // Follows Option1_Click, which has just disabled both page fields, so the load state has the
    // last word on them.
    Text2[0]->setEnabled(st.pageFieldsEnabled);
    Text2[1]->setEnabled(st.pageFieldsEnabled);
    Text1->setText(st.copiesText);
}

void PrintSettingsDialog::Option1_Click(int index) {
    if (index == 0) {
        Text2[0]->setEnabled(false);
        Text2[1]->setEnabled(false);
        intRangeMode = 0;
    } else {
        // The field must be enabled before it is given the focus, since a disabled widget cannot
        // take it. Choosing a page range thus leads straight to the first page number.
        Text2[0]->setEnabled(true);
        Text2[0]->setFocus(Qt::OtherFocusReason);
        Text2[1]->setEnabled(true);
        intRangeMode = 1;
    }
}

void PrintSettingsDialog::Option2_Click(int index) { intPauseMode = index == 0 ? 0 : 1; }

// With the old number selected, the first typed digit replaces it and is not appended.
void PrintSettingsDialog::Text1_GotFocus() { Text1->selectAll(); }
void PrintSettingsDialog::Text2_GotFocus(int index) { Text2[index]->selectAll(); }

// The result says whether the field may have the key: true lets it through, false means it was
// dealt with here.
bool PrintSettingsDialog::Text1_KeyPress(int keyAscii) { return keyPress(Text1, keyAscii); }
bool PrintSettingsDialog::Text2_KeyPress(int index, int keyAscii) { return keyPress(Text2[index], keyAscii); }

bool PrintSettingsDialog::keyPress(QLineEdit* field, int keyAscii) {
    // A key that moves the focus and a refused key are both kept from the field; the second also
    // beeps, so the user notices that nothing was typed.
    switch (core::filterKey(keyAscii)) {
    case core::KeyAction::Pass: return true;
    case core::KeyAction::Tab: ui_.sendTab(field); return false;
    case core::KeyAction::Refuse: ui_.beep(); return false;
    }
    return false;
}

void PrintSettingsDialog::Text2_LostFocus(int index) {
    // Only leaving the first page number can change the last one. The last one is not corrected
    // when it is left; it is judged on confirming.
    if (index != 0) return;
    const QString to = core::toPageAfterLeavingFrom(Text2[0]->text(), Text2[1]->text());
    // Written only when it differs, since setText would drop the cursor place and selection in the
    // field even for the same text.
    if (to != Text2[1]->text()) Text2[1]->setText(to);
}

void PrintSettingsDialog::focusField(core::SettingsField field) {
    QLineEdit* target = field == core::SettingsField::From ? Text2[0]
                        : field == core::SettingsField::To ? Text2[1]
                                                               : Text1;
    // A page field is disabled while "全部" is selected; the focus then stays where it is.
    if (target->isEnabled()) target->setFocus(Qt::OtherFocusReason);
}

void PrintSettingsDialog::cmd确定_Click() {
    const core::SettingsInput input{Text2[0]->text(), Text2[1]->text(), Text1->text(), intRangeMode,
                                        intPauseMode};
    const core::SettingsVerdict verdict = core::checkSettings(input, state_.intPages);
    if (!verdict.accepted) {
        // The dialog stays open with the entries as typed. The focus is set after the message box
        // has closed, as the box takes the focus while it is shown.
        ui_.beep();
        ui_.msgBox(verdict.message, session::mb::OkOnly + session::mb::Exclamation);
        focusField(verdict.focus);
        return;
    }
    // Must be set before accept(), which calls done(); there an unset flag would put intSetupOK
    // back to kFalse after applySettings.
    confirmed_ = true;
    core::applySettings(state_, verdict);
    accept();
}

// reject() leads to done() without confirmed_, which records the refusal.
void PrintSettingsDialog::cmd取消_Click() { reject(); }

void PrintSettingsDialog::done(int result) {
    // Confirming, cancelling, Escape and the title bar's close button all pass through here, so
    // the wait cursor and the refusal need handling only once.
    ui_.setWaitCursor(false);
    if (!confirmed_) state_.intSetupOK = core::kFalse;
    QDialog::done(result);
}

bool PrintSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* fieldEdit = qobject_cast<QLineEdit*>(watched);
    if (!fieldEdit) return QDialog::eventFilter(watched, event);
    // -1 stands for Text1: field() installs this filter on the two page fields and the copies
    // field.
    const int index = fieldEdit == Text2[0] ? 0 : fieldEdit == Text2[1] ? 1 : -1;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int keyAscii = keyAsciiOf(static_cast<QKeyEvent*>(event));
        // Arrows, Delete and shortcuts skip the character handlers and go to the field as usual.
        if (keyAscii < 0) break;
        const bool pass = index < 0 ? Text1_KeyPress(keyAscii) : Text2_KeyPress(index, keyAscii);
        if (!pass) return true;
        break;
    }
    // The delayed call is tied to the field, so Qt drops it if the field is destroyed before it is
    // due.
    case QEvent::FocusIn:
        // After the mouse press that gave the focus, which would otherwise clear the selection.
        QTimer::singleShot(0, fieldEdit, [this, index] { index < 0 ? Text1_GotFocus() : Text2_GotFocus(index); });
        break;
    case QEvent::FocusOut:
        if (index >= 0) Text2_LostFocus(index);
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void showPrintSettingsDialog(core::打印专用& state, session::Ui& ui, QWidget* parent) {
    // The dialog may delete itself on closing. The QPointer turns null then, which a plain pointer
    // would not, and the test at the end can rely on it.
    QPointer<PrintSettingsDialog> dialog = new PrintSettingsDialog(state, ui, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QWidget* owner = parent ? parent->window() : nullptr;
    // Centred over the parent's whole window including its frame, or on the primary screen without
    // a parent. With neither, the rectangle is invalid and the dialog is not moved.
    const QRect area = owner ? owner->frameGeometry()
                       : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect();
    // For an owner of 1000 by 800 pixels at 0,0 the centre is 499,399, so a dialog of 320 by 140
    // goes to 339,329.
    if (area.isValid()) dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    dialog->exec();
    // exec() deletes a dialog that deletes itself on close; otherwise do it here.
    if (dialog) delete dialog.data();
}

}  // namespace velmora::widgets
