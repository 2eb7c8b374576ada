// Every window a user meets, at device pixel ratios 1 and 2, with the fonts the install script
// installs: no label, button, check box, option button or group title is clipped or covered.
// Each window is also photographed (rendered by the platform the program runs on: offscreen in
// the test suite, a real X server under scripts/screenshot.sh) into build/artifacts/windows/.
//
// A ratio other than the program's own is walked by a child run of this same program with
// QT_SCALE_FACTOR set, which Qt reads only when the application starts.
#include <Velmora/widgets/about_box.h>
#include "support/test_context.h"
#include <Velmora/core/print_state.h>
#include <Velmora/widgets/property_page.h>
#include <Velmora/widgets/velmora.h>
#include <Velmora/widgets/font_settings_dialog.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/widgets/qt_ui.h>
#include <Velmora/widgets/printer_setup_dialog.h>
#include <Velmora/platform/translations.h>
#include <Velmora/widgets/preview_window.h>
#include <Velmora/session/paper_selection.h>
#include <Velmora/widgets/print_settings_dialog.h>
#include <Velmora/widgets/canvas.h>
#include "support/fresh_print_state.h"
#include "support/rule_gaps.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"
#include "support/window_parts.h"
#include "windows/widget_fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmora::testing {
namespace {

// A shown window and whatever must outlive it.
struct Opened {
    QWidget* window = nullptr;
    std::shared_ptr<void> keep;
    std::function<void()> close;
    QWidget* table = nullptr;  // the canvas showing a table, when the window has one
};

// The printer a user's window measures its lines on: the real one (printing to a PDF file, so no
// queue is needed), not a double, so that the preview steps its lines as the user sees them.
class ScopedRealPrinter {
public:
    ScopedRealPrinter() {
        auto printer = std::make_unique<output::QtPrinter>();
        printer->setPdfOutput(dir_.filePath(QStringLiteral("walk.pdf")));
        previous_ = output::setPrinter(std::move(printer));
    }
    ~ScopedRealPrinter() { output::setPrinter(std::move(previous_)); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<output::Printer> previous_;
};

void usualPrintState() {
    auto& s = velmora::testing::printState();
    s = core::打印专用{};
    s.strBtName = s.strBtName0 = s.strBrName = s.strBrName0 = s.strBbName = s.strBbName0 = QStringLiteral("宋体");
    s.intBtSize = s.intBtSize0 = 16;
    s.bolBtBold = s.bolBtBold0 = core::kTrue;
    s.intBrSize = s.intBrSize0 = 9;
    s.intBbSize = s.intBbSize0 = 10;
    s.lonPaperW = 11906;
    s.lonPaperH = 16838;
    s.lonBack = 0xFFFFFF;
    s.strTitle = QStringLiteral("商品销售表");
    s.bolAbout = core::kTrue;
    s.intStyle = 2;
}

Opened preview(bool simple, bool totals) {
    usualPrintState();
    auto db = std::make_shared<SqliteFixture>(
        "CREATE TABLE 商品销售(商品名称 VARCHAR(10), 数量 INTEGER, 金额 REAL);"
        "INSERT INTO 商品销售 VALUES('显示器', 3, 2997.5), ('键盘', 12, 1188.0);");
    auto set = std::make_shared<platform::DaoRecordset>(db->path(), QStringLiteral("SELECT * FROM 商品销售"));
    auto& s = velmora::testing::printState();
    s.bolSimple = core::toFlag(simple);
    s.strSetKind = QStringLiteral("DAO");
    s.objDaoSet = set.get();
    QPointer<widgets::PreviewWindow> opened;
    widgets::PreviewWindow* w = widgets::PreviewWindow::open(opened, velmora::testing::processContext());
    if (totals) part<QCheckBox>(w, "Check2")->click();
    return {w, std::make_shared<std::pair<decltype(db), decltype(set)>>(db, set),
            [w] {
                w->document().setBolReady(false);
                delete w;
            },
            part<widgets::Canvas>(w, "Picture1")};
}

template <class Dialog>
Opened plain(Dialog* d) {
    d->show();
    return {d, nullptr, [d] { delete d; }};
}

Opened printSettings(std::int16_t pages) {
    usualPrintState();
    velmora::testing::printState().intPages = pages;
    velmora::testing::printState().bolFanfold = core::kTrue;
    return plain(new widgets::PrintSettingsDialog(velmora::testing::printState(), session::ui()));
}

Opened propertyPage() {
    auto control = std::make_shared<widgets::Velmora>();
    auto* page = new widgets::PropertyPage();
    page->SelectedControls = {control.get()};
    page->PropertyPage_SelectionChanged();
    page->show();
    return {page, control, [page] { delete page; }};
}

Opened printerSetup() {
    auto printer = std::make_shared<output::QtPrinter>();
    auto* dialog = new widgets::PrinterSetupDialog(*printer);
    dialog->show();
    return {dialog, printer, [dialog] { delete dialog; }};
}

struct WindowCase {
    const char* name;
    std::function<Opened()> open;
};

const WindowCase kWindows[] = {
    {"Control", [] { return plain(new widgets::Velmora()); }},
    {"Preview", [] { return preview(false, false); }},
    {"PreviewSimpleMode", [] { return preview(true, false); }},
    {"PreviewTotalsPanel", [] { return preview(false, true); }},
    {"PrintSettings", [] { return printSettings(12); }},
    // The widest caption of the range button the page count allows: "全部32767页".
    {"PrintSettingsMostPages", [] { return printSettings(32767); }},
    {"PaperQuestion",
     [] {
         return plain(widgets::QtUi::buildMessageBox(session::paperQuestion(), session::mb::YesNo + session::mb::Question,
                                                      QStringLiteral("Velmora"), nullptr));
     }},
    {"PrinterSetup", printerSetup},
    {"Fonts",
     [] {
         usualPrintState();
         QPointer<widgets::FontSettingsDialog> opened;
         widgets::FontSettingsDialog* d = widgets::FontSettingsDialog::open(opened, velmora::testing::printState(), session::ui(), nullptr);
         return Opened{d, nullptr, [d] { delete d; }, d->Picture1};
     }},
    {"PropertyPage", propertyPage},
    {"About", [] { return plain(new widgets::AboutBox()); }},
};

struct FitCase {
    WindowCase window;
    int ratio;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.window.name << " at ratio " << c.ratio; }

class WidgetFit : public ::testing::TestWithParam<FitCase> {};

// Where the pictures go: VELMORA_WINDOW_SHOTS when set, else build/artifacts/windows.
QString artifactsDir() {
    const QString chosen = qEnvironmentVariable("VELMORA_WINDOW_SHOTS");
    return chosen.isEmpty() ? QDir::cleanPath(QStringLiteral(VELMORA_BINARY_DIR "/../artifacts/windows")) : chosen;
}

// Runs this one test again in a child with the ratio; fails when it failed there.
void walkInChild(int ratio) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", QString::number(ratio));
    env.remove("QT_SCREEN_SCALE_FACTORS");
    env.insert("VELMORA_FIT_CHILD", "1");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {filter});
    ASSERT_TRUE(child.waitForFinished(120000)) << "the ratio-" << ratio << " run did not end";
    const QString log = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(child.exitCode() == 0 && log.contains("[  PASSED  ] 1 test")) << log.toStdString();
}

