#include <Velmora/widgets/qt_ui.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/translations.h>
#include <Velmora/widgets/focus.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/widgets/printer_setup_dialog.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <vector>

namespace velmora::widgets {

namespace {

// Default-button choice of the code: 0 the first button, 256 the second, 512 the third.
constexpr int kDefaultButtonMask = 0x300;
constexpr const char* kAnswerProperty = "velmoraAnswer";

struct ButtonDesign {
    const char* text;
    QMessageBox::ButtonRole role;
    int answer;
};

// Button sets of the code, in the order they stand in the box, with the texts of a Chinese
// desktop; escapeAnswer is the answer of Escape and of the close box.
struct ButtonSet {
    std::vector<ButtonDesign> buttons;
    int escapeAnswer;
};

ButtonSet buttonSet(int code) {
    using R = QMessageBox::ButtonRole;
    switch (code & session::mb::ButtonMask) {
    case session::mb::OkCancel:
        return {{{"确定", R::AcceptRole, session::answer::Ok}, {"取消", R::RejectRole, session::answer::Cancel}}, session::answer::Cancel};
    case 2:  // abort, retry, ignore
        return {{{"中止(&A)", R::RejectRole, 3}, {"重试(&R)", R::AcceptRole, 4}, {"忽略(&I)", R::AcceptRole, 5}}, 3};
    case 3:  // yes, no, cancel
        return {{{"是(&Y)", R::YesRole, session::answer::Yes},
                 {"否(&N)", R::NoRole, session::answer::No},
                 {"取消", R::RejectRole, session::answer::Cancel}},
                session::answer::Cancel};
    case session::mb::YesNo:
        return {{{"是(&Y)", R::YesRole, session::answer::Yes}, {"否(&N)", R::NoRole, session::answer::No}}, session::answer::No};
    case 5:  // retry, cancel
        return {{{"重试(&R)", R::AcceptRole, 4}, {"取消", R::RejectRole, session::answer::Cancel}}, session::answer::Cancel};
    default:
        return {{{"确定", R::AcceptRole, session::answer::Ok}}, session::answer::Ok};
    }
}

QMessageBox::Icon iconOf(int code) {
    switch (code & session::mb::IconMask) {
    case session::mb::Critical: return QMessageBox::Critical;
    case session::mb::Question: return QMessageBox::Question;
    case session::mb::Exclamation: return QMessageBox::Warning;
    case session::mb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QWidget* dialogParent(QWidget* parent) {
    if (parent) return parent;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// QFontDialog has no switch for its effects group: find the group that holds the strikeout and
// underline check boxes and hide it.
void hideEffectsGroup(QFontDialog& dialog) {
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        if (!group->findChildren<QCheckBox*>().isEmpty()) group->hide();
    }
}

// With Qt's Chinese translation loaded, QFontDialog looks the preset's style up by its translated
// name ("粗体 (Bold)") among the untranslated names the font database lists ("Bold"), finds none
// and falls back to the first style, so a bold preset would come back plain. Select the style in
// the dialog's style list by the database's own bold and italic answers instead.
void selectPresetStyle(QFontDialog& dialog, const QFont& preset) {
    const QFont shown = dialog.currentFont();
    if (shown.bold() == preset.bold() && shown.italic() == preset.italic()) return;
    const QStringList styles = QFontDatabase::styles(preset.family());
    QString wanted;
    for (const QString& style : styles) {
        if (QFontDatabase::bold(preset.family(), style) != preset.bold() ||
            QFontDatabase::italic(preset.family(), style) != preset.italic())
            continue;
        // The plainest such style: "Bold" rather than "Condensed Bold".
        if (wanted.isEmpty() || style.size() < wanted.size()) wanted = style;
    }
    if (wanted.isEmpty()) return;
    for (QListView* list : dialog.findChildren<QListView*>()) {
        QAbstractItemModel* model = list->model();
        if (!model || model->rowCount() != styles.size()) continue;
        const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, wanted, 1, Qt::MatchExactly);
        if (!found.isEmpty()) {
            list->setCurrentIndex(found.front());
            return;
        }
    }
}

}  // namespace

QtUi::~QtUi() {
    if (waiting_ && qApp) QApplication::restoreOverrideCursor();
}

QMessageBox* QtUi::buildMessageBox(const QString& text, int buttonsAndIcon, const QString& title,
                                   QWidget* parent) {
    auto* box = new QMessageBox(dialogParent(parent));
    box->setIcon(iconOf(buttonsAndIcon));
    // The text may hold data from the result set or the user: never interpret it as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowTitle(title.isEmpty() ? QGuiApplication::applicationDisplayName() : title);

    const ButtonSet set = buttonSet(buttonsAndIcon);
    std::vector<QPushButton*> made;
    for (const ButtonDesign& button : set.buttons) {
        QPushButton* b = box->addButton(QString::fromUtf8(button.text), button.role);
        b->setProperty(kAnswerProperty, button.answer);
        if (button.answer == set.escapeAnswer) box->setEscapeButton(b);
        made.push_back(b);
    }
    const std::size_t defaultIndex = static_cast<std::size_t>((buttonsAndIcon & kDefaultButtonMask) >> 8);
    box->setDefaultButton(made[defaultIndex < made.size() ? defaultIndex : 0]);
    return box;
}

int QtUi::answerOf(const QMessageBox& box) {
    const QAbstractButton* clicked = box.clickedButton();
    if (!clicked) clicked = box.escapeButton();
    if (!clicked) return session::answer::Cancel;
    return clicked->property(kAnswerProperty).toInt();
}

int QtUi::msgBox(const QString& text, int buttonsAndIcon, const QString& title) {
    std::unique_ptr<QMessageBox> box(buildMessageBox(text, buttonsAndIcon, title, nullptr));
    box->setWindowModality(Qt::ApplicationModal);
    // A message box always shows the normal arrow, even under a wait cursor.
    const bool hadWait = waiting_;
    if (hadWait) QApplication::setOverrideCursor(Qt::ArrowCursor);
    box->exec();
    if (hadWait) QApplication::restoreOverrideCursor();
    return answerOf(*box);
}

void QtUi::beep() { QApplication::beep(); }

void QtUi::setWaitCursor(bool wait) {
    if (wait == waiting_) return;
    waiting_ = wait;
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void QtUi::sendTab(QWidget* from) { focusNext(from); }

QDate QtUi::today() { return QDate::currentDate(); }

void QtUi::showPrinterSetup(output::DeviceSlot& devices, QWidget* parent) {
    const platform::ScopedQtChinese chinese;
    runPrinterSetupDialog(devices, dialogParent(parent));
}

session::FontChoice QtUi::chooseFont(const session::FontChoice& preset, int flags, QWidget* parent) {
    // Qt's dialog in Chinese while it is shown; made after the translator, so that it is made in it.
    const platform::ScopedQtChinese chinese;
    QFontDialog dialog(dialogParent(parent));
    // Qt's own dialog, so that the family filter and the effects group below apply.
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    // Printer fonts: the printer (CUPS or PDF) embeds outline fonts only, so offer scalable families.
    if (flags & session::fontflags::PrinterFonts) dialog.setOption(QFontDialog::ScalableFonts, true);

    QFont font(preset.name);
    if (preset.size > 0) font.setPointSizeF(preset.size);
    const bool styles = !(flags & session::fontflags::NoStyleSelection);
    const bool effects = flags & session::fontflags::Effects;
    font.setBold(styles && preset.bold);
    font.setUnderline(effects && preset.underline);
    dialog.setCurrentFont(font);
    selectPresetStyle(dialog, font);
    if (!effects) hideEffectsGroup(dialog);

    if (dialog.exec() != QDialog::Accepted) throw platform::Cancelled();

    const QFont chosen = dialog.selectedFont();
    session::FontChoice result;
    result.name = chosen.family();
    result.size = chosen.pointSizeF();
    // QFontDialog cannot hide its style list: without style selection the style is forced back to
    // normal here, so a style picked there has no effect.
    result.bold = styles && chosen.bold();
    result.underline = effects && chosen.underline();
    return result;
}

QString QtUi::choosePdfFile(const QString& suggested, QWidget* parent) {
    const platform::ScopedQtChinese chinese;
    QFileDialog dialog(dialogParent(parent), QStringLiteral("打印到PDF文件"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF 文件 (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    if (!suggested.isEmpty()) dialog.selectFile(suggested);
    const bool wait = waiting_;
    if (wait) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = dialog.exec();
    if (wait) QApplication::restoreOverrideCursor();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) throw platform::Cancelled();
    QString path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) path += QLatin1String(".pdf");
    return path;
}

}  // namespace velmora::widgets
