#pragma once
// One preview session without a window: the print state record it works on, the table text built
// from the state's result set, the page layout, the title, margin, preview page, sequence-number
// column and totals, and the print. The preview window owns one and shows it; velmora-print and
// the benchmarks drive one directly.
//
// Steps that end in a new layout or a new drawing call the hooks `relayout` and `redraw`: the
// window points them at its own handlers, which lay out and draw on its controls. Left empty,
// `relayout` lays out for a window of kDefaultWindowWidth and, when that fits, redraws; `redraw`
// writes line 0 from the title as a drawing of the first page does.
//
// The document works on the print state record, the printer and the UI seam of its Context:
// messages, questions and paper pauses go through the context's UI; layout and print use its
// printer.
#include <Velmora/velmora_session_export.h>

#include <Velmora/core/page_layout.h>
#include <Velmora/core/print_state.h>
#include <Velmora/core/table_text.h>
#include <Velmora/core/totals.h>
#include <Velmora/session/context.h>
#include <Velmora/session/print_job.h>
#include <Velmora/session/print_request.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QDate;
class QWidget;

namespace velmora::session {

class VELMORA_SESSION_EXPORT TableDocument {
public:
    // The width of the window the layout figures assume when no window gives one, twips (the
    // preview window's design width); it only decides the horizontal scroll bar.
    static constexpr std::int32_t kDefaultWindowWidth = 8880;

    // The record of the context is the control's (or the run's) and keeps its values between
    // sessions.
    explicit TableDocument(const Context& context);

    core::打印专用& state() const { return context_.state; }
    output::Printer& printer() const { return context_.printer(); }
    Ui& ui() const { return context_.ui; }
    const Context& context() const { return context_; }

    TableDocument(const TableDocument&) = delete;
    TableDocument& operator=(const TableDocument&) = delete;
    ~TableDocument();

    // ---- What the session holds.
    core::TableText& table();
    const core::TableText& table() const;
    // Loaded and ready: false after a failed load (a window that is going away clears it too).
    bool bolReady() const;
    void setBolReady(bool ready);
    bool bolLoaded() const;    // the switches were taken from the state
    bool bolSumShown() const;  // the table holds a totals line
    // Why the last load failed ("打印内容错误，请检查！" says only that it did), in English, and in
    // both languages as the values of a code (platform::withReason); empty after a load that did not fail.
    const QString& loadFailure() const;
    const QStringList& loadFailureReason() const;
    // The latest layout; strIndent is that of the latest layout that fitted.
    const core::PageLayout& layout() const;
    // How the latest print ended.
    const PrintResult& lastPrint() const;

    // The inputs a window takes from its controls, as typed: the title box, the table style, the
    // 顺序号 box and the preview page box; and the margin box as setMargin last took it. The
    // setters only store (setTitle, setSeqNo and setMargin below also act on the table).
    const QString& title() const;
    void setTitleBox(const QString& text);
    int style() const;
    void setStyle(int style);
    bool seqNo() const;
    void setSeqNoBox(bool on);
    const QString& pageBox() const;
    void setPageBox(const QString& text);
    const QString& marginBox() const;  // millimetres as last typed

    // The hooks (see the top of this file).
    void setRelayout(std::function<void()> hook);
    void setRedraw(std::function<void()> hook);

    // ---- Loading (Form_Load without its controls).
    // What a window does between the steps of the load: show the title and page boxes once the
    // session has begun; set its 顺序号 box and style buttons as the switches are taken (the
    // session is not loaded meanwhile, so their handlers do nothing); set its colours and mode
    // before the table is read; disable its controls when the load fails.
    struct LoadSteps {
        std::function<void()> begun;
        std::function<void(bool seqNo)> seqNoTaken;
        std::function<void(int style)> styleTaken;
        std::function<void()> beforeTable;
        std::function<void()> failed;
    };
    // Everything at once, failures included (their message shown), calling `steps` between the
    // load's own steps; returns bolReady.
    bool open(const LoadSteps& steps = {});

    // ---- Layout (cmd预览_Click's arithmetic on the context's printer). A paper that holds no
    // row shows "纸张设置太小，无法打印，请重设！"; a layout that fits resets the print range.
    // Does nothing unless ready with a built table; returns the layout.
    const core::PageLayout& layOut(std::int32_t windowWidthTwips = kDefaultWindowWidth);

    // ---- Title, margin, sequence numbers, totals.
    // The title box's text; line 0 of a built table takes it at once, as a drawing would.
    void setTitle(const QString& text);
    // The margin box's text in millimetres: the left margin and the paper width grow by it, then a
    // new layout. Text without a number keeps the margin and returns false.
    bool setMargin(const QString& millimetres);
    // The 顺序号 box: the column is written or cleared (once loaded), then a new drawing.
    void setSeqNo(bool on);
    // The 汇总 box ticked: the columns offered for totals, every column's flag cleared. Throws
    // platform::Error when the host released the result set.
    std::vector<core::TotalsChoice> offerTotals();
    // Totals of the chosen columns (result-set positions): the totals line, then a new layout.
    // `shown`: the 汇总 box is still ticked. A failure leaves no totals line shown and is rethrown.
    void applyTotals(const std::vector<int>& columns, bool shown = true);
    // The 汇总 box unticked: the totals line goes, then a new layout.
    void removeTotals();
    // offerTotals and applyTotals by column names; nothing is applied and false is returned when
    // a name is not offered (`offered` then holds the names that are).
    bool chooseTotals(const QStringList& names, QStringList* offered = nullptr);

    // ---- Printing.
    PrintJobInput jobInput() const;
    // The print button with `settings` as its settings step (see session::runPrintRequest);
    // the result is also kept in lastPrint.
    const PrintResult& print(const SettingsStep& settings, QWidget* parent = nullptr);

    // Whether the state's kind is RDO (otherwise DAO).
    bool isRdo() const;
    // The result set of the state's kind; throws platform::Error when the host released it.
    platform::ResultSet& resultSet() const;

private:
    using TableBuilder = void (*)(core::TableText&, platform::ResultSet&, const QString&, bool, const QDate&);

    // The steps of open(), in order:
    // the print settings and the left margin of a new session, the printer on the state's paper,
    // ready, no totals, the title from the state;
    void beginLoad();
    // false (with its message shown and not ready) when the state names no kind of result set;
    bool checkKind();
    // the sequence-number switch and the style from the state (throws on a style not 0..2);
    bool takeSeqNo();
    int takeStyle();
    // the table text from the result set, then rdoDy or daoDy;
    void loadTable();
    // a step that threw: loaded, not ready, the reason kept and shown.
    void failLoad(const std::exception& e);
    // The table of the RDO result set or the DAO recordset, then a new layout.
    void rdoDy();
    void daoDy();
    void laidOut();
    void drawn();
    // The result set of the state's kind; null when the host released it.
    platform::ResultSet* currentSet() const;
    // rdoDy and daoDy: the table from `set` by `builder`, then a new layout.
    // `kind`: the kind and its noun, for the failure when the set is gone.
    void buildTable(platform::ResultSet* set, TableBuilder builder, const QStringList& kind);

    const Context context_;
    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::session
