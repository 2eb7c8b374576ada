#pragma once
// 打印: the preview window. It shows one session (session::TableDocument: the table text from
// the result set in the print state, its layout in pages, title, margin, sequence numbers, totals
// and printing) one page at a time, and offers style, fonts and paper.
//
// The controls are public members under their own names so that the dialogs and the tests can
// drive them exactly as a user would. Handlers keep their event names. The window owns the
// dialogs it opens: the font dialog, the print settings dialog (a child while it is shown) and the
// About box shown when it closes.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/core/table_text.h>
#include <Velmora/core/page_layout.h>
#include <Velmora/session/print_job.h>
#include <Velmora/session/table_document.h>

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>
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
}  // namespace velmora::widgets

namespace velmora::widgets {


class AboutBox;
class FontSettingsDialog;
class PrintSettingsDialog;

class VELMORA_WIDGETS_EXPORT PreviewWindow : public QWidget {
public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    // A window showing a copy of a session loaded elsewhere: its controls take the session's title,
    // margin, page, style and boxes, and it lays the table out at once (no Form_Load).
    explicit PreviewWindow(const session::TableDocument& shown, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Creates the window into `owned` when it holds none and loads it (Form_Load); afterwards
    // shows it and brings it forward. Returns the window.
    static PreviewWindow* open(QPointer<PreviewWindow>& owned);

    // The session the window shows.
    session::TableDocument& document() { return doc_; }
    const session::TableDocument& document() const { return doc_; }
    // The dialogs the window opened and are still open (null otherwise).
    FontSettingsDialog* fontDialog() const;
    PrintSettingsDialog* printSettingsDialog() const;
    AboutBox* aboutBox() const;

    // Controls (twips positions from the design, converted by the screen's logical DPI).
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

private:
    session::TableDocument doc_;

public:
    // The session's fields under the names the window's routines use (they live in the document).
    core::TableText& table = doc_.table;
    bool& bolReady = doc_.bolReady;
    bool& bolLoaded = doc_.bolLoaded;
    bool& bolSumShown = doc_.bolSumShown;
    // Why the last load failed ("打印内容错误，请检查！" says only that it did), for hosts and logs.
    QString& loadFailure = doc_.loadFailure;
    // The latest layout (heights, rows per page, caption) and its figures.
    const core::PageLayout& lastLayout = doc_.layout;
    std::int32_t lonUsableH() const { return doc_.layout.lonUsableH; }
    std::int32_t lonRows1() const { return doc_.layout.lonRows1; }
    std::int32_t lonRowsN() const { return doc_.layout.lonRowsN; }
    const QString& strIndent() const { return doc_.layout.strIndent; }
    // How the latest print command ended.
    session::PrintResult& lastPrint = doc_.lastPrint;
    // The rows the preview shows and the table's width, as the latest drawing left them.
    std::int32_t lonTopLine = 0;
    std::int32_t lonEndLine = 0;
    std::int32_t lonTableW = 0;

    // The selected table style: the index of the checked Option1 button.
    int selectedStyle() const;

    // Handlers and routines under their event names.
    void Form_Load();
    void Form_Resize();
    void cmd预览_Click();  // page layout
    void drawPreview();
    void rdoDy();
    void daoDy();
    void cmd打印_Click();
    void cmd设置_Click();
    void cmd字体_Click();
    void cmd纸张_Click();
    void cmd返回_Click();
    void Check1_Click();
    void Check2_Click();
    void cmd确认_Click();
    void Option1_Click(int index);
    void UpDown1_Change();
    void UpDown2_Change();
    void Text1_KeyPress(std::int16_t& keyAscii);
    void Text2_KeyPress(std::int16_t& keyAscii);
    void Text3_KeyPress(std::int16_t& keyAscii);
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text3_LostFocus();
    // Keys the window sees before its controls: `key` a virtual key code (set to 0 to swallow),
    // `shift` 1 Shift, 2 Ctrl, 4 Alt.
    void Form_KeyDown(std::int16_t& key, std::int16_t shift);
    void VScroll1_Change();
    void VScroll1_Scroll();
    void VScroll1_KeyDown(std::int16_t& key);
    void HScroll1_Change();
    void HScroll1_Scroll();
    void HScroll1_KeyUp(std::int16_t& key);
    // Closing: abandon the print job, hide, the About box unless bolAbout; then release.
    void Form_QueryUnload();
    void Form_Unload();

    // The canvas's place in twips, as Form_Resize, Ctrl+arrows and HScroll1 set it.
    std::int32_t canvasLeft() const;
    std::int32_t canvasWidth() const;
    std::int32_t canvasHeight() const;
    // The window's outer width and height in twips (W and H of the geometry).
    std::int32_t outerWidthTwips() const;
    std::int32_t outerHeightTwips() const;
    // Twips to pixels by the screen's logical DPI.
    int px(double twips) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showDocument();
    void connectHandlers();
    void setUpTotalsPanel();
    void disableControls();
    void applyMode(bool simple);
    void loadTable();
    // The controls' inputs into the document: title, style, preview page.
    void syncInputs();
    void placeCanvas(std::int32_t left, std::int32_t width);
    void setHScrollPosition(double wanted);
    // Runs a handler raised by the user; a failure shows the window's error message.
    template <typename F>
    void guarded(F&& handler);

    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::widgets
