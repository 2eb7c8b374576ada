// The Designer plugin as Qt Designer sees it: loaded from its file, the widget created through
// QDesignerCustomWidgetInterface, and the task menu's page applying through a form cursor.
#include "velmora_task_menu.h"

#include <Velmora/platform/error.h>
#include <Velmora/widgets/property_page.h>
#include <Velmora/widgets/velmora.h>
#include "support/modal_driver.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QRadioButton>
#include <QUndoStack>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <gtest/gtest.h>

#include <memory>

using namespace velmora;

namespace {

// The built plugin, or the file VELMORA_DESIGNER_PLUGIN_FILE names (the install check loads the
// installed copy).
QDesignerCustomWidgetInterface* loadPlugin() {
    // The static loader is built on the first call, so the environment variable is read once and
    // every test in the process shares the same plugin instance.
    static QPluginLoader loader(
        qEnvironmentVariable("VELMORA_DESIGNER_PLUGIN_FILE", QStringLiteral(VELMORA_DESIGNER_PLUGIN)));
    QObject* instance = loader.instance();
    // ASSERT_NE needs a function returning void, so a failed load is only recorded here. The cast
    // then passes the null on, and the ASSERT_NE in each caller stops that test before the pointer
    // is used.
    EXPECT_NE(instance, nullptr) << loader.errorString().toStdString();
    return qobject_cast<QDesignerCustomWidgetInterface*>(instance);
}

TEST(DesignerPlugin, DescribesTheControlForTheWidgetBox) {
    auto* plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->name().toStdString(), "velmora::widgets::Velmora");
    EXPECT_EQ(plugin->group().toStdString(), "Database");
    EXPECT_EQ(plugin->includeFile().toStdString(), "<Velmora/widgets/velmora.h>");
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_FALSE(plugin->icon().isNull());
    // Designer builds a dropped widget from this XML, so its class has to match name() exactly,
    // namespace included.
    EXPECT_TRUE(plugin->domXml().contains("class=\"velmora::widgets::Velmora\""));
    plugin->initialize(nullptr);
    EXPECT_TRUE(plugin->isInitialized());
}

TEST(DesignerPlugin, CreatesADesignModeControlWithItsProperties) {
    auto* plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    // With a null parent no QObject owns the widget, so the unique_ptr has to delete it.
    std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), "velmora::widgets::Velmora");
    EXPECT_EQ(widget->property("lonYW").toInt(), 21000);
    EXPECT_EQ(widget->property("lonYH").toInt(), 16032);
    EXPECT_EQ(widget->property("intBYS").toInt(), 0);
    EXPECT_EQ(widget->property("BackColor").toUInt(), 0xFFFFFFu);
    EXPECT_EQ(widget->property("strBgBT").toString().toStdString(), "");
    EXPECT_FALSE(widget->property("bolBgXH").toBool());

    // Designer's property editor offers exactly the designable ones.
    const QMetaObject* meta = widget->metaObject();
    // indexOfProperty gives -1 for an unknown name, which counts as not designable. The first list
    // below therefore also proves that its properties exist.
    auto designable = [meta](const char* name) {
        const int i = meta->indexOfProperty(name);
        return i >= 0 && meta->property(i).isDesignable();
    };
    for (const char* name : {"fntBT", "fntBR", "fntBB", "ForeColor", "intBYS", "BackColor", "lonYW", "lonYH",
                             "strBgBT", "bolBgXH", "bolBgJD"})
        EXPECT_TRUE(designable(name)) << name;
    for (const char* name : {"RdoReslutset", "DaoReslutset", "DyReslutset", "AboutEnable"})
        EXPECT_FALSE(designable(name)) << name;

    // qobject_cast compares meta-objects, so it succeeds only when the plugin and this test use
    // the same copy of the control's class.
    auto* control = qobject_cast<widgets::Velmora*>(widget.get());
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->designMode());
    // In design mode this write is refused without an exception: the error number is set and the
    // property keeps its old value.
    control->setAboutEnable(true);
    EXPECT_EQ(control->lastErrorNumber(), 382);
    EXPECT_FALSE(control->AboutEnable());
}

// A form cursor as Designer's: property writes become undo commands on the form's stack.
class RecordingCursor : public QDesignerFormWindowCursorInterface {
public:
    explicit RecordingCursor(QUndoStack& undo) : undo_(undo) {}
    QDesignerFormWindowInterface* formWindow() const override { return nullptr; }
    bool movePosition(MoveOperation, MoveMode) override { return false; }
    int position() const override { return 0; }
    void setPosition(int, MoveMode) override {}
    QWidget* current() const override { return nullptr; }
    int widgetCount() const override { return 0; }
    QWidget* widget(int) const override { return nullptr; }
    bool hasSelection() const override { return false; }
    int selectedWidgetCount() const override { return 0; }
    QWidget* selectedWidget(int) const override { return nullptr; }
    // The page has to address one widget per write through setWidgetProperty, so any call here
    // fails the test.
    void setProperty(const QString&, const QVariant&) override { ADD_FAILURE() << "writes the whole selection"; }
    void setWidgetProperty(QWidget* w, const QString& name, const QVariant& value) override {
        // The name is noted before the push, so the list keeps the order of the calls.
        written.push_back(name.toStdString());
        // QUndoStack::push runs redo() at once, so the widget already has the new value when this
        // returns. The stack owns the command.
        undo_.push(new SetProperty(w, name.toLatin1(), value));
    }
    void resetWidgetProperty(QWidget*, const QString&) override {}

