/*
 * Runs one print session over the shared state record: open() loads the table text from the
 * state's result set, and later edits change the text or the state and end in a new layout or
 * drawing. laidOut() and drawn() are the funnels for this; each calls the window's hook when set
 * and otherwise does the windowless equivalent. bolReady gates the layout, bolLoaded gates
 * rewriting the sequence column, and bolSumShown tells whether a totals line is present.
 * offerTotals() comes before applyTotals(), as it clears the column flags that applyTotals() sets.
 */
#include <Velmora/session/table_document.h>

#include <Velmora/core/load_failure.h>
#include <Velmora/core/numbers.h>
#include <Velmora/core/seq_column.h>
#include <Velmora/core/dialect.h>
#include <Velmora/core/table_builder.h>
#include <Velmora/output/page_painter.h>
#include <Velmora/output/printer.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/resultset.h>
#include <Velmora/session/paper_selection.h>
#include <Velmora/session/ui.h>
#include <Velmora/platform/units.h>

#include <algorithm>

namespace velmora::session {

namespace {
const QString kNoKind = QStringLiteral("没有指定打印的结果集类型！程序不能正确运行，请修正。");
}

TableDocument::TableDocument(const Context& context)
    : context_(context) {}

// Case is ignored, so "rdo" counts as RDO; every other kind is taken as DAO.
bool TableDocument::isRdo() const { return context_.state.strSetKind.toUpper() == QStringLiteral("RDO"); }

platform::ResultSet* TableDocument::currentSet() const {
    return isRdo() ? context_.state.objRdoSet.data() : context_.state.objDaoSet.data();
}

platform::ResultSet& TableDocument::resultSet() const {
    platform::ResultSet* set = currentSet();
    if (!set) throw platform::Error(platform::ErrorCode::ResultSetGone, {});
    return *set;
}

void TableDocument::laidOut() {
    if (relayout) {
        relayout();
    } else if (layOut().fits) {
        drawn();
    }
}

void TableDocument::drawn() {
    if (redraw) {
        redraw();
    } else if (bolReady && table.built()) {
        table.strLines[0] = output::titleLine(title).toStdString();
    }
}

// ---- Loading

bool TableDocument::open(const LoadSteps& steps) {
    Ui& ui = context_.ui;
    const auto step = [](const auto& hook, auto... args) {
        if (hook) hook(args...);
    };
    try {
        ui.setWaitCursor(true);
        beginLoad();
        step(steps.begun);
        // checkKind has shown its own message, so this exit bypasses failLoad and loadFailure
        // stays empty.
        if (!checkKind()) {
            step(steps.failed);
            ui.setWaitCursor(false);
            return false;
        }
        // The two hooks below may set window controls whose handlers call setSeqNo; while this is
        // false, setSeqNo returns before it touches a table that is not read yet.
        bolLoaded = false;
        // The argument is evaluated even when the hook is empty, so a session without a window
        // takes the switch and the style too.
        step(steps.seqNoTaken, takeSeqNo());
        step(steps.styleTaken, takeStyle());
        bolLoaded = true;
        step(steps.beforeTable);
        loadTable();
        ui.setWaitCursor(false);
    } catch (const std::exception& e) {
        failLoad(e);
        step(steps.failed);
        ui.setWaitCursor(false);
    }
    // A paper too small for a row does not clear bolReady: layOut shows its message, leaves
    // layout.fits false, and the load still succeeds.
    return bolReady;
}

void TableDocument::beginLoad() {
    auto& s = context_.state;
    s.intCopies = 1;
    s.intFromPage = 1;
    s.intToPage = 1;
    s.intPrnMode = 0;
    s.lonLeft = 0;

    output::Printer& prn = context_.printer;
    prn.setPageWidth(s.lonPaperW);
    prn.setPageHeight(s.lonPaperH);
    // Judged on the size the printer reports after the two calls above, not on the state's own
    // figures.
    s.bolFanfold = core::toFlag(session::holdsContinuousPaper(prn.pageWidth(), prn.pageHeight()));

    bolReady = true;
    bolSumShown = false;
    loadFailure.clear();
    s.intSetupOK = core::kFalse;
    title = s.strTitle;
    pageBox = QStringLiteral("1");
}

bool TableDocument::checkKind() {
    if (!context_.state.strSetKind.isEmpty()) return true;
    context_.ui.msgBox(kNoKind, mb::OkOnly + mb::Information);
    bolReady = false;
    return false;
}

bool TableDocument::takeSeqNo() {
    seqNo = core::isTrue(context_.state.bolSeqNo);
    return seqNo;
}

int TableDocument::takeStyle() {
    if (context_.state.intStyle < 0 || context_.state.intStyle > 2)
        throw platform::Error(platform::ErrorCode::StyleOutOfRange, {QString::number(context_.state.intStyle)});
    style = context_.state.intStyle;
    return style;
}

void TableDocument::loadTable() {
    platform::ResultSet* set = currentSet();
    if (!set) throw platform::Error(platform::ErrorCode::ResultSetKindGone, {context_.state.strSetKind});
    core::loadTableText(table, *set);
    if (isRdo())
        rdoDy();
    else
        daoDy();
    context_.ui.setWaitCursor(false);
}

void TableDocument::failLoad(const std::exception& e) {
    // The throw may have come while this was false, for example on style 3; left so, setSeqNo
    // would go on ignoring the box.
    bolLoaded = true;
    loadFailure = QString::fromUtf8(e.what());
    context_.ui.msgBox(core::loadFailedMessage(e), mb::OkOnly + mb::Exclamation);
    bolReady = false;
}

void TableDocument::rdoDy() {
    buildTable(context_.state.objRdoSet.data(), core::rdoDy, {QStringLiteral("RDO"), QStringLiteral("result set")});
}

void TableDocument::daoDy() {
    buildTable(context_.state.objDaoSet.data(), core::daoDy, {QStringLiteral("DAO"), QStringLiteral("recordset")});
}

void TableDocument::buildTable(platform::ResultSet* set, TableBuilder builder, const QStringList& kind) {
    if (!set) throw platform::Error(platform::ErrorCode::NoResultSetToBuild, kind);
    builder(table, *set, title, seqNo, context_.ui.today());
    // Has to follow the builder, because layOut does nothing for a table that is not built.
    laidOut();
}

// ---- Layout

const core::PageLayout& TableDocument::layOut(std::int32_t windowWidthTwips) {
    if (!bolReady || !table.built()) return layout;
    const core::LayoutInput input{style, table.intLine, table.strLines[5], windowWidthTwips};
    // computeLayout replaces the whole layout, so the indent of the last one that fitted is saved
    // and put back when the paper is too small. The other figures stay those of the failed
    // attempt.
    const QString fittedIndent = layout.strIndent;
    layout = core::computeLayout(context_.printer, context_.state, input);
    if (!layout.fits) {
        layout.strIndent = fittedIndent;
        context_.ui.msgBox(QString::fromUtf8(core::kPaperTooSmall), mb::OkOnly + mb::Exclamation);
        return layout;
    }
    core::applyPrintRange(context_.state, layout);
    return layout;
}

// ---- Title, margin, sequence numbers, totals

void TableDocument::setTitle(const QString& text) {
    title = text;
    if (table.built()) table.strLines[0] = output::titleLine(title).toStdString();
}

bool TableDocument::setMargin(const QString& millimetres) {
    // Kept as typed even when it holds no number; in that case the state and the layout stay as
    // they were.
    marginBox = millimetres;
    const auto mm = core::boxNumber(millimetres);
    if (!mm) return false;
    context_.state.lonLeft = core::toInt32(*mm * platform::kTwipsPerUserMillimetre);
    // Starts from the printer's page width and not from the previous lonPaperW, so margins do not
    // add up: with the same printer width, 10 and then 20 leaves 20 mm extra, not 30.
    context_.state.lonPaperW = core::toInt32(double(context_.printer.pageWidth()) + context_.state.lonLeft);
    laidOut();
    return true;
}

void TableDocument::setSeqNo(bool on) {
    seqNo = on;
    if (!bolLoaded) return;
    Ui& ui = context_.ui;
    ui.setWaitCursor(true);
    // The first shown column's total is shown again by the column's label cell; without the result
    // set (released by the host) the first column's entry stands in.
    static const core::SumValue kBlank{std::string(" ")};
    const core::SumValue* firstSum = &kBlank;
    platform::ResultSet* set = currentSet();
    if (bolSumShown) {
        if (set)
            firstSum = &core::firstShownSum(table, *set, core::dialectFor(set->kind()));
        else if (!table.varSums.empty())
            firstSum = &table.varSums.front();
    }
    core::rewriteSeqColumn(table, seqNo, bolSumShown, *firstSum);
    drawn();
    ui.setWaitCursor(false);
}

std::vector<core::TotalsChoice> TableDocument::offerTotals() {
    platform::ResultSet& set = resultSet();
    auto choices = core::totalsChoices(set, core::dialectFor(set.kind()));
    // Bounded by both counts, so a set with more columns than there are flags does not write past
    // the end.
    for (int i = 0; i < set.columnCount() && std::size_t(i) < table.intSumFlags.size(); ++i) table.intSumFlags[i] = 0;
    return choices;
}

void TableDocument::applyTotals(const std::vector<int>& columns, bool shown) {
    // Sets flags and clears none; positions outside the vector are skipped without an error.
    for (const int column : columns)
        if (column >= 0 && std::size_t(column) < table.intSumFlags.size()) table.intSumFlags[column] = -1;
    Ui& ui = context_.ui;
    ui.setWaitCursor(true);
    try {
        // Fetched inside the try so that a released result set also restores the cursor and clears
        // bolSumShown before the error goes on to the caller.
        platform::ResultSet& set = resultSet();
        if (isRdo())
            core::rdoTotals(table, set, seqNo, shown);
        else
            core::daoTotals(table, set, seqNo, shown);
    } catch (...) {
        ui.setWaitCursor(false);
        bolSumShown = false;
        throw;
    }
    // Set before laidOut so that a relayout hook reading it sees the new value.
    bolSumShown = shown;
    laidOut();
    ui.setWaitCursor(false);
}

void TableDocument::removeTotals() {
    if (bolSumShown) {
        core::removeTotalsLine(table);
        laidOut();
    }
    bolSumShown = false;
}

bool TableDocument::chooseTotals(const QStringList& names, QStringList* offered) {
    const auto choices = offerTotals();
    std::vector<int> columns;
    for (const QString& name : names) {
        const auto found = std::find_if(choices.begin(), choices.end(), [&](const auto& c) { return c.name == name; });
        if (found == choices.end()) {
            if (offered) {
                offered->clear();
                for (const auto& c : choices) offered->append(c.name);
            }
            return false;
        }
        // Positions are gathered for every name before any is applied, so one unknown name among
        // good ones computes no totals. The flags are cleared by then all the same.
        columns.push_back(found->column);
    }
    if (!columns.empty()) applyTotals(columns);
    return true;
}

// ---- Printing

PrintJobInput TableDocument::jobInput() const {
    return PrintJobInput{table, layout, style};
}

const PrintResult& TableDocument::print(const SettingsStep& settings, QWidget* parent) {
    // The caller gets a reference to lastPrint, so the next print changes what an earlier returned
    // reference shows.
    lastPrint = session::runPrintRequest(jobInput(), context(), settings, parent);
    return lastPrint;
}

}  // namespace velmora::session