TEST_P(WidgetFit, EveryTextFits) {
    const FitCase& c = GetParam();
    const double ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    if (ratio != c.ratio) {
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("VELMORA_FIT_CHILD"))
            << "QT_SCALE_FACTOR=" << c.ratio << " gave a device pixel ratio of " << ratio;
        walkInChild(c.ratio);
        return;
    }
    // The CJK family names mapped to installed fonts, as the preview window's canvas has done
    // before any dialog of the road opens, and Qt's texts in Chinese, as the control makes them.
    output::ensureFonts();
    platform::installQtChineseTranslator();
    FreshPrintState freshState;
    ScopedRealPrinter printer;
    ScopedScriptedUi ui;
    Opened opened = c.window.open();
    ASSERT_NE(opened.window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opened.window));
    QApplication::processEvents();
    ASSERT_EQ(opened.window->devicePixelRatioF(), c.ratio);

    const QStringList problems = unfitTexts(*opened.window);
    QDir().mkpath(artifactsDir());
    const QString shot = artifactsDir() + QStringLiteral("/%1-ratio%2.png").arg(c.window.name).arg(c.ratio);
    EXPECT_TRUE(opened.window->grab().save(shot)) << shot.toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems (" << shot.toStdString() << "):\n"
                                    << problems.join('\n').toStdString();
    // A window that shows a table shows it with its rules joined: every vertical rule runs on
    // from the top rule to the bottom rule in the picture, as it does on paper.
    if (opened.table) {
        const QString table = artifactsDir() + QStringLiteral("/%1-ratio%2-table.png").arg(c.window.name).arg(c.ratio);
        ASSERT_TRUE(opened.table->grab().save(table)) << table.toStdString();
        const RuleGaps gaps = ruleGapsInPicture(table);
        EXPECT_TRUE(gaps.joined()) << gaps << " (" << table.toStdString() << ")";
    }
    opened.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui->verifyAllShown();
}

std::vector<FitCase> fitCases() {
    std::vector<FitCase> cases;
    for (int ratio : {1, 2})
        for (const WindowCase& w : kWindows) cases.push_back({w, ratio});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Windows, WidgetFit, ::testing::ValuesIn(fitCases()), [](const auto& info) {
    return std::string(info.param.window.name) + "_Ratio" + std::to_string(info.param.ratio);
});

}  // namespace
}  // namespace velmora::testing
