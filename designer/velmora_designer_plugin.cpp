/*
 * Describes the Velmora control to Qt Designer and creates the instances placed on forms. Designer
 * reads the name, group, icon and XML to fill its widget box, and calls createWidget() when it
 * needs a control. initialize() connects the other half: it registers the task menu factory with
 * the editor's extension manager, through which Designer later asks for a control's menu. The
 * class name and header path appear in several of the returned strings and must stay in agreement.
 */
#include "velmora_designer_plugin.h"

#include "velmora_task_menu.h"

#include <Velmora/widgets/control_icon.h>
#include <Velmora/widgets/velmora.h>

#include <QIcon>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>

namespace velmora::designer {

VelmoraDesignerPlugin::VelmoraDesignerPlugin(QObject* parent) : QObject(parent) {}

QString VelmoraDesignerPlugin::name() const { return QStringLiteral("velmora::widgets::Velmora"); }
QString VelmoraDesignerPlugin::group() const { return QStringLiteral("Database"); }
QString VelmoraDesignerPlugin::toolTip() const { return widgets::Velmora::description(); }
QString VelmoraDesignerPlugin::whatsThis() const {
    return QStringLiteral("把数据库结果集打印成表格：预览、分页、打印。");
}
QString VelmoraDesignerPlugin::includeFile() const { return QStringLiteral("<Velmora/widgets/velmora.h>"); }

QIcon VelmoraDesignerPlugin::icon() const {
    QIcon icon;
    for (int side : {16, 22, 32, 48}) icon.addPixmap(widgets::controlIconPixmap(side, side));
    return icon;
}

QWidget* VelmoraDesignerPlugin::createWidget(QWidget* parent) {
    auto* control = new widgets::Velmora(parent);
    control->setDesignMode(true);
    return control;
}

void VelmoraDesignerPlugin::initialize(QDesignerFormEditorInterface* core) {
    // Keeps a second call from registering a second factory. A call without a core counts as the
    // first one too.
    if (initialized_) return;
    initialized_ = true;
    if (!core) return;
    // The manager becomes the factory's parent and so controls its lifetime.
    if (QExtensionManager* manager = core->extensionManager())
        manager->registerExtensions(new VelmoraTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
}

QString VelmoraDesignerPlugin::domXml() const {
    // The class attribute has to equal name(). The global location makes generated code include
    // the header in angle brackets, as includeFile() gives it.
    return QStringLiteral(
        "<ui language=\"c++\" displayname=\"Velmora\">\n"
        " <widget class=\"velmora::widgets::Velmora\" name=\"velmora\"/>\n"
        " <customwidgets>\n"
        "  <customwidget>\n"
        "   <class>velmora::widgets::Velmora</class>\n"
        "   <extends>QWidget</extends>\n"
        "   <header location=\"global\">Velmora/widgets/velmora.h</header>\n"
        "  </customwidget>\n"
        " </customwidgets>\n"
        "</ui>\n");
}

}  // namespace velmora::designer
