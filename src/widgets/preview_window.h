#pragma once
// 打印: the preview window. It shows one session (session::TableDocument: the table text from
// the result set in the print state, its layout in pages, title, margin, sequence numbers, totals
// and printing) one page at a time, and offers style, fonts and paper.
//
// The controls are the window's own: each has its name as objectName, so that tests find and drive
// them exactly as a user would. Handlers keep their event names. The window prints through its
// document, as velmora-print does, and says how each print ended with the signal printed(). It
// owns the dialogs it opens: the font dialog, the print settings dialog (a child while it is
// shown) and the About box shown when it closes.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/core/table_text.h>
#include <Velmora/core/page_layout.h>
#include <Velmora/session/print_job.h>
#include <Velmora/session/table_document.h>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace velmora::widgets {

class AboutBox;
class FontSettingsDialog;
class PrintSettingsDialog;

class VELMORA_WIDGETS_EXPORT PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // A window on a new session in `context` (the control's own record and printer, and the UI
    // seam); open() loads it.
    explicit PreviewWindow(const session::Context& context, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Creates the window into `owned` when it holds none and loads it (Form_Load); afterwards
    // shows it and brings it forward. Returns the window. `owner` holds what the context's record
    // and printer live in: the window keeps it while it exists, so that it outlives its control.
    static PreviewWindow* open(QPointer<PreviewWindow>& owned, const session::Context& context,
                               std::shared_ptr<const void> owner = {});

    // The session the window shows: its table, layout, load failure and latest print.
    session::TableDocument& document() { return doc_; }
    const session::TableDocument& document() const { return doc_; }
    // The dialogs the window opened and are still open (null otherwise).
    FontSettingsDialog* fontDialog() const;
    PrintSettingsDialog* printSettingsDialog() const;
    AboutBox* aboutBox() const;

    // The settings step of "打 印" and of "打印设置": by default 打印设置 shown modally over the
    // window; a caller without a desktop (a test) answers it instead.
    using SettingsDialog = std::function<void(QWidget* parent)>;
    void setSettingsDialog(SettingsDialog dialog);

    // The rows the preview shows and the table's width, as the latest drawing left them.
    std::int32_t lonTopLine() const;
    std::int32_t lonEndLine() const;
    std::int32_t lonTableW() const;
    // The selected table style: the index of the checked Option1 button.
    int selectedStyle() const;
    // The canvas's place in twips, as Form_Resize, Ctrl+arrows and HScroll1 set it.
    std::int32_t canvasLeft() const;
    std::int32_t canvasWidth() const;
    std::int32_t canvasHeight() const;
    // The window's outer width and height in twips (W and H of the geometry).
    std::int32_t outerWidthTwips() const;
    std::int32_t outerHeightTwips() const;
    // Twips to pixels by the screen's logical DPI.
    int px(double twips) const;

    // Loading: the session's load with the window's controls set between its steps.
    void Form_Load();

Q_SIGNALS:
    // A print from the window ended (whatever its outcome); `result` says how, and which pages
    // reached the printer.
    void printed(const velmora::session::PrintResult& result);
    // The window has closed (hidden, its About box done) and is about to go.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Handlers and routines under their event names; the controls they work on are in Private,
    // under their own names, and have those names as objectName.
    void Form_Resize();
    void cmd预览_Click();  // page layout
    void drawPreview();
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

    void build();
    void connectHandlers();
    void runSettingsDialog();
    void setUpTotalsPanel();
    void disableControls();
    void applyMode(bool simple);
    // The controls' inputs into the document: title, style, preview page.
    void syncInputs();
    void placeCanvas(std::int32_t left, std::int32_t width);
    void setHScrollPosition(double wanted);
    // Runs a handler raised by the user; a failure shows the window's error message.
    template <typename F>
    void guarded(F&& handler);

    session::TableDocument doc_;
    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::widgets
