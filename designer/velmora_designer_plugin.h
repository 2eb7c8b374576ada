#pragma once
// The Qt Designer plugin for Velmora: the control in the widget box under "Database", with its
// icon and designable properties, and the property page 属性 in the control's task menu.
#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace velmora::designer {

class VelmoraDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    explicit VelmoraDesignerPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    // A control created in Designer is in design mode: its run-time-only properties refuse writes.
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override { return initialized_; }
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    bool initialized_ = false;
};

}  // namespace velmora::designer
