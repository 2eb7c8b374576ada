/*
 * Runs the modal dialog that collects the page range, the pause mode and the number of copies for
 * a print job. The constructor builds the controls, connects them and lets Form_Load fill them
 * from the shared print state. Keys and focus changes of the three text fields arrive through
 * eventFilter, which passes them to the handlers. The input stays in the controls and the two mode
 * members until cmd确定_Click has it checked and written to the state. Accepting and rejecting both
 * end in done, which resets intSetupOK unless the input was confirmed.
 */
#include <Velmora/widgets/print_settings_dialog.h>

#include <Velmora/widgets/screen_twips.h>
#include <Velmora/session/ui.h>
#include <Velmora/widgets/qt_keys.h>
#include <Velmora/widgets/window_forms.h>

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
    // The cursor moves back by the number of characters dropped before it: "1a2b" with the cursor
    // at 3 becomes "12" with the cursor at 2. The answer is Acceptable even for an empty field,
    // since the values are judged only on confirming.
    State validate(QString& input, int& pos) const override {
        const QString digits = core::digitsOnly(input);
        if (digits != input) {
            pos = int(core::digitsOnly(input.left(pos)).size());
            input = digits;
        }
        return Acceptable;
    }
};

}  // namespace

// Both references are kept, so the state and the ui must outlive the dialog.
PrintSettingsDialog::PrintSettingsDialog(core::打印专用& state, session::Ui& ui, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui) {
    setObjectName(QStringLiteral("打印设置"));
    setWindowTitle(QString(16, QLatin1Char(' ')) + QStringLiteral("打  印  设  置"));
    // CustomizeWindowHint switches off the default title bar buttons, leaving the system menu and
    // the close button named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(px(kWidthTwips), py(kHeightTwips));

    // Names and indexes must match the rows of the form's table, where Option1(0) is element 0 of
    // Option1, and the type asked for must fit the row's kind.
    const FormControls form = buildPrintSettingsForm(*this);
    Frame1 = form.get<QGroupBox>("Frame1");
    for (int i = 0; i < 2; ++i) {
        Option1[i] = form.get<QRadioButton>("Option1", i);
        Label2[i] = form.get<QLabel>("Label2", i);
        Text2[i] = form.get<QLineEdit>("Text2", i);
        Label3[i] = form.get<QLabel>("Label3", i);
        Option2[i] = form.get<QRadioButton>("Option2", i);
    }
    Frame2 = form.get<QGroupBox>("Frame2");
    Frame3 = form.get<QGroupBox>("Frame3");
    Label1 = form.get<QLabel>("Label1");
    Text1 = form.get<QLineEdit>("Text1");
    Label4 = form.get<QLabel>("Label4");
    cmd取消 = form.get<QPushButton>("cmd取消");
    cmd确定 = form.get<QPushButton>("cmd确定");

    for (QLineEdit* field : {Text2[0], Text2[1], Text1}) {
        // The field is the validator's parent and deletes it.
        field->setValidator(new DigitsValidator(field));
        field->installEventFilter(this);
    }
    // Labels are placed after the fields they stand beside; keep them under the fields.
    Label2[0]->lower();
    Label2[1]->lower();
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

    // Switching a pair makes both buttons emit toggled; only the one going on calls its handler.
    // Unlike clicked, toggled also reports a setChecked from code.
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

    // Comes last because it needs the controls in place and the connections made.
    Form_Load();
}

PrintSettingsDialog::~PrintSettingsDialog() = default;

// A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and the client area of 4770 by 2070
// twips is 318 by 138 pixels.
int PrintSettingsDialog::px(double twips) const { return widgets::twipsToPxX(twips, this); }
int PrintSettingsDialog::py(double twips) const { return widgets::twipsToPxY(twips, this); }

void PrintSettingsDialog::Form_Load() {
    const core::打印专用& s = state_;
    const core::SettingsLoadState st = core::formLoadState(s.intPages, s.bolFanfold);
    Option1[0]->setChecked(true);
    intRangeMode = st.intRangeMode;
    Option1_Click(0);  // also when the button was already checked: the fields start disabled
    Option2[st.intPauseMode]->setChecked(true);
    // Set directly as well, because setChecked emits nothing when the button is already checked.
    intPauseMode = st.intPauseMode;
    Frame2->setEnabled(st.frame2Enabled);
    Option1[0]->setText(st.option1Caption);
    Option1[1]->setEnabled(st.option1_1Enabled);
    Option2[1]->setEnabled(st.option2_1Enabled);
    // Stands after Option1_Click(0), which disables both fields, so that the loaded state has the
    // last word.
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
        // Enabled before the focus is set, since Qt gives no focus to a disabled widget. The new
        // focus then selects the field's text through eventFilter.
        Text2[0]->setEnabled(true);
        Text2[0]->setFocus(Qt::OtherFocusReason);
        Text2[1]->setEnabled(true);
        intRangeMode = 1;
    }
}

