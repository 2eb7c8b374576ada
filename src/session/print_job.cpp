#include <Velmora/session/print_job.h>


#include <Velmora/core/numbers.h>
#include <Velmora/core/print_state.h>
#include <Velmora/output/page_painter.h>
#include <Velmora/output/page_plan.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/output_paths.h>
#include <Velmora/platform/resultset.h>
#include <Velmora/output/printer.h>
#include <Velmora/platform/progress.h>
#include <Velmora/session/ui.h>
#include <Velmora/platform/units.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace velmora::session {

QString pagesProgressText(std::int64_t done, std::int64_t total) {
    if (total > 0) return QStringLiteral("第 %1/%2 页").arg(done).arg(total);
    return QStringLiteral("第 %1 页").arg(done);
}

QString fontCheckMessage() {
    return QStringLiteral("    此种字体、此种字号打印出的") + "\n\n" + QStringLiteral("表格线不齐，请换一种设置。  ");
}
QString fontCheckTitle() { return QStringLiteral("提示信息"); }
QString failureMessage() { return QStringLiteral("出现错误，请检查！"); }
QString printNowQuestion() { return QStringLiteral("现在就进行打印吗？"); }

QString paperPrompt(int nextPage) {
    return QStringLiteral("请把打印机、纸张准备好，按‘确定’打印第") + QString::number(nextPage) + QStringLiteral("页") +
           "\n" + QStringLiteral("或者按‘取消’结束打印。");
}

QString copiesPrompt(int nextCopy) {
    return QStringLiteral("请把打印机、纸张准备好，按‘确定’打印第") + QString::number(nextCopy) + QStringLiteral("份，") +
           "\n" + QStringLiteral("或者按‘取消’结束打印。");
}

namespace {

using output::PagePainter;
using output::PlannedPage;

// The printer as the job draws on it. A line that would cross the printable bottom goes to the
// top of a new page first, as a printer's automatic page eject does: style 0 is one continuous run
// of any length, and a paged style whose page holds more than the layout reckoned (a font taller
// than the layout's allowance for the head and footer lines) loses nothing either. A line that
// does not fit even on an empty page is a failure, not an endless run of empty pages.
class EjectingPrinter : public core::TextSurface {
public:
    EjectingPrinter(output::Printer& printer, const core::打印专用& state) : p_(printer), s_(state) {}

    void setFontName(const QString& name) override { p_.setFontName(name); }
    void setFontSize(double points) override { p_.setFontSize(points); }
    void setFontBold(bool bold) override { p_.setFontBold(bold); }
    void setFontUnderline(bool underline) override { p_.setFontUnderline(underline); }
    QString fontName() const override { return p_.fontName(); }
    double fontSize() const override { return p_.fontSize(); }
    bool fontBold() const override { return p_.fontBold(); }
    bool fontUnderline() const override { return p_.fontUnderline(); }
    double textWidth(const QString& text) override { return p_.textWidth(text); }
    double textHeight(const QString& text) override { return p_.textHeight(text); }
    void setScale(double left, double top, double right, double bottom) override {
        p_.setScale(left, top, right, bottom);
    }
    double currentX() const override { return p_.currentX(); }
    double currentY() const override { return p_.currentY(); }
    void setCurrentX(double x) override { p_.setCurrentX(x); }
    void setCurrentY(double y) override { p_.setCurrentY(y); }

    void print(const QString& text, bool lineEnd) override {
        const double height = p_.textHeight(text);
        const double bottom = s_.lonPaperH;
        constexpr double kTolerance = 0.5;  // twips; sums of fractional line heights
        if (p_.currentY() + height > bottom + kTolerance) {
            if (p_.currentY() <= kTolerance)
                throw platform::Error(platform::ErrorCode::PaperTooSmallForLine,
                                      {QString::number(s_.lonPaperW), QString::number(s_.lonPaperH),
                                       QString::number(s_.lonPaperW / platform::kTwipsPerUserMillimetre, 'f', 0),
                                       QString::number(s_.lonPaperH / platform::kTwipsPerUserMillimetre, 'f', 0),
                                       QString::number(p_.fontSize())});
            const double x = p_.currentX();
            newPage();
            p_.setCurrentX(x);
        }
        if (!inked_) {
            ++pages_;
            inked_ = true;
            if (pageBegun) pageBegun();
        }
        p_.print(text, lineEnd);
    }

