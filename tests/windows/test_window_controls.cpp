// The controls of the four windows built from form tables, in the states a user meets them: no two
// controls of one window answer to the same name and index (the tests and the windows' own code
// find controls by them), and, when VELMORA_WINDOW_SHOTS names a folder, every control's settings
// written there as text (scripts/window-grabs.sh compares them before and after a change, as it
// compares the pictures: hidden controls show in no picture).
#include <Velmora/core/print_state.h>
#include "support/test_context.h"
#include <Velmora/output/fonts.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/translations.h>
#include <Velmora/session/ui.h>
#include <Velmora/widgets/font_settings_dialog.h>
#include <Velmora/widgets/preview_window.h>
#include <Velmora/widgets/print_settings_dialog.h>
#include <Velmora/widgets/property_page.h>
#include <Velmora/widgets/velmora.h>
#include "support/fresh_print_state.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"
#include "support/window_parts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::testing {
namespace {

// Opens each window case in turn, waits until it is on screen, counts how often each name and
// index occurs among its controls, and can dump the window as text. Each opener fills the shared
// print state, builds one window and returns it with a holder for the objects it depends on and a
// function that deletes it. The test body calls that function while the holder is still alive,
// because the window may point at a recordset or control in it. The dump walks the widget tree
// from the window down and ends with the tab order.
struct Shown {
    QWidget* window = nullptr;
    std::shared_ptr<void> keep;
    std::function<void()> close;
};

// Sets fixed fonts, paper size and background, so that the dumped settings do not depend on
// earlier state. Openers call it first and then write their own values over it.
void usualFonts() {
    auto& s = velmora::testing::printState();
    s.strBtName = s.strBtName0 = s.strBrName = s.strBrName0 = s.strBbName = s.strBbName0 = QStringLiteral("宋体");
    s.intBtSize = s.intBtSize0 = 16;
    s.intBrSize = s.intBrSize0 = 9;
    s.intBbSize = s.intBbSize0 = 10;
    s.lonPaperW = 11906;
    s.lonPaperH = 16838;
    s.lonBack = 0xFFFFFF;
    s.bolAbout = core::kTrue;
}

Shown preview(bool simple, bool totals) {
    usualFonts();
    // The destructor body runs before the members go: it puts the previous printer back while the
    // temporary folder still exists. Members then die in reverse order, so the recordset goes
    // before its database and the folder last.
    struct Kept {
        QTemporaryDir dir;
        std::unique_ptr<output::Printer> previous;
        std::unique_ptr<SqliteFixture> db;
        std::unique_ptr<platform::DaoRecordset> set;
        ~Kept() { output::setPrinter(std::move(previous)); }
    };
    auto kept = std::make_shared<Kept>();
    auto printer = std::make_unique<output::QtPrinter>();
    printer->setPdfOutput(kept->dir.filePath(QStringLiteral("controls.pdf")));
    kept->previous = output::setPrinter(std::move(printer));
    kept->db = std::make_unique<SqliteFixture>(
        "CREATE TABLE 商品销售(商品名称 VARCHAR(10), 数量 INTEGER);"
        "INSERT INTO 商品销售 VALUES('显示器', 3), ('键盘', 12);");
    kept->set = std::make_unique<platform::DaoRecordset>(kept->db->path(), QStringLiteral("SELECT * FROM 商品销售"));
    auto& s = velmora::testing::printState();
    s.bolSimple = core::toFlag(simple);
    s.strSetKind = QStringLiteral("DAO");
    // The state gets only a raw pointer; Kept owns the recordset, so it must outlive the window.
    s.objDaoSet = kept->set.get();
    QPointer<widgets::PreviewWindow> opened;
    widgets::PreviewWindow* w = widgets::PreviewWindow::open(opened, velmora::testing::processContext());
    // click() emits clicked as a user's press does, where setChecked() would emit only toggled.
    if (totals) part<QCheckBox>(w, "Check2")->click();
    // The local QPointer owns nothing, so the window survives the return and is deleted only by
    // this close function.
    return {w, kept, [w] {
                w->document().setBolReady(false);
                delete w;
            }};
}

Shown printSettings(std::int16_t pages) {
    usualFonts();
    velmora::testing::printState().intPages = pages;
    velmora::testing::printState().bolFanfold = core::kTrue;
    auto* d = new widgets::PrintSettingsDialog(velmora::testing::printState(), session::ui());
    d->show();
    return {d, nullptr, [d] { delete d; }};
}

Shown fonts() {
    usualFonts();
    QPointer<widgets::FontSettingsDialog> opened;
    widgets::FontSettingsDialog* d = widgets::FontSettingsDialog::open(opened, velmora::testing::printState(), session::ui(), nullptr);
    return {d, nullptr, [d] { delete d; }};
}

// The page receives a raw pointer to the control, so the shared pointer travels in keep and
// outlives the page. The selection is assigned and announced by hand before the page is shown.
Shown propertyPage() {
    auto control = std::make_shared<widgets::Velmora>();
    auto* page = new widgets::PropertyPage();
    page->SelectedControls = {control.get()};
    page->PropertyPage_SelectionChanged();
    page->show();
    return {page, control, [page] { delete page; }};
}

// The name ends up in both the test name and the dump's file name, so it must be unique and hold
// only letters, digits or underscores. The opener is stored, not run, because widgets cannot be
// built before the QApplication exists.
struct WindowCase {
    const char* name;
    std::function<Shown()> open;
};
// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase kWindows[] = {
    {"Preview", [] { return preview(false, false); }},
    {"PreviewSimpleMode", [] { return preview(true, false); }},
    {"PreviewTotalsPanel", [] { return preview(false, true); }},
    {"PrintSettings", [] { return printSettings(12); }},
    {"PrintSettingsMostPages", [] { return printSettings(32767); }},
    {"Fonts", fonts},
    {"PropertyPage", propertyPage},
};

