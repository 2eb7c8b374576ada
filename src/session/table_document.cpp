/*
 * Holds one table with its layout, title, style and totals, and takes it from a result set to the
 * printer. Loading resets the print state, takes the settings, reads and builds the table and then
 * lays it out; changes to margin or totals go through the same layout step. A host can replace
 * layout and redraw with hooks, otherwise built-in versions run. The print range, margin and paper
 * size live in the context's shared state, so the order of a load matters: the state is reset
 * before the settings are taken, and the table is built before it is measured.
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

struct TableDocument::Private {
    core::TableText table;
    bool bolReady = false;
    // False before the first load and while open passes on the sequence-number and style settings;
    // setSeqNo then only stores its flag and leaves the table rows alone.
    bool bolLoaded = false;
    bool bolSumShown = false;
    QString loadFailure;
    QStringList loadFailureReason;  // English, Chinese
    core::PageLayout layout;
    PrintResult lastPrint;
    QString title;
    int style = core::kUnpaged;
    bool seqNo = false;
    QString pageBox = QStringLiteral("1");
    QString marginBox = QStringLiteral("0");
    // When set, this hook replaces the built-in layout and also the drawn() call after it, so it
    // has to cover both.
    std::function<void()> relayout;
    std::function<void()> redraw;
};

TableDocument::TableDocument(const Context& context)
    : context_(context), d(std::make_unique<Private>()) {}

TableDocument::~TableDocument() = default;

core::TableText& TableDocument::table() { return d->table; }
const core::TableText& TableDocument::table() const { return d->table; }
bool TableDocument::bolReady() const { return d->bolReady; }
void TableDocument::setBolReady(bool ready) { d->bolReady = ready; }
bool TableDocument::bolLoaded() const { return d->bolLoaded; }
bool TableDocument::bolSumShown() const { return d->bolSumShown; }
const QString& TableDocument::loadFailure() const { return d->loadFailure; }
const QStringList& TableDocument::loadFailureReason() const { return d->loadFailureReason; }
const core::PageLayout& TableDocument::layout() const { return d->layout; }
const PrintResult& TableDocument::lastPrint() const { return d->lastPrint; }
const QString& TableDocument::title() const { return d->title; }
void TableDocument::setTitleBox(const QString& text) { d->title = text; }
int TableDocument::style() const { return d->style; }
void TableDocument::setStyle(int style) { d->style = style; }
bool TableDocument::seqNo() const { return d->seqNo; }
void TableDocument::setSeqNoBox(bool on) { d->seqNo = on; }
const QString& TableDocument::pageBox() const { return d->pageBox; }
void TableDocument::setPageBox(const QString& text) { d->pageBox = text; }
const QString& TableDocument::marginBox() const { return d->marginBox; }
void TableDocument::setRelayout(std::function<void()> hook) { d->relayout = std::move(hook); }
void TableDocument::setRedraw(std::function<void()> hook) { d->redraw = std::move(hook); }

// Case is ignored, and a kind other than RDO counts as DAO: "rdo" selects objRdoSet, any other
// word objDaoSet.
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
    if (d->relayout) {
        d->relayout();
    } else if (layOut().fits) {
        drawn();
    }
}

void TableDocument::drawn() {
    if (d->redraw) {
        d->redraw();
    } else if (d->bolReady && d->table.built()) {
        d->table.strLines[0] = output::titleLine(d->title).toStdString();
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
        // beginLoad sets bolReady to true, and checkKind or failLoad takes it back, so the value
        // returned at the end tells whether the load went through.
        beginLoad();
        step(steps.begun);
        if (!checkKind()) {
            step(steps.failed);
            ui.setWaitCursor(false);
            return false;
        }
        d->bolLoaded = false;
        // takeSeqNo and takeStyle are evaluated as arguments before the hook is tested, so the
        // settings are taken even when no hook is given.
        step(steps.seqNoTaken, takeSeqNo());
        step(steps.styleTaken, takeStyle());
        d->bolLoaded = true;
        step(steps.beforeTable);
        loadTable();
        ui.setWaitCursor(false);
    } catch (const std::exception& e) {
        failLoad(e);
        step(steps.failed);
        ui.setWaitCursor(false);
    }
    return d->bolReady;
}

void TableDocument::beginLoad() {
    auto& s = context_.state;
    s.intCopies = 1;
    s.intFromPage = 1;
    s.intToPage = 1;
    s.intPrnMode = 0;
    s.lonLeft = 0;

    output::Printer& prn = context_.printer();
    prn.setPageWidth(s.lonPaperW);
    prn.setPageHeight(s.lonPaperH);
    // Fanfold is judged by the size the printer reports after the two setters, not by the figures
    // in the state.
    s.bolFanfold = core::toFlag(session::holdsContinuousPaper(prn.pageWidth(), prn.pageHeight()));

    // Set before there is a table because layOut returns early without it, and the first layout
    // runs inside the load.
    d->bolReady = true;
    d->bolSumShown = false;
    d->loadFailure.clear();
    d->loadFailureReason.clear();
    s.intSetupOK = core::kFalse;
    d->title = s.strTitle;
    d->pageBox = QStringLiteral("1");
}

bool TableDocument::checkKind() {
    if (!context_.state.strSetKind.isEmpty()) return true;
    context_.ui.msgBox(kNoKind, mb::OkOnly + mb::Information);
    d->bolReady = false;
    return false;
}

bool TableDocument::takeSeqNo() {
    d->seqNo = core::isTrue(context_.state.bolSeqNo);
    return d->seqNo;
}

int TableDocument::takeStyle() {
    // The check comes before the assignment, so a style out of range leaves the previous one in
    // place.
    if (context_.state.intStyle < 0 || context_.state.intStyle > 2)
        throw platform::Error(platform::ErrorCode::StyleOutOfRange, {QString::number(context_.state.intStyle)});
    d->style = context_.state.intStyle;
    return d->style;
}

void TableDocument::loadTable() {
    platform::ResultSet* set = currentSet();
    if (!set) throw platform::Error(platform::ErrorCode::ResultSetKindGone, {context_.state.strSetKind});
    // The texts are loaded into the table first; the builder chosen below then works on that same
    // table and set.
    core::loadTableText(d->table, *set);
    if (isRdo())
        rdoDy();
    else
        daoDy();
    context_.ui.setWaitCursor(false);
}

void TableDocument::failLoad(const std::exception& e) {
    // The exception may have come while the settings were being taken, when bolLoaded was false.
    // Left so, setSeqNo would go on ignoring the table.
    d->bolLoaded = true;
    d->loadFailure = QString::fromUtf8(e.what());
    d->loadFailureReason = platform::withReason({}, e);
    context_.ui.msgBox(core::loadFailedMessage(e), mb::OkOnly + mb::Exclamation);
    d->bolReady = false;
}

void TableDocument::rdoDy() {
    buildTable(context_.state.objRdoSet.data(), core::rdoDy, {QStringLiteral("RDO"), QStringLiteral("result set")});
}

void TableDocument::daoDy() {
    buildTable(context_.state.objDaoSet.data(), core::daoDy, {QStringLiteral("DAO"), QStringLiteral("recordset")});
}

void TableDocument::buildTable(platform::ResultSet* set, TableBuilder builder, const QStringList& kind) {
    if (!set) throw platform::Error(platform::ErrorCode::NoResultSetToBuild, kind);
    // The builder must finish before laidOut, since the layout measures the line count and
    // strLines[5] of the built table.
    builder(d->table, *set, d->title, d->seqNo, context_.ui.today());
    laidOut();
}

// ---- Layout

const core::PageLayout& TableDocument::layOut(std::int32_t windowWidthTwips) {
    // The earlier layout is returned unmeasured here, so its `fits` speaks for the last layout
    // that ran, not for this call.
    if (!d->bolReady || !d->table.built()) return d->layout;
    const core::LayoutInput input{d->style, d->table.intLine, d->table.strLines[5], windowWidthTwips};
    const QString fittedIndent = d->layout.strIndent;
    d->layout = core::computeLayout(context_.printer(), core::pageFormat(context_.state), input);
    if (!d->layout.fits) {
        // A refused layout replaces the old figures, including the rows per page that the print
        // request checks, but the footer indent of the previous layout is kept. The print range in
        // the state is left alone too, as applyPrintRange is reached only when the paper fits.
        d->layout.strIndent = fittedIndent;
        context_.ui.msgBox(QString::fromUtf8(core::kPaperTooSmall), mb::OkOnly + mb::Exclamation);
        return d->layout;
    }
    core::applyPrintRange(context_.state, d->layout);
    return d->layout;
}

// ---- Title, margin, sequence numbers, totals

void TableDocument::setTitle(const QString& text) {
    d->title = text;
    if (d->table.built()) d->table.strLines[0] = output::titleLine(d->title).toStdString();
}

bool TableDocument::setMargin(const QString& millimetres) {
    // The text is kept even when it is no number; in that case the margin and the layout stay as
    // they were and the result is false.
    d->marginBox = millimetres;
    const auto mm = core::boxNumber(millimetres);
    if (!mm) return false;
    context_.state.lonLeft = core::toInt32(*mm * platform::kTwipsPerUserMillimetre);
    // The sum starts from the printer's width and not from the last lonPaperW, so margins don't
    // pile up. While the printer's width stays 12000, a margin of 500 gives 12500 and a later one
    // of 300 gives 12300, not 12800.
    context_.state.lonPaperW = core::toInt32(double(context_.printer().pageWidth()) + context_.state.lonLeft);
    laidOut();
    return true;
}

void TableDocument::setSeqNo(bool on) {
    d->seqNo = on;
    if (!d->bolLoaded) return;
    Ui& ui = context_.ui;
    ui.setWaitCursor(true);
    // The first shown column's total is shown again by the column's label cell; without the result
    // set (released by the host) the first column's entry stands in.
    static const core::SumValue kBlank{std::string(" ")};
    // The blank stays in use when no totals are shown, or when the set is gone and the table holds
    // no sums.
    const core::SumValue* firstSum = &kBlank;
    platform::ResultSet* set = currentSet();
    if (d->bolSumShown) {
        if (set)
            firstSum = &core::firstShownSum(d->table, *set, core::dialectFor(set->kind()));
        else if (!d->table.varSums.empty())
            firstSum = &d->table.varSums.front();
    }
    core::rewriteSeqColumn(d->table, d->seqNo, d->bolSumShown, *firstSum);
    drawn();
    ui.setWaitCursor(false);
}

std::vector<core::TotalsChoice> TableDocument::offerTotals() {
    platform::ResultSet& set = resultSet();
    auto choices = core::totalsChoices(set, core::dialectFor(set.kind()));
    // applyTotals only turns flags on, so this clearing is what drops an earlier choice. The loop
    // is bounded by the column count and the number of flags, whichever is smaller.
    for (int i = 0; i < set.columnCount() && std::size_t(i) < d->table.intSumFlags.size(); ++i) d->table.intSumFlags[i] = 0;
    return choices;
}

void TableDocument::applyTotals(const std::vector<int>& columns, bool shown) {
    // Columns outside the table are skipped: with three flags, the choice {0, 5} marks column 0
    // alone.
    for (const int column : columns)
        if (column >= 0 && std::size_t(column) < d->table.intSumFlags.size()) d->table.intSumFlags[column] = -1;
    Ui& ui = context_.ui;
    ui.setWaitCursor(true);
    try {
        platform::ResultSet& set = resultSet();
        if (isRdo())
            core::rdoTotals(d->table, set, d->seqNo, shown);
        else
            core::daoTotals(d->table, set, d->seqNo, shown);
    } catch (...) {
        // The cursor is restored before the exception goes on to the caller, the totals count as
        // not shown, and no layout is run.
        ui.setWaitCursor(false);
        d->bolSumShown = false;
        throw;
    }
    d->bolSumShown = shown;
    laidOut();
    ui.setWaitCursor(false);
}

void TableDocument::removeTotals() {
    // The totals line is taken out only when one is shown; the table is then shorter, so it is
    // laid out again.
    if (d->bolSumShown) {
        core::removeTotalsLine(d->table);
        laidOut();
    }
    d->bolSumShown = false;
}

bool TableDocument::chooseTotals(const QStringList& names, QStringList* offered) {
    const auto choices = offerTotals();
    std::vector<int> columns;
    for (const QString& name : names) {
        // Names must match exactly, and one unknown name refuses the whole choice: no totals are
        // computed, and `offered`, if given, is refilled with the names that would have been
        // accepted. The flags were already cleared by offerTotals at that point. An empty list of
        // names returns true without computing totals.
        const auto found = std::find_if(choices.begin(), choices.end(), [&](const auto& c) { return c.name == name; });
        if (found == choices.end()) {
            if (offered) {
                offered->clear();
                for (const auto& c : choices) offered->append(c.name);
            }
            return false;
        }
        columns.push_back(found->column);
    }
    if (!columns.empty()) applyTotals(columns);
    return true;
}

// ---- Printing

PrintJobInput TableDocument::jobInput() const {
    // The table and layout are passed by reference, so the input must not outlive this document.
    return PrintJobInput{d->table, d->layout, d->style};
}

const PrintResult& TableDocument::print(const SettingsStep& settings, QWidget* parent) {
    // The result is stored in the document and returned by reference, so the next print overwrites
    // what an earlier caller still refers to.
    d->lastPrint = session::runPrintRequest(jobInput(), context(), settings, parent);
    return d->lastPrint;
}

}  // namespace velmora::session
