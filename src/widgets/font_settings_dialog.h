#pragma once
// 字体设置: the font settings dialog. It shows the title, date-line and table fonts of the print
// state, changes each through the font chooser ("改 变"), brings back the fonts the preview window
// was opened with ("缺 省 值") and draws a sample table in the current fonts. Every change goes
// straight into the print state; closing the dialog, by "确   定" or the close box, runs
// whenClosed (the preview window that opened it lays itself out again and shows itself).
//
// Not modal: the preview window stays hidden while the dialog is open. The controls are public
// members under their own names so that tests drive the dialog as a user would.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/core/print_state.h>
#include <Velmora/session/ui.h>

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace velmora::widgets {

class Canvas;

class VELMORA_WIDGETS_EXPORT FontSettingsDialog : public QWidget {
public:
    // The dialog on the fonts of the print state, choosing through the font chooser of `ui`.
    FontSettingsDialog(core::打印专用& state, session::Ui& ui, QWidget* owner = nullptr);
    ~FontSettingsDialog() override;

    // Creates the dialog into `owned` when it holds none and loads it (Form_Load), centred on
    // `owner`; an open dialog is brought forward. Returns the dialog.
    static FontSettingsDialog* open(QPointer<FontSettingsDialog>& owned, core::打印专用& state, session::Ui& ui,
                                    QWidget* owner = nullptr);

    // Run once when the dialog unloads.
    std::function<void()> whenClosed;

    void Form_Load();
    void Command3_Click(int index);  // 改 变: 0 title, 1 date line, 2 table
    void Command1_Click();           // 缺 省 值
    void Command2_Click();           // 确   定
    void Form_Unload();

    QGroupBox* Frame1 = nullptr;  // 标题
    QGroupBox* Frame2 = nullptr;  // 日期
    QGroupBox* Frame3 = nullptr;  // 表格
    QGroupBox* Frame4 = nullptr;  // 字体例示表样
    Canvas* Picture1 = nullptr;
    // Captions and value labels of the three font frames; the value labels are title 1, 3, 5,
    // date line 10, 8, 6 and table 16, 14, 12 (name, size, style).
    std::array<QLabel*, 18> Label3{};
    std::array<QPushButton*, 3> Command3{};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    // Label3 indices of one font's value labels.
    struct ValueLabels {
        int name, size, style;
    };
    static constexpr std::array<ValueLabels, 3> kValueLabels{{{1, 3, 5}, {10, 8, 6}, {16, 14, 12}}};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillLabels(int font);
    void fillAllLabels();
    void drawFontSample();
    void centreOnOwner();

    core::打印专用& state_;
    session::Ui& ui_;
    QWidget* owner_ = nullptr;
    bool unloaded_ = false;
};

}  // namespace velmora::widgets