// Colours are read from the palette's current group, and the alpha is kept, so a half-transparent
// white differs from a solid one.
QString colours(const QPalette& p) {
    QStringList parts;
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::Window, QPalette::Base, QPalette::Button,
                      QPalette::ButtonText})
        parts << p.color(role).name(QColor::HexArgb);
    return parts.join(QLatin1Char(' '));
}

// One line a control, siblings by name, then the window's focus chain.
QStringList describe(const QWidget& window) {
    QStringList lines;
    // A std::function, since a lambda held in auto could not call itself by name.
    std::function<void(const QWidget&, int)> walk = [&](const QWidget& w, int depth) {
        QString line = QString(depth * 2, QLatin1Char(' '));
        QTextStream out(&line);
        out << w.metaObject()->className() << ' ' << w.objectName();
        const QVariant index = w.property("Index");
        // An index of 0 is still written, which tells the first element of a control array from a
        // control with no index.
        if (index.isValid()) out << '(' << index.toInt() << ')';
        const QRect g = w.geometry();
        out << " [" << g.x() << ',' << g.y() << ' ' << g.width() << 'x' << g.height() << ']';
        // isHidden() is true only for a control hidden itself, not for one inside a hidden parent;
        // isEnabled() is false as soon as an ancestor is disabled.
        out << (w.isHidden() ? " hidden" : "") << (w.isEnabled() ? "" : " disabled");
        out << " font=" << w.font().toString() << " colours=" << colours(w.palette());
        out << " fill=" << w.autoFillBackground() << " focus=" << int(w.focusPolicy());
        if (!w.styleSheet().isEmpty()) out << " style=" << w.styleSheet();
        if (!w.toolTip().isEmpty()) out << " tip=" << w.toolTip();
        if (auto* l = qobject_cast<const QLabel*>(&w))
            out << " text=" << l->text() << " align=" << int(l->alignment()) << " wrap=" << l->wordWrap();
        if (auto* b = qobject_cast<const QAbstractButton*>(&w))
            out << " text=" << b->text() << " checked=" << b->isChecked();
        if (auto* e = qobject_cast<const QLineEdit*>(&w))
            out << " text=" << e->text() << " validator=" << (e->validator() != nullptr);
        if (auto* f = qobject_cast<const QGroupBox*>(&w)) out << " title=" << f->title() << " flat=" << f->isFlat();
        // QLabel derives from QFrame, so a label gets these fields as well as its text. A missing
        // lineShape property reads as 0.
        if (auto* f = qobject_cast<const QFrame*>(&w))
            out << " shape=" << int(f->frameShape()) << " line=" << f->lineWidth()
                << " lineShape=" << f->property("lineShape").toInt();
        lines << line;
        // By name: the stacking of siblings shows in the pictures, where it matters.
        std::vector<const QWidget*> children;
        for (QObject* child : w.children())
            if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow()) children.push_back(cw);
        // Names compare as text, so Label10 comes before Label2, while indexes compare as numbers.
        // Equal keys keep their child order, which the stable sort guarantees.
        std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
            return std::pair(a->objectName(), a->property("Index").toInt()) <
                   std::pair(b->objectName(), b->property("Index").toInt());
        });
        for (const QWidget* child : children) walk(*child, depth + 1);
    };
    walk(window, 0);
    QStringList chain;
    // The chain is circular, so the walk stops on returning to the window. Only the focus policy
    // is tested: hidden and disabled controls are listed too, click-only ones are not.
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName() + (w->property("Index").isValid() ? QStringLiteral("(%1)").arg(w->property("Index").toInt())
                                                                        : QString());
    lines << QStringLiteral("focus chain: ") + chain.join(QLatin1Char(' '));
    return lines;
}

class WindowControls : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowControls, EachNameAndIndexIsOneControl) {
    const WindowCase& c = GetParam();
    output::ensureFonts();
    platform::installQtChineseTranslator();
    // Declared before shown, so the state and the scripted UI are destroyed after it.
    FreshPrintState freshState;
    ScopedScriptedUi ui;
    Shown shown = c.open();
    ASSERT_NE(shown.window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown.window));
    // Handles events still queued after exposure, so that names and geometry are read once pending
    // changes are done.
    QApplication::processEvents();

    QMap<QString, int> seen;
    // The search is recursive and, unlike the dump, includes child windows.
    for (const QWidget* w : shown.window->findChildren<QWidget*>()) {
        // Unnamed widgets cannot be looked up by name, and the qt_ prefix marks Qt's own inner
        // widgets, which may repeat.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) continue;
        const QVariant index = w->property("Index");
        ++seen[w->objectName() + (index.isValid() ? QStringLiteral("(%1)").arg(index.toInt()) : QString())];
    }
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString() << " names " << it.value() << " controls";

    const QString folder = qEnvironmentVariable("VELMORA_WINDOW_SHOTS");
    if (!folder.isEmpty()) {
        const double ratio = shown.window->devicePixelRatioF();
        // The ratio keeps runs at different scalings apart, as in Fonts-ratio1.5.controls.txt. The
        // folder must already exist, since opening a file does not create it.
        QFile file(QDir(folder).filePath(QStringLiteral("%1-ratio%2.controls.txt").arg(c.name).arg(ratio)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        file.write(describe(*shown.window).join(QLatin1Char('\n')).toUtf8() + '\n');
    }
    shown.close();
    // Objects released with deleteLater() would otherwise wait for an event loop; this destroys
    // them before keep lets go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

INSTANTIATE_TEST_SUITE_P(FourForms, WindowControls, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
