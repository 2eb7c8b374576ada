#pragma once
// The desktop implementation of the UI seam: QMessageBox, QApplication::beep, the override
// cursor, the focus chain, the system clock, the printer's own setup dialog and QFontDialog.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/session/ui.h>

class QMessageBox;

namespace velmora::widgets {

class VELMORA_WIDGETS_EXPORT QtUi : public session::Ui {
public:
    QtUi() = default;
    ~QtUi() override;
    QtUi(const QtUi&) = delete;
    QtUi& operator=(const QtUi&) = delete;

    int msgBox(const QString& text, int buttonsAndIcon, const QString& title = {}) override;
    void beep() override;
    // Balanced: repeated calls with the same value change nothing, so one "off" always restores
    // the cursor the wait cursor replaced.
    void setWaitCursor(bool wait) override;
    void sendTab(QWidget* from) override;
    QDate today() override;
    void showPrinterSetup(output::DeviceSlot& devices, QWidget* parent) override;
    session::FontChoice chooseFont(const session::FontChoice& preset, int flags, QWidget* parent) override;
    // Qt's save dialog in Chinese, for PDF files; a name without the suffix gets ".pdf".
    QString choosePdfFile(const QString& suggested, QWidget* parent) override;

    // Builds the message box msgBox() shows (icon, buttons, escape button, title), unshown.
    static QMessageBox* buildMessageBox(const QString& text, int buttonsAndIcon, const QString& title,
                                        QWidget* parent);
    // The answer code for the button the user pressed in a box built by buildMessageBox().
    static int answerOf(const QMessageBox& box);

private:
    bool waiting_ = false;
};

}  // namespace velmora::widgets