    void newPage() {
        p_.newPage();
        inked_ = false;
    }
    // The pages of the current document that hold something, and a new document begins: the first
    // print opens a page, and after a new page the next print opens another.
    int takeDocumentPages() {
        const int n = pages_;
        pages_ = 0;
        inked_ = false;
        return n;
    }

    // Called when something is first drawn on a page.
    std::function<void()> pageBegun;

private:
    output::Printer& p_;
    const core::打印专用& s_;
    int pages_ = 0;
    bool inked_ = false;
};

// Each page of the range is its planned page in full (heading, rows, bottom rule, footer), drawn
// by the page painter. Around the pages the job walks the table page by page as the row counter
// runs over it: rows of pages outside the range are walked but not printed, and at every page
// change it closes, pauses and heads pages as the range asks.
class Job {
public:
    Job(const PrintJobInput& in, const core::打印专用& s, output::Printer& p, Ui& u)
        : in_(in),
          s_(s),
          prn_(p),
          ui_(u),
          style_(in.style == 0 || in.style == 1 ? in.style : 2),
          out_(p, s),
          plan_({style_, in.layout.lonRows1, in.layout.lonRowsN, in.table.intLine}),
          paint_(out_, in.table, core::pageFormat(s), output::Medium::Paper) {
        out_.pageBegun = [this] { platform::reportProgress(kPagesProgressTask, ++pagesBegun_, pagesToPrint_); };
    }

    // The job, its output settled once whatever the pages' end.
    PrintResult run();

private:
    // The job up to its output's settling; throws on a failure.
    PrintResult runPages();
    void checkRowsPerPage() const;
    void refuseOutputOverInput() const;
    void pageSetup();
    void measureTableWidth();
    void pageHead(int page);
    void pageRows(int page, bool printed, bool holdsBottomRule);
    void footer(int n);
    void closePage(int n);
    void printNow();
    bool pauseCheck(int n);
    bool pageChange(int page);
    void reportWalked(std::int32_t i);
    bool copy();
    bool copies(std::int16_t count);
    void settleOutput();

    const PrintJobInput& in_;
    const core::打印专用& s_;
    output::Printer& prn_;
    Ui& ui_;
    const int style_;
    EjectingPrinter out_;
    const output::PagePlan plan_;
    PagePainter paint_;
    int sentBefore_ = 0;  // the printer's count of delivered documents when the job began
    std::int64_t pagesBegun_ = 0;    // pages drawn on so far, for the progress report
    std::int64_t pagesToPrint_ = 0;  // the range times the copies; 0 in style 0
    std::vector<int> documentPages_;  // the pages of each document sent, in order