    std::vector<std::string> written;

private:
    struct SetProperty : QUndoCommand {
        // Members are initialised in the order they are declared, so name is ready when before
        // reads the old value. It must go through this->name, because the parameter of the same
        // name has been moved from by then.
        SetProperty(QWidget* w, QByteArray name, QVariant value)
            : w(w), name(std::move(name)), after(std::move(value)), before(w->property(this->name)) {}
        void redo() override { w->setProperty(name, after); }
        void undo() override { w->setProperty(name, before); }
        QWidget* w;
        QByteArray name;
        QVariant after, before;
    };
    QUndoStack& undo_;
};

TEST(DesignerTaskMenu, PageAppliesThroughTheCursorAsOneUndoStep) {
    // The control is declared ahead of the stack and so outlives it; the commands on the stack
    // hold a plain pointer to the control.
    widgets::Velmora control;
    control.setDesignMode(true);
    control.setStrBgBT("旧标题");
    QUndoStack undo;
    RecordingCursor cursor(undo);
    widgets::PropertyPage page;
    page.SelectedControls = {&control};
    designer::applyThroughCursor(page, &cursor);
    page.PropertyPage_SelectionChanged();
    page.Option1[2]->click();
    page.chkbolBgXH->click();
    page.txtstrBgBT->setText("工资表");
    designer::applyAsOneStep(page, &undo);

    // Three fields of the page were changed, yet six properties are expected through the cursor.
    // The comparison is exact, so another write order in the page fails here too.
    EXPECT_EQ(cursor.written,
              (std::vector<std::string>{"bolBgXH", "bolBgJD", "strBgBT", "lonYH", "lonYW", "intBYS"}));
    EXPECT_EQ(control.intBYS(), 2);
    EXPECT_TRUE(control.bolBgXH());
    EXPECT_EQ(control.strBgBT().toStdString(), "工资表");
    // Each write pushed its own command, but a macro counts as one, so a count of 1 shows that the
    // six were grouped. The single undo below then restores all the old values.
    EXPECT_EQ(undo.count(), 1);
    undo.undo();
    EXPECT_EQ(control.intBYS(), 0);
    EXPECT_FALSE(control.bolBgXH());
    EXPECT_EQ(control.strBgBT().toStdString(), "旧标题");
}

TEST(DesignerTaskMenu, OffersThePropertyPageForVelmoraOnly) {
    auto* plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    QExtensionManager manager;
    manager.registerExtensions(new designer::VelmoraTaskMenuFactory(&manager), Q_TYPEID(QDesignerTaskMenuExtension));
    widgets::Velmora control;
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(&manager, &control);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->taskActions().size(), 1);
    EXPECT_EQ(menu->taskActions().first()->text().toStdString(), "属性...");
    EXPECT_EQ(menu->preferredEditAction(), menu->taskActions().first());
    QWidget other;
    // The factory is registered for the whole manager, so it is asked about a plain QWidget as
    // well and must give no extension for it.
    EXPECT_EQ(qt_extension<QDesignerTaskMenuExtension*>(&manager, &other), nullptr);
}

}  // namespace

// The control made by the plugin, its task menu's "属性..." opens the page modally on the control's
// values, and 确定 writes what was changed back to the control.
TEST(DesignerTaskMenu, PropertyPageOpensOnTheCreatedControlAndAppliesOnOk) {
    auto* plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    auto* control = qobject_cast<widgets::Velmora*>(widget.get());
    ASSERT_NE(control, nullptr);
    control->setStrBgBT(QStringLiteral("月报"));
    QExtensionManager manager;
    manager.registerExtensions(new designer::VelmoraTaskMenuFactory(&manager), Q_TYPEID(QDesignerTaskMenuExtension));
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(&manager, control);
    ASSERT_NE(menu, nullptr);

    QString shownTitle;
    bool opened = false;
    // The handler has to be set up before the action is triggered, because trigger() does not
    // return until the modal dialog is closed.
    velmora::testing::whenModal([&](QWidget* modal) {
        opened = true;
        auto* page = modal->findChild<widgets::PropertyPage*>();
        if (!page) {
            // Without this close the dialog would stay open and the test would hang in trigger();
            // the title check below then fails on the empty string.
            modal->close();
            return;
        }
        // The title is read before it is overwritten, to show that the page opened on the
        // control's own value.
        shownTitle = page->txtstrBgBT->text();
        page->txtstrBgBT->setText(QStringLiteral("年报"));
        page->Option1[1]->click();
        modal->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    menu->taskActions().first()->trigger();

    EXPECT_TRUE(opened);
    EXPECT_EQ(shownTitle.toStdString(), "月报");
    EXPECT_EQ(control->strBgBT().toStdString(), "年报");
    EXPECT_EQ(control->intBYS(), 1);
}
