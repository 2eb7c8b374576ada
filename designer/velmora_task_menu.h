#pragma once
// The control's task-menu entry in Qt Designer: "属性..." opens the property page 属性 for the
// selected controls and applies it through the form window's cursor, so that Designer's undo
// stack and the saved .ui file see every change.
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>

#include <QPointer>

class QAction;
class QDesignerFormWindowCursorInterface;
class QUndoStack;

namespace velmora::widgets {
class PropertyPage;
class Velmora;
}  // namespace velmora::widgets

namespace velmora::designer {

class VelmoraTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)

public:
    VelmoraTaskMenu(widgets::Velmora* control, QObject* parent);

    QAction* preferredEditAction() const override;
    QList<QAction*> taskActions() const override;

    // Opens the page modally for the control (first) and the other selected Velmora controls.
    void editProperties();

private:
    QPointer<widgets::Velmora> control_;
    QAction* editAction_;
};

class VelmoraTaskMenuFactory : public QExtensionFactory {
    Q_OBJECT

public:
    explicit VelmoraTaskMenuFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

// Makes `page` write each property of the first selected control through the form window's
// cursor (setWidgetProperty), which records an undo command and marks the form modified.
void applyThroughCursor(widgets::PropertyPage& page, QDesignerFormWindowCursorInterface* cursor);
// Applies the page as one undo step ("属性") when `undo` is given.
void applyAsOneStep(widgets::PropertyPage& page, QUndoStack* undo);

}  // namespace velmora::designer
