// The host keeps its language: creating a control, opening and closing its preview leave the
// host's Qt texts (a QMessageBox's "Cancel") in the host's English, while the Qt dialogs the
// control opens (the PDF file chooser here) read Chinese for as long as they are shown.
#include <Velmora/widgets/velmora.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/translations.h>
#include <Velmora/widgets/preview_window.h>
#include <Velmora/widgets/qt_ui.h>
#include "support/modal_driver.h"
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTranslator>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Whatever an earlier test installed for the whole application is removed: the test starts as a
// host that never asked for Qt's Chinese.
void removeApplicationWideChinese() {
    for (QTranslator* t : qApp->findChildren<QTranslator*>(QStringLiteral("velmoraQtChineseTranslator"))) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

QString cancelText() {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
}

TEST(HostLanguage, AControlAndItsPreviewLeaveTheHostsCancelInEnglish) {
    removeApplicationWideChinese();
    ASSERT_EQ(cancelText(), QStringLiteral("Cancel"));
    testing::ScopedScriptedUi ui;
    ui->setLenient(true);
    testing::SqliteFixture db("CREATE TABLE t(名称 VARCHAR(4)); INSERT INTO t VALUES('v1');");
    QWidget host;
    auto* control = new widgets::Velmora(&host);
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel")) << "after the control was created";
    control->setAboutEnable(true);
    ASSERT_TRUE(control->openSqlite(db.path(), QStringLiteral("SELECT * FROM t")));
    control->FormShow();
    ASSERT_NE(control->previewWindow(), nullptr);
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel")) << "while the preview is open";
    control->previewWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel")) << "after the preview closed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// The control's own Qt dialog: Chinese while it runs, and the host's English right after.
TEST(HostLanguage, TheControlsQtDialogReadsChineseOnlyWhileShown) {
    removeApplicationWideChinese();
    QString lookIn, cancelWhileShown;
    testing::whenModal([&](QWidget* modal) {
        if (auto* l = modal->findChild<QLabel*>(QStringLiteral("lookInLabel"))) lookIn = l->text();
        cancelWhileShown = QCoreApplication::translate("QPlatformTheme", "Cancel");
        modal->close();
    });
    widgets::QtUi ui;
    EXPECT_THROW(ui.choosePdfFile(QStringLiteral("/tmp/表.pdf"), nullptr), platform::Cancelled);
    EXPECT_EQ(cancelWhileShown, QStringLiteral("取消"))
        << "Qt's texts are Chinese while the control's dialog is shown (is qt6-translations-l10n installed?)";
    EXPECT_FALSE(lookIn.isEmpty());
    EXPECT_FALSE(lookIn.contains(QStringLiteral("Look in"))) << lookIn.toStdString();
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel")) << "the translator is gone with the dialog";
}

// A host that wants Qt's Chinese for itself: one line, and it stays after the control's dialogs.
TEST(HostLanguage, AHostThatAsksForQtsChineseKeepsIt) {
    removeApplicationWideChinese();
    ASSERT_TRUE(platform::installQtChineseTranslator());
    { const platform::ScopedQtChinese scope; }
    EXPECT_EQ(cancelText(), QStringLiteral("取消"));
    removeApplicationWideChinese();
    EXPECT_EQ(cancelText(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace velmora
