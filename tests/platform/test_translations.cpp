// Qt's own texts in Chinese: the qtbase_zh_CN translator from Qt's translations folder, loaded
// once, and left out when the host already translates Qt.
#include <Velmora/platform/translations.h>

#include <Velmora/platform/error.h>
#include <Velmora/widgets/qt_ui.h>
#include "support/modal_driver.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// Has to equal the object name that the installer gives its translator. With a different name
// ours() finds nothing and removeOurs() quietly does nothing.
constexpr const char* kOurs = "velmoraQtChineseTranslator";

// Gives null when the translator is not installed. Only direct children of the application are
// searched.
QTranslator* ours() {
    return qApp->findChild<QTranslator*>(QLatin1String(kOurs), Qt::FindDirectChildrenOnly);
}

// Puts the application back to the state before any install, so that each test sees a first call
// whatever ran before it. Deleting the translator also takes it off the application's list of
// children, so ours() returns null afterwards.
void removeOurs() {
    if (QTranslator* t = ours()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The text of a standard button without its mnemonic, as a user reads it.
QString shownText(QMessageBox& box, QMessageBox::StandardButton which) {
    QAbstractButton* b = box.button(which);
    // A missing button then shows up as a failed comparison with a readable text, not as a crash.
    if (!b) return QStringLiteral("(no button)");
    QString text = b->text();
    // Chinese texts carry the mnemonic as a suffix and others inside the word, so both forms go:
    // "确定(&O)" becomes "确定" and "&OK" becomes "OK".
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    return text;
}

// A host's own translator of Qt's texts, in some other language.
class HostTranslator : public QTranslator {
public:
    // A QTranslator with no file loaded calls itself empty, and installTranslator returns false
    // for an empty one. This override lets the test install it.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        // Only the context of the standard button texts is answered. The null string returned for
        // the others means "no translation", and Qt goes on to the next translator.
        if (QLatin1String(context) == QLatin1String("QPlatformTheme")) return QStringLiteral("host:") + QLatin1String(source);
        return {};
    }
};

TEST(QtChineseTranslator, MessageBoxStandardButtonsReadChinese) {
    removeOurs();
    ASSERT_TRUE(platform::installQtChineseTranslator())
        << "qtbase_zh_CN.qm was not loaded; is qt6-translations-l10n installed?";
    // Built after the install, because the buttons get their texts when they are created. The box
    // need not be shown for that.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shownText(box, QMessageBox::Ok), QStringLiteral("确定"));
    EXPECT_EQ(shownText(box, QMessageBox::Cancel), QStringLiteral("取消"));
    EXPECT_EQ(shownText(box, QMessageBox::Yes), QStringLiteral("是"));
    EXPECT_EQ(shownText(box, QMessageBox::No), QStringLiteral("否"));
}

TEST(QtChineseTranslator, InstalledOnceHoweverOftenAsked) {
    removeOurs();
    ASSERT_TRUE(platform::installQtChineseTranslator());
    QTranslator* first = ours();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(platform::installQtChineseTranslator());
    // The same pointer shows that the second call kept the first translator and did not replace
    // it; the count below shows that it added none beside it.
    EXPECT_EQ(ours(), first);
    EXPECT_EQ(qApp->findChildren<QTranslator*>(QLatin1String(kOurs)).size(), 1);
}

TEST(QtChineseTranslator, AHostTranslatorOfQtIsKept) {
    removeOurs();
    HostTranslator host;
    ASSERT_TRUE(QCoreApplication::installTranslator(&host));
    // True although nothing of ours gets installed: the result says that Qt's texts are
    // translated, not by whom.
    EXPECT_TRUE(platform::installQtChineseTranslator());
    EXPECT_EQ(ours(), nullptr) << "a second translator was put in front of the host's";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("host:OK"));
    QCoreApplication::removeTranslator(&host);
}

// The PDF file chooser that a print without a printer opens: Qt's own labels translated, the
// buttons and the filter ours.
TEST(QtChineseTranslator, ThePdfFileChooserReadsChinese) {
    removeOurs();
    ASSERT_TRUE(platform::installQtChineseTranslator());
    QString title, fileNameLabel, lookInLabel, filter;
    QStringList buttons;
    // Has to be set up before choosePdfFile, which does not return until the chooser is closed.
    // The lambda copies the texts out while the dialog still exists, and the checks run
    // afterwards.
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            // Some other modal window is closed as well, since the call below would otherwise wait
            // for it; the empty texts then fail the checks.
            modal->close();
            return;
        }
        title = dialog->windowTitle();
        if (auto* l = dialog->findChild<QLabel*>("fileNameLabel")) fileNameLabel = l->text();
        if (auto* l = dialog->findChild<QLabel*>("lookInLabel")) lookInLabel = l->text();
        filter = dialog->selectedNameFilter();
        if (auto* box = dialog->findChild<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
        // Rejecting the dialog is what makes choosePdfFile throw Cancelled.
        dialog->reject();
    });
    widgets::QtUi ui;
    EXPECT_THROW(ui.choosePdfFile(QStringLiteral("/tmp/表.pdf"), nullptr), platform::Cancelled);
    EXPECT_EQ(title, QStringLiteral("打印到PDF文件"));
    EXPECT_EQ(filter, QStringLiteral("PDF 文件 (*.pdf)"));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("保存"), QStringLiteral("取消")}));
    // Qt's own labels, from the translator; their mnemonics "(&N)" aside, no Latin letter is left.
    const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    // An untranslated label such as "File &name:" keeps its letters once the mnemonic is gone and
    // is caught here. The checks for emptiness are needed because a label that was not found would
    // pass this one.
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    EXPECT_FALSE(fileNameLabel.isEmpty());
    // Works on a copy, as remove() changes the string in place and the failure message should show
    // the label as it was.
    EXPECT_FALSE(QString(fileNameLabel).remove(mnemonic).contains(latin)) << fileNameLabel.toStdString();
    EXPECT_FALSE(lookInLabel.isEmpty());
    EXPECT_FALSE(QString(lookInLabel).remove(mnemonic).contains(latin)) << lookInLabel.toStdString();
}

}  // namespace
}  // namespace velmora::testing
