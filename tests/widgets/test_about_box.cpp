// The About box dlgAbout: layout, texts from the deployment settings, and unloading.
#include <Velmora/widgets/about_box.h>
#include <Velmora/core/print_state.h>
#include <Velmora/widgets/velmora.h>
#include "support/modal_driver.h"
#include <Velmora/widgets/screen_twips.h>
#include "support/scripted_ui.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Deployment settings of the About box in a private directory.
class AboutBoxTest : public ::testing::Test {
protected:
    // Redirects both scopes so the tests neither read nor change the settings of the account or
    // machine. setPath affects only QSettings objects created afterwards, so this has to run
    // before a box is made.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("user"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.filePath("system"));
    }
    // The local QSettings writes its changes out when destroyed on return. The tests call this
    // before constructing the box, so that its texts can come from these values.
    void setAbout(const QString& key, const QString& value) {
        QSettings settings(QStringLiteral("Velmora"));
        settings.setValue(QStringLiteral("about/") + key, value);
    }
    QTemporaryDir dir;
    testing::ScopedScriptedUi ui;
};

// Expected geometry goes through the same twips conversion as the box, so no pixel density is
// assumed. At 96 DPI a pixel is 15 twips, which makes 6195 by 1245 twips 413 by 83 pixels. The
// button ends at 5175 + 870 = 6045 twips, 150 short of the right edge.
TEST_F(AboutBoxTest, Layout) {
    widgets::AboutBox box;
    EXPECT_EQ(box.objectName(), QStringLiteral("dlgAbout"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Velmora控件"));
    EXPECT_EQ(box.size(), QSize(widgets::twipsToPxX(6195, &box), widgets::twipsToPxY(1245, &box)));
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "fixed border";
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(box.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(box.cmdOK->text(), QStringLiteral("确 定"));
    EXPECT_EQ(box.cmdOK->geometry(), QRect(widgets::twipsToPxX(5175, &box), widgets::twipsToPxY(240, &box),
                                           widgets::twipsToPxX(870, &box), widgets::twipsToPxY(360, &box)));
    // The text lines stand right of the icon's outline (which ends at 630 twips) and left of the button.
    for (QLabel* label : {box.Label1, box.Label2, box.Label3, box.Label4}) {
        EXPECT_GE(label->x(), widgets::twipsToPxX(630, &box));
        EXPECT_LE(label->geometry().right(), box.cmdOK->x());
    }
}

TEST_F(AboutBoxTest, MakerLinesAreHiddenByDefault) {
    widgets::AboutBox box;
    EXPECT_EQ(box.Label1->text(), widgets::aboutProductLine());
    // Anchored at both ends: the line must finish with a three-part number, so an ending such as
    // "1.2.3" matches and a bare "1.2" does not.
    EXPECT_TRUE(box.Label1->text().contains(QRegularExpression(QStringLiteral("^Velmora .* \\d+\\.\\d+\\.\\d+$"))))
        << box.Label1->text().toStdString();
    EXPECT_EQ(box.Label2->text(), QStringLiteral("制作单位："));
    EXPECT_EQ(box.Label3->text(), QStringLiteral("联系地址："));
    EXPECT_EQ(box.Label4->text(), QStringLiteral("联系电话："));
    // isVisible() is false for every child of an unshown window, so the hidden lines prove
    // something only after show().
    box.show();
    EXPECT_TRUE(box.Label1->isVisible());
    for (QLabel* label : {box.Label2, box.Label3, box.Label4}) EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
}

// Covers two ways of being unset: the address has no entry at all, and the phone holds only
// spaces.
TEST_F(AboutBoxTest, OnlyTheMakerLinesThatAreSetAreShown) {
    setAbout(QStringLiteral("maker"), QStringLiteral("信息中心"));
    setAbout(QStringLiteral("phone"), QStringLiteral("   "));
    widgets::AboutBox box;
    box.show();
    EXPECT_TRUE(box.Label2->isVisible());
    EXPECT_FALSE(box.Label3->isVisible());
    EXPECT_FALSE(box.Label4->isVisible()) << "blanks count as not set";
}

TEST_F(AboutBoxTest, MakerLinesFromTheDeploymentSettings) {
    setAbout(QStringLiteral("maker"), QStringLiteral("信息中心"));
    setAbout(QStringLiteral("address"), QStringLiteral("<b>一号楼</b>"));
    setAbout(QStringLiteral("phone"), QStringLiteral("0000-0000"));
    widgets::AboutBox box;
    EXPECT_EQ(box.Label2->text(), QStringLiteral("制作单位：信息中心"));
    EXPECT_EQ(box.Label3->text(), QStringLiteral("联系地址：<b>一号楼</b>"));
    // With automatic format detection a QLabel would render the tags as bold text instead of
    // showing them as written.
    EXPECT_EQ(box.Label3->textFormat(), Qt::PlainText) << "settings are not markup";
    EXPECT_EQ(box.Label4->text(), QStringLiteral("联系电话：0000-0000"));
    box.show();
    for (QLabel* label : {box.Label2, box.Label3, box.Label4}) EXPECT_TRUE(label->isVisible());
}

TEST_F(AboutBoxTest, ShowAboutIsModalAndEmptiesTheSlot) {
    // Switched on beforehand because the scripted cursor starts off; otherwise the last check
    // would pass without anything resetting it.
    ui->setWaitCursor(true);
    widgets::Velmora control;
    QString seenName;
    bool wasInSlot = false;
    // Registered before ShowAbout, which returns only once the box is closed; the click in here is
    // what ends it. What the callback sees goes into locals, because the box is gone when the
    // checks below run.
    testing::whenModal([&](QWidget* modal) {
        seenName = modal->objectName();
        wasInSlot = control.aboutBox() == modal;
        auto* box = qobject_cast<widgets::AboutBox*>(modal);
        ASSERT_NE(box, nullptr);
        box->cmdOK->click();
    });
    control.ShowAbout();
    EXPECT_EQ(seenName, QStringLiteral("dlgAbout"));
    EXPECT_TRUE(wasInSlot);
    EXPECT_EQ(control.aboutBox(), nullptr);
    EXPECT_FALSE(ui->waitCursor) << "unloading sets the normal cursor";
}

TEST_F(AboutBoxTest, ClosingByTheCloseBoxUnloadsToo) {
    testing::whenModal([](QWidget* modal) { modal->close(); });
    // A QPointer turns null when its object is destroyed, so a box merely hidden by the close
    // would still be seen here.
    QPointer<widgets::AboutBox> shown;
    widgets::showAboutBox(nullptr, &shown);
    EXPECT_EQ(shown.data(), nullptr);
}

TEST_F(AboutBoxTest, ANonModalBoxEmptiesItsSlotWhenClosed) {
    // Made with new because the box is expected to delete itself after closing.
    auto* box = new widgets::AboutBox;
    QPointer<widgets::AboutBox> alive = box;
    box->show();
    box->cmdOK->click();
    EXPECT_FALSE(box->isVisible());
    // Deferred deletions wait for an event loop, and none runs in this test, so they are delivered
    // by hand. Until then the box still exists, which is why isVisible() can be read above.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "unloaded, not just hidden";
}

TEST_F(AboutBoxTest, DrawsTheIconInItsOutline) {
    widgets::AboutBox box;
    const QImage image = box.grab().toImage();
    // Pixels per twip, taken from the grabbed image so that a scaled screen works too. At 413
    // pixels wide, k is 1/15, and twips 180 to 225 are about columns 12 to 15.
    const double k = image.width() / 6195.0;
    bool black = false;
    // One matching pixel in the span is enough, so rounding may move the line by a column.
    for (int x = int(180 * k); x <= int(225 * k); ++x) black |= image.pixelColor(x, int(400 * k)) == QColor(Qt::black);
    EXPECT_TRUE(black) << "outline's left edge";
    bool light = false;
    for (int x = int(150 * k); x <= int(200 * k); ++x) light |= image.pixelColor(x, int(400 * k)) == QColor(0xE0, 0xE0, 0xE0);
    EXPECT_TRUE(light) << "a light line framing the outline";
    bool white = false;
    // Steps of 10 twips are under a pixel at 96 DPI, so no column between the outline's sides is
    // skipped there.
    for (double x = 225; x < 585; x += 10) white |= image.pixelColor(int(x * k), int(450 * k)) == QColor(Qt::white);
    EXPECT_TRUE(white) << "the icon's sheet";
}

}  // namespace
}  // namespace velmora
