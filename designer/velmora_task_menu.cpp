/*
 * Adds a property entry to the control's context menu in Qt Designer and runs the dialog behind
 * it. The extension manager asks the factory for a menu, and the menu's action leads to
 * editProperties(), which fills a property page from the selected controls. On a form, the page's
 * writes go through the form's cursor, and a macro on the form's command history groups them into
 * one undo step. Outside a form both are absent and the dialog still works.
 */
#include "velmora_task_menu.h"

#include <Velmora/widgets/property_page.h>
#include <Velmora/widgets/velmora.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>

namespace velmora::designer {

VelmoraTaskMenu::VelmoraTaskMenu(widgets::Velmora* control, QObject* parent)
    : QObject(parent), control_(control), editAction_(new QAction(QStringLiteral("属性..."), this)) {
    connect(editAction_, &QAction::triggered, this, &VelmoraTaskMenu::editProperties);
}

QAction* VelmoraTaskMenu::preferredEditAction() const { return editAction_; }
QList<QAction*> VelmoraTaskMenu::taskActions() const { return {editAction_}; }

// The writer keeps the bare cursor pointer, so the cursor has to live as long as the page may
// still apply. With a null cursor the writes are dropped.
void applyThroughCursor(widgets::PropertyPage& page, QDesignerFormWindowCursorInterface* cursor) {
    page.setPropertyWriter([cursor](widgets::Velmora& control, const char* name, const QVariant& value) {
        if (cursor) cursor->setWidgetProperty(&control, QString::fromLatin1(name), value);
    });
}

void applyAsOneStep(widgets::PropertyPage& page, QUndoStack* undo) {
    // The commands pushed while the page applies become children of this macro. beginMacro and
    // endMacro have to stay paired, or later commands would land in the same step.
    if (undo) undo->beginMacro(QStringLiteral("属性"));
    page.PropertyPage_ApplyChanges();
    if (undo) undo->endMacro();
}

void VelmoraTaskMenu::editProperties() {
    // The QPointer turns null when the control is deleted, which can happen while its menu object
    // still exists.
    if (!control_) return;
    // Null when the control has no form window above it, as in a test; cursor and undo stack are
    // then null too.
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(control_);
    QDesignerFormWindowCursorInterface* cursor = form ? form->cursor() : nullptr;

    QDialog dialog(form ? static_cast<QWidget*>(form) : control_->window());
    dialog.setWindowTitle(QStringLiteral("属性页"));
    auto* page = new widgets::PropertyPage(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply,
                                         &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    buttons->button(QDialogButtonBox::Apply)->setText(QStringLiteral("应用"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(page);
    layout->addWidget(buttons);

    // The control the menu was opened on comes first, then the other selected controls.
    page->SelectedControls.append(control_);
    if (cursor) {
        // The selection normally includes the control itself, so it is skipped here to keep it
        // from being listed twice.
        for (int i = 0; i < cursor->selectedWidgetCount(); ++i)
            if (auto* other = qobject_cast<widgets::Velmora*>(cursor->selectedWidget(i)); other && other != control_)
                page->SelectedControls.append(other);
        applyThroughCursor(*page, cursor);
    }
    page->PropertyPage_SelectionChanged();
    // Loading the controls is not an edit: the flag is cleared so that OK without any change
    // writes nothing.
    page->setChanged(false);

    QPushButton* apply = buttons->button(QDialogButtonBox::Apply);
    // Set by hand because the signal is connected only on the next line and reports later changes
    // alone.
    apply->setEnabled(false);
    QObject::connect(page, &widgets::PropertyPage::changedChanged, apply, &QPushButton::setEnabled);
    QUndoStack* undo = form ? form->commandHistory() : nullptr;
    // Each click on Apply makes its own undo step. Cancel only closes the dialog and does not take
    // back what Apply has written.
    QObject::connect(apply, &QPushButton::clicked, page, [page, undo] { applyAsOneStep(*page, undo); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, page, undo] {
        if (page->changed()) applyAsOneStep(*page, undo);
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Blocks until the dialog closes, which keeps the locals captured by the handlers alive; the
    // page goes with the dialog.
    dialog.exec();
}

VelmoraTaskMenuFactory::VelmoraTaskMenuFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* VelmoraTaskMenuFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const {
    // Null means that this factory has nothing to offer for the object, both for other extension
    // types and for other widgets.
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension)) return nullptr;
    if (auto* control = qobject_cast<widgets::Velmora*>(object)) return new VelmoraTaskMenu(control, parent);
    return nullptr;
}

}  // namespace velmora::designer