    int sent() const { return int(documentPages_.size()); }
    int pagesOf(int documents) const {
        int n = 0;
        for (int i = 0; i < documents && i < int(documentPages_.size()); ++i) n += documentPages_[std::size_t(i)];
        return n;
    }
};

// A paged style divides by its rows per page; a layout that did not fit leaves them below 1.
void Job::checkRowsPerPage() const {
    if (style_ == 0) return;
    if (in_.layout.lonRows1 < 1 || (style_ == 1 && in_.layout.lonRowsN < 1))
        throw platform::Error(platform::ErrorCode::TooFewRowsPerPage,
                              {QString::number(in_.layout.lonRows1 < 1 ? in_.layout.lonRows1 : in_.layout.lonRowsN)});
}

// A PDF file chosen over the database being printed (or its journal) would destroy it: refused
// before any page is drawn.
void Job::refuseOutputOverInput() const {
    const QString pdf = prn_.pdfOutputPath();
    if (pdf.isEmpty()) return;
    QStringList inputs;
    for (const platform::ResultSet* set : {s_.objDaoSet.data(), s_.objRdoSet.data()})
        if (set) inputs += set->sourceFiles();
    if (platform::outputConflict(inputs, {{QStringLiteral("PDF"), pdf}}).isEmpty()) return;
    throw platform::Error(platform::ErrorCode::OutputOverInput, {pdf});
}

void Job::pageSetup() {
    prn_.setPageWidth(s_.lonPaperW);
    prn_.setPageHeight(s_.lonPaperH);
    prn_.setScale(-double(s_.lonLeft), 0, s_.lonPaperW, s_.lonPaperH);
    prn_.setCurrentX(0);
}

// Width of the rule line in the body font, rounded half to even.
void Job::measureTableWidth() { paint_.setTableWidth(core::roundHalfEven(paint_.ruleLineWidth())); }

// Style 2 measures the table width again, in the body font, before every title block.
void Job::pageHead(int page) {
    if (style_ == 2) {
        paint_.bodyFont();
        measureTableWidth();
    }
    paint_.draw(plan_.page(page).headingLines());
}

void Job::reportWalked(std::int32_t i) {
    if ((i & 255) == 0) platform::reportProgress("打印", i - 6, in_.table.intLine - 6);
}

// The page's rows; on the page the walk ends on, also the bottom rule, which follows the last row
// directly.
void Job::pageRows(int page, bool printed, bool holdsBottomRule) {
    const PlannedPage planned = plan_.page(page);
    for (std::int32_t row = planned.firstRow; row < planned.endLine; ++row) {
        if (printed) paint_.draw(output::rowLines(row));
        reportWalked(row);
    }
    if (holdsBottomRule) {
        if (printed) paint_.draw(planned.closingLines().front());
        reportWalked(planned.bottomRule);
    }
}

void Job::footer(int n) {
    paint_.setFooterText(output::footerText(in_.layout.strIndent, s_.intPages, QString::number(n), output::Medium::Paper));
    paint_.draw({output::LineRole::Footer, output::kNoEntry});
}

void Job::closePage(int n) {
    paint_.draw({output::LineRole::BottomRule, in_.table.intLine});
    footer(n);
}

void Job::printNow() {
    const int a = ui_.msgBox(printNowQuestion(), mb::YesNo + mb::Question);
    if (a == answer::Yes) {
        prn_.endDoc();
        documentPages_.push_back(out_.takeDocumentPages());
    } else {
        prn_.killDoc();
        out_.takeDocumentPages();
    }
}

// False when the paper prompt was answered Cancel: the job ends there.
bool Job::pauseCheck(int n) {
    const bool due = (n % 5 == 0 && s_.intPrnMode == 0) || s_.intPrnMode == 1;
    if (!due) {
        out_.newPage();
        return true;
    }
    printNow();
    const int a = ui_.msgBox(paperPrompt(n + 1), mb::OkCancel + mb::Question);
    if (a == answer::Cancel) return false;
    pageSetup();
    return true;
}

// From `page` to the next one, with the range's closes, pauses and heads. False when the job was
// cancelled at the paper prompt.
bool Job::pageChange(int page) {
    const int from = s_.intFromPage, to = s_.intToPage, pages = s_.intPages;
    if (to == pages && page == to) closePage(page);  // the last page is full
    if (from <= page && page < to) {
        closePage(page);
        if (!pauseCheck(page)) return false;
        pageHead(page + 1);
    }
    const int next = page + 1;
    if (next == from && from > 1) pageHead(next);
    if (next == to + 1 && to < pages) {  // the range ends before the last page
        closePage(to);
        if (to > 1) printNow();
    }
    return true;
}

// One copy; false when it was cancelled at a paper prompt.
bool Job::copy() {
    const int from = s_.intFromPage, to = s_.intToPage, pages = s_.intPages;
    const std::int32_t bottom = in_.table.intLine;
    // Style 0 is one page whatever the range; a paged style ends on the page holding the bottom rule.
    const int last = plan_.pageHolding(bottom);
    if (from == 1) pageHead(1);
    if (bottom >= 6) {
        for (int page = 1; page <= last; ++page) {
            pageRows(page, style_ == 0 || (from <= page && page <= to), page == last);
            if (page < last && !pageChange(page)) return false;
        }
    }
    platform::reportProgress("打印", bottom - 6, bottom - 6);
    if (last >= from && last == to && last == pages) footer(last);
    if (to == pages || style_ == 0 || to == 1) printNow();
    return true;
}

// All copies, the copies prompt between two; false when one was cancelled.
bool Job::copies(std::int16_t count) {
    for (int copyNumber = 1; copyNumber <= count; ++copyNumber) {
        if (!copy()) return false;
        if (copyNumber == count) break;
        const int a = ui_.msgBox(copiesPrompt(copyNumber + 1), mb::OkCancel + mb::Exclamation);
        if (a == answer::Cancel) return false;
        pageSetup();
        paint_.bodyFont();
    }
    return true;
}

PrintResult Job::runPages() {
    checkRowsPerPage();
    refuseOutputOverInput();
    prn_.endDoc();
    out_.takeDocumentPages();
    sentBefore_ = prn_.documentsSent();
    pageSetup();
    paint_.bodyFont();
    if (2 * prn_.textWidth(QStringLiteral("2")) != prn_.textWidth(QStringLiteral("田"))) {
        ui_.msgBox(fontCheckMessage(), mb::OkOnly + mb::Information, fontCheckTitle());
        prn_.killDoc();
        return {PrintOutcome::RefusedFont, fontCheckMessage(), 0, 0, {}, {}};
    }
    measureTableWidth();
    const std::int16_t count = s_.intCopies;
    pagesToPrint_ = style_ == 0 ? 0 : std::int64_t(std::max(0, s_.intToPage - s_.intFromPage + 1)) * count;
    const bool completed = copies(count);
    return {completed ? PrintOutcome::Completed : PrintOutcome::Cancelled, {}, sent(), pagesOf(sent()), {}, {}};
}

PrintResult Job::run() {
    QString text;
    QString english;  // the same message with the reason's English words
    QStringList englishReasons;
    const auto withReason = [&text, &english, &englishReasons](const std::exception& e) {
        const QString reason = platform::userWords(e).trimmed();
        if (!reason.isEmpty()) text += "\n" + reason;
        const QString words = QString::fromUtf8(e.what()).simplified();
        if (!words.isEmpty()) {
            english += "\n" + words;
            englishReasons << words;
        }
    };
    std::optional<PrintResult> ended;
    try {
        ended = runPages();
    } catch (const std::exception& e) {
        text = english = failureMessage();
        withReason(e);
    }
    // What was confirmed is kept: the documents ended so far become final (a PDF file is written
    // with them) whether the job ran to its end, was cancelled part way or failed. A failure to
    // settle is the job's failure.
    try {
        settleOutput();
    } catch (const std::exception& late) {
        if (ended) text = english = failureMessage();
        withReason(late);
        ended.reset();
    }
    if (ended) return *ended;
    // The documents ended before the failure stay sent. Documents appended to a PDF file that
    // could not be written are gone with the file: only what the printer still counts as
    // delivered was sent.
    const int delivered = std::clamp(prn_.documentsSent() - sentBefore_, 0, sent());
    if (delivered > 0) {
        const QString sentWords = "\n" + QStringLiteral("此前已送出%1个打印文档。").arg(delivered);
        text += sentWords;
        english += sentWords;
    }
    ui_.msgBox(text, mb::OkOnly);
    ui_.setWaitCursor(false);
    return {PrintOutcome::Failed, text, delivered, pagesOf(delivered), english, englishReasons.join(QStringLiteral("; "))};
}

// Documents ended: written out for good. None: the output drops what it holds, and a file that
// was there before stays as it was.
void Job::settleOutput() {
    if (prn_.documentsSent() > 0)
        prn_.completeOutput();
    else
        prn_.discardOutput();
}

}  // namespace

PrintResult printTable(const PrintJobInput& input, const core::打印专用& state, output::Printer& printer, Ui& ui) {
    return Job(input, state, printer, ui).run();
}

}  // namespace velmora::session
