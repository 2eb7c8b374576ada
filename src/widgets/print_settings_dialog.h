#pragma once
// 打印设置: the modal dialog that asks for the copies, the page range and the print mode before a
// print job. Created fresh for each showing and deleted when it closes; its decisions are the
// rules of print_settings_rules.h, the dialog only collects the input and shows the result.
//
// The controls are public members under their own names so that the tests can drive them as a
// user would. Handlers keep their event names.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/core/print_settings_rules.h>
#include <Velmora/session/ui.h>

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora::widgets {

class VELMORA_WIDGETS_EXPORT PrintSettingsDialog : public QDialog {
public:
    // The dialog on the print state it reads and sets, asking and beeping through `ui`.
    PrintSettingsDialog(core::打印专用& state, session::Ui& ui, QWidget* parent = nullptr);
    ~PrintSettingsDialog() override;

    // Client area and design place, twips.
    static constexpr int kWidthTwips = 4770;
    static constexpr int kHeightTwips = 2070;

    QGroupBox* Frame1 = nullptr;  // 打印范围
    std::array<QRadioButton*, 2> Option1{};  // 全部N页, 页数
    std::array<QLabel*, 2> Label2{};         // 从:第, 到:第
    std::array<QLineEdit*, 2> Text2{};       // from page, to page
    std::array<QLabel*, 2> Label3{};         // 页
    QGroupBox* Frame2 = nullptr;             // 打印方式
    std::array<QRadioButton*, 2> Option2{};  // 连续打印, 页间暂停
    QGroupBox* Frame3 = nullptr;
    QLabel* Label1 = nullptr;  // 打 印 份 数：
    QLineEdit* Text1 = nullptr;  // copies
    QLabel* Label4 = nullptr;  // 份
    QPushButton* cmd取消 = nullptr;
    QPushButton* cmd确定 = nullptr;

    int intRangeMode = 0;  // 0 全部, 1 页数
    int intPauseMode = 0;  // 0 连续打印, 1 页间暂停

    void Form_Load();
    void cmd确定_Click();
    void cmd取消_Click();
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Text1_GotFocus();
    void Text2_GotFocus(int index);
    // Returns false when the key is swallowed.
    bool Text1_KeyPress(int keyAscii);
    bool Text2_KeyPress(int index, int keyAscii);
    void Text2_LostFocus(int index);

    // Unloading, however the dialog closes (Form_Unload): the normal cursor, intSetupOK 0 unless
    // 确 定 accepted the input, and the instance slot emptied.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int px(double twips) const;
    int py(double twips) const;
    bool keyPress(QLineEdit* field, int keyAscii);
    void focusField(core::SettingsField field);
    core::打印专用& state_;
    session::Ui& ui_;
    bool confirmed_ = false;
};

// Shows 打印设置 modally over `parent` (centred on it) in its instance slot and returns when it
// has closed; intSetupOK tells whether it was confirmed.
VELMORA_WIDGETS_EXPORT void showPrintSettingsDialog(core::打印专用& state, session::Ui& ui, QWidget* parent = nullptr);

}  // namespace velmora::widgets