void PrintSettingsDialog::Option2_Click(int index) { intPauseMode = index == 0 ? 0 : 1; }

void PrintSettingsDialog::Text1_GotFocus() { Text1->selectAll(); }
void PrintSettingsDialog::Text2_GotFocus(int index) { Text2[index]->selectAll(); }

bool PrintSettingsDialog::Text1_KeyPress(int keyAscii) { return keyPress(Text1, keyAscii); }
bool PrintSettingsDialog::Text2_KeyPress(int index, int keyAscii) { return keyPress(Text2[index], keyAscii); }

// True lets the key go on to the field. Both other answers swallow it: Tab has a tab sent for the
// field instead, Refuse only beeps.
bool PrintSettingsDialog::keyPress(QLineEdit* field, int keyAscii) {
    switch (core::filterKey(keyAscii)) {
    case core::KeyAction::Pass: return true;
    case core::KeyAction::Tab: ui_.sendTab(field); return false;
    case core::KeyAction::Refuse: ui_.beep(); return false;
    }
    return false;
}

// Leaving the first field may adjust the second. The text is replaced only when it differs,
// because setText drops the selection and the undo history.
void PrintSettingsDialog::Text2_LostFocus(int index) {
    if (index != 0) return;
    const QString to = core::toPageAfterLeavingFrom(Text2[0]->text(), Text2[1]->text());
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
    // A refusal writes nothing to the state and keeps the dialog open, with the focus on the field
    // at fault where that field can take it.
    if (!verdict.accepted) {
        ui_.beep();
        ui_.msgBox(verdict.message, session::mb::OkOnly + session::mb::Exclamation);
        focusField(verdict.focus);
        return;
    }
    // Must be set before accept(), which runs done: with the flag still false, done would put
    // intSetupOK back to kFalse.
    confirmed_ = true;
    core::applySettings(state_, verdict);
    accept();
}

void PrintSettingsDialog::cmd取消_Click() { reject(); }

// Cancel, Escape and the title bar's close button arrive here through reject(). The state is
// settled before the base class ends exec(), so the caller finds it final.
void PrintSettingsDialog::done(int result) {
    ui_.setWaitCursor(false);
    if (!confirmed_) state_.intSetupOK = core::kFalse;
    QDialog::done(result);
}

bool PrintSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* fieldEdit = qobject_cast<QLineEdit*>(watched);
    if (!fieldEdit) return QDialog::eventFilter(watched, event);
    // -1 stands for Text1, the only other field with this filter.
    const int index = fieldEdit == Text2[0] ? 0 : fieldEdit == Text2[1] ? 1 : -1;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int keyAscii = characterCodeOf(*static_cast<QKeyEvent*>(event));
        // A negative code skips the filter, and the field gets the key unchanged.
        if (keyAscii < 0) break;
        const bool pass = index < 0 ? Text1_KeyPress(keyAscii) : Text2_KeyPress(index, keyAscii);
        // Returning true ends the event here, so the field never sees the refused key.
        if (!pass) return true;
        break;
    }
    // The field is the timer's context object, so the call is dropped if the field is destroyed
    // first.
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
    QPointer<PrintSettingsDialog> dialog = new PrintSettingsDialog(state, ui, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QWidget* owner = parent ? parent->window() : nullptr;
    // Centres on the parent's window, else on the primary screen; with neither, the rectangle is
    // invalid and the dialog is not moved. An area centred at (500, 400) puts a 318 by 138 dialog
    // at (341, 331).
    const QRect area = owner ? owner->frameGeometry()
                       : QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect();
    if (area.isValid()) dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
    // The result code is ignored; callers read intSetupOK in the state. The QPointer turns null
    // once the dialog is deleted, which prevents a second delete below.
    dialog->exec();
    // exec() deletes a dialog that deletes itself on close; otherwise do it here.
    if (dialog) delete dialog.data();
}

}  // namespace velmora::widgets
