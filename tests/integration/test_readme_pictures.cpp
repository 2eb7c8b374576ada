// The README's pictures of the windows (scripts/readme-images.sh runs this under Xvfb): the preview
// window 打印 as FormShow opens it on the sample database over the real printer, the dialog 打印设置
// its "打 印" button opens, and the font dialog 字体 its "字 体" button opens, each photographed
// from the X server. It does nothing unless VELMORA_README_PICTURES names the folder for the
// pictures.
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/widgets/canvas.h>
#include <Velmora/widgets/font_settings_dialog.h>
#include <Velmora/widgets/preview_window.h>
#include <Velmora/widgets/print_settings_dialog.h>
#include <Velmora/widgets/qt_ui.h>
#include <Velmora/widgets/velmora.h>
#include "support/window_parts.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace velmora::testing {
namespace {

// The window as the X server shows it, saved as `name`.png in `dir`; with `canvas`, that part of
// it also as `name`-canvas.png, for the rule check.
void photograph(QWidget* window, const QString& dir, const QString& name, const QWidget* canvas = nullptr) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000)) << name.toStdString();
    QTest::qWait(500);  // let it finish painting
    const QPixmap picture = window->screen()->grabWindow(window->winId());
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    ASSERT_TRUE(picture.save(QDir(dir).filePath(name + QStringLiteral(".png")))) << name.toStdString();
    if (!canvas) return;
    const QRect area(canvas->mapTo(window, QPoint(0, 0)), canvas->size());
    const qreal ratio = picture.devicePixelRatio();
    const QPixmap part = picture.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
    ASSERT_TRUE(part.save(QDir(dir).filePath(name + QStringLiteral("-canvas.png")))) << name.toStdString();
}

// The real desktop seam with one fixed date, so that pictures made again differ only where the
// windows changed (scripts/readme-images.sh prints the page with the same date).
class FixedDateUi : public widgets::QtUi {
public:
    QDate today() override { return {2024, 3, 1}; }
};

template <class Window>
Window* shownTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<Window*>(w); window && window->isVisible()) return window;
    return nullptr;
}

TEST(ReadmePictures, DISABLED_PhotographTheWindows) {
    const QString dir = qEnvironmentVariable("VELMORA_README_PICTURES");
    if (dir.isEmpty()) GTEST_SKIP() << "run by scripts/readme-images.sh";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    std::unique_ptr<session::Ui> desktop = session::setUi(std::make_unique<FixedDateUi>());

    // The sample as scripts/run.sh prints it, in the demo's fonts, on the control's own paper.
    platform::DaoRecordset set(QStringLiteral(VELMORA_BINARY_DIR "/examples/sample.db"), QStringLiteral("SELECT * FROM 商品销售"));
    widgets::Velmora control;
    control.setFntBT(QFont(QStringLiteral("宋体"), 16, QFont::Bold));
    control.setFntBR(QFont(QStringLiteral("宋体"), 10));
    control.setFntBB(QFont(QStringLiteral("宋体"), 10));
    control.setStrBgBT(QStringLiteral("商品销售表"));
    control.setIntBYS(2);
    control.setBolBgXH(true);
    control.setAboutEnable(true);
    control.setDyReslutset(&set);
    control.FormShow();
    ASSERT_TRUE(control.isValid()) << control.lastError().toStdString();
    widgets::PreviewWindow* window = control.previewWindow();
    ASSERT_NE(window, nullptr);
    // Larger than it opens, as a user drags it, so that the picture shows more of the page.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    window->resize(960, 600);
    photograph(window, dir, QStringLiteral("preview"), part<widgets::Canvas>(window, "Picture1"));

    // 打印设置 is modal: photographed from inside its own event loop, then cancelled, so nothing prints.
    bool settingsShot = false;
    QTimer::singleShot(0, [&] {
        auto* settings = dynamic_cast<widgets::PrintSettingsDialog*>(QApplication::activeModalWidget());
        if (!settings) return;
        photograph(settings, dir, QStringLiteral("print-settings"));
        settingsShot = true;
        settings->cmd取消->click();
    });
    // Anything else that comes up modally (a question, a message) is closed and fails the test.
    QTimer watchdog;
    QString unexpected;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || dynamic_cast<widgets::PrintSettingsDialog*>(modal)) return;
        unexpected = modal->windowTitle() + QLatin1Char(' ') + modal->objectName();
        modal->close();
    });
    watchdog.start(2000);
    part<QPushButton>(window, "cmd打印")->click();
    watchdog.stop();
    EXPECT_TRUE(settingsShot) << "打 印 opened no 打印设置";
    EXPECT_TRUE(unexpected.isEmpty()) << unexpected.toStdString();

    // 字体 is not modal: the preview hides while it is open and comes back when it closes.
    part<QPushButton>(window, "cmd字体")->click();
    QTest::qWait(200);
    widgets::FontSettingsDialog* fonts = shownTopLevel<widgets::FontSettingsDialog>();
    ASSERT_NE(fonts, nullptr) << "字 体 opened no font dialog";
    photograph(fonts, dir, QStringLiteral("fonts"), fonts->Picture1);
    fonts->Command2->click();
    QTest::qWait(200);
    delete window;
    session::setUi(std::move(desktop));
}

}  // namespace
}  // namespace velmora::testing
