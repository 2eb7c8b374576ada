#pragma once
// Private state of the preview window shared by its source files: its controls under their own
// names, the canvas's place, and the dialogs it owns.
#include <Velmora/widgets/preview_window.h>
#include <Velmora/core/window_geometry.h>
#include <Velmora/widgets/about_box.h>
#include <Velmora/widgets/font_settings_dialog.h>

#include <QPointer>

#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace velmora::widgets {

class Canvas;
class UpDown;

struct PreviewWindow::Private {
    core::TwipsRect canvas;  // Picture1's place, twips: the form's until the keys and scroll bars move it
    bool closing = false;
    QPointer<FontSettingsDialog> fontDialog;
    QPointer<AboutBox> aboutBox;
    std::shared_ptr<const void> owner;  // what the context's record and printer live in
    SettingsDialog settingsDialog;  // empty: the real 打印设置

    // The rows the preview shows and the table's width, as the latest drawing left them.
    std::int32_t lonTopLine = 0;
    std::int32_t lonEndLine = 0;
    std::int32_t lonTableW = 0;

    // Controls, built from the window's form (preview_window_form.cpp).
    Canvas* Picture1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QGroupBox* Frame1 = nullptr;  // 表格样式
    std::array<QRadioButton*, 3> Option1{};
    QGroupBox* Frame3 = nullptr;  // 表格标题
    QLineEdit* Text2 = nullptr;   // title
    QGroupBox* Frame6 = nullptr;  // 左边距
    QLineEdit* Text1 = nullptr;   // left margin, millimetres
    UpDown* UpDown1 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame7 = nullptr;  // 预览页号
    std::array<QLabel*, 2> Label4{};
    QLineEdit* Text3 = nullptr;  // preview page
    UpDown* UpDown2 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QCheckBox* Check2 = nullptr;  // 汇总
    QCheckBox* Check1 = nullptr;  // 顺序号
    QFrame* Frame2 = nullptr;     // button bar
    QPushButton* cmd打印 = nullptr;
    QPushButton* cmd字体 = nullptr;
    QPushButton* cmd纸张 = nullptr;
    QPushButton* cmd返回 = nullptr;
    QPushButton* cmd设置 = nullptr;
    QPushButton* cmd预览 = nullptr;
    QGroupBox* Frame8 = nullptr;
    QLabel* Label5 = nullptr;
    // Totals panel.
    QGroupBox* Frame5 = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* List1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmd确认 = nullptr;
    QPushButton* Command2 = nullptr;
    // Frame lines around the scroll bars.
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line3 = nullptr;
    QFrame* Line5 = nullptr;
    std::array<QFrame*, 4> Line4{};
};

}  // namespace velmora::widgets
