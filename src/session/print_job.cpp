#include "session/print_job.h"


#include "core/numbers.h"
#include "core/print_state.h"
#include "platform/error.h"
#include "output/printer.h"
#include "platform/progress.h"
#include "session/ui.h"

#include <cmath>
#include <exception>

namespace velmora::printing {

namespace mb = platform::mb;
namespace answer = platform::answer;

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

QString footerLine(const QString& strIndent, int intPages, int page) {
    return strIndent + QStringLiteral("共") + QString::number(intPages) + QStringLiteral("页  第") +
           QString::number(page) + QStringLiteral("页");
}

namespace {

// Cancel at a paper or copies prompt: the job ends at once.
struct JobCancelled {};

class Job {
public:
    Job(const PrintJobInput& in, 打印专用& s, platform::Printer& p, platform::Ui& u)
        : in_(in), s_(s), prn_(p), ui_(u), style_(in.style == 0 || in.style == 1 ? in.style : 2) {}

    PrintResult run();

private:
    void checkRowsPerPage() const;
    QString entry(std::int32_t i) const;
    void print(const QString& text);
    void pageSetup();
    void bodyFont();
    void titleFont();
    void dateFont();
    void measureTableWidth();
    void titleBlock();
    void pageHead();
    void rowOutput(std::int32_t i);
    void footer(int n) { print(footerLine(in_.strIndent, s_.intPages, n)); }
    void closePage(int n);
    void printNow();
    void pauseCheck(int n);
    bool beginsPage(std::int32_t i) const;
    void rowStep(std::int32_t i);
    void copy();

    const PrintJobInput& in_;
    打印专用& s_;
    platform::Printer& prn_;
    platform::Ui& ui_;
    const int style_;
    double tableWidth_ = 0;
    int page_ = 1;
    int sent_ = 0;
};

// Every line goes through here. A line that would cross the printable bottom goes to the top of a
// new page first, as a printer's automatic page eject does: style 0 is one continuous run of any
// length, and a paged style whose page holds more than the layout reckoned (a font taller than the
// layout's allowance for the head and footer lines) loses nothing either. A line that does not fit
// even on an empty page is a failure, not an endless run of empty pages.
void Job::print(const QString& text) {
    const double height = prn_.textHeight(text);
    const double bottom = s_.lonPaperH;
    constexpr double kTolerance = 0.5;  // twips; sums of fractional line heights
    if (prn_.currentY() + height > bottom + kTolerance) {
        if (prn_.currentY() <= kTolerance)
            throw platform::Error(QStringLiteral("纸张 %1 × %2 缇（%3 × %4 毫米）太小，一页放不下一行 %5 磅的文字。")
                                      .arg(s_.lonPaperW)
                                      .arg(s_.lonPaperH)
                                      .arg(s_.lonPaperW / 56.7, 0, 'f', 0)
                                      .arg(s_.lonPaperH / 56.7, 0, 'f', 0)
                                      .arg(prn_.fontSize())
                                      .toStdString());
        const double x = prn_.currentX();
        prn_.newPage();
        prn_.setCurrentX(x);
    }
    prn_.print(text);
}

// A paged style divides by its rows per page; a layout that did not fit leaves them below 1.
void Job::checkRowsPerPage() const {
    if (style_ == 0) return;
    if (in_.lonRows1 < 1 || (style_ == 1 && in_.lonRowsN < 1))
        throw platform::Error(QStringLiteral("每页可打印的行数为%1，纸张设置太小。")
                                  .arg(in_.lonRows1 < 1 ? in_.lonRows1 : in_.lonRowsN)
                                  .toStdString());
}

QString Job::entry(std::int32_t i) const {
    const auto& lines = in_.table.strLines;
    if (i < 0 || std::size_t(i) >= lines.size())
        throw platform::Error(QStringLiteral("表格第%1行不存在。").arg(i).toStdString());
    return QString::fromStdString(lines[std::size_t(i)]);
}

void Job::pageSetup() {
    prn_.setPageWidth(s_.lonPaperW);
    prn_.setPageHeight(s_.lonPaperH);
    prn_.setScale(-double(s_.lonLeft), 0, s_.lonPaperW, s_.lonPaperH);
    prn_.setCurrentX(0);
}

void Job::bodyFont() {
    prn_.setFontName(s_.strBbName);
    prn_.setFontSize(s_.intBbSize);
    prn_.setFontBold(false);
}

void Job::titleFont() {
    prn_.setFontName(s_.strBtName);
    prn_.setFontSize(s_.intBtSize);
    prn_.setFontBold(isTrue(s_.bolBtBold));
    prn_.setFontUnderline(isTrue(s_.bolBtUnder));
}

void Job::dateFont() {
    prn_.setFontName(s_.strBrName);
    prn_.setFontSize(s_.intBrSize);
    prn_.setFontBold(isTrue(s_.bolBrBold));
}

// Width of the rule line in the body font, rounded half to even (the default rounding mode).
void Job::measureTableWidth() { tableWidth_ = preview::roundHalfEven(prn_.textWidth(entry(5))); }

void Job::titleBlock() {
    if (style_ == 2) {
        bodyFont();
        measureTableWidth();
    }
    titleFont();
    const QString title = entry(0);
    prn_.setCurrentX((tableWidth_ - prn_.textWidth(title + ' ')) / 2);
    print(title);
    prn_.setFontUnderline(false);
    dateFont();
    print(QString());
    print(entry(1));
    print(entry(2));
    bodyFont();
    print(entry(3));
    print(entry(4));
}

void Job::pageHead() {
    if (style_ == 1) {
        bodyFont();
        print(entry(3));
        print(entry(4));
    } else {
        titleBlock();
    }
}

void Job::rowOutput(std::int32_t i) {
    if (i < in_.table.intLine) {
        print(entry(5));
        print(entry(i));
    } else {
        print(entry(i));
    }
}

void Job::closePage(int n) {
    print(entry(in_.table.intLine));
    footer(n);
}

void Job::printNow() {
    const int a = ui_.msgBox(printNowQuestion(), mb::YesNo + mb::Question);
    s_.intPaperAns = std::int16_t(a);
    if (a == answer::Yes) {
        prn_.endDoc();
        ++sent_;
    } else {
        prn_.killDoc();
    }
}

void Job::pauseCheck(int n) {
    const bool due = (n % 5 == 0 && s_.intPrnMode == 0) || s_.intPrnMode == 1;
    if (!due) {
        prn_.newPage();
        return;
    }
    printNow();
    const int a = ui_.msgBox(paperPrompt(n + 1), mb::OkCancel + mb::Question);
    s_.intPaperAns = std::int16_t(a);
    if (a == answer::Cancel) throw JobCancelled{};
    pageSetup();
}

bool Job::beginsPage(std::int32_t i) const {
    if (style_ == 1) {
        if (page_ == 1) return i % (in_.lonRows1 + 6) == 0;
        return (i - in_.lonRows1 - 6 + in_.lonRowsN) % in_.lonRowsN == 0;
    }
    return (i - 6) % in_.lonRows1 == 0 && i > 6;
}

void Job::rowStep(std::int32_t i) {
    if (style_ == 0) {
        rowOutput(i);
        return;
    }
    const int from = s_.intFromPage, to = s_.intToPage, pages = s_.intPages;
    if (beginsPage(i)) {
        if (to == pages && page_ == to) closePage(page_);  // the last page is full
        if (from <= page_ && page_ < to) {
            closePage(page_);
            pauseCheck(page_);
            pageHead();
        }
        ++page_;
        if (page_ == from && from > 1) pageHead();
        if (page_ == to + 1 && to < pages) {  // the range ends before the last page
            closePage(to);
            if (to > 1) printNow();
        }
    }
    if (from <= page_ && page_ <= to) rowOutput(i);
}

void Job::copy() {
    page_ = 1;
    if (s_.intFromPage == 1) titleBlock();
    const std::int32_t last = in_.table.intLine;
    for (s_.lonI = 6; s_.lonI <= last; ++s_.lonI) {
        rowStep(s_.lonI);
        if ((s_.lonI & 255) == 0) platform::reportProgress("打印", s_.lonI - 6, last - 6);
    }
    platform::reportProgress("打印", last - 6, last - 6);
    if (page_ >= s_.intFromPage && page_ == s_.intToPage && page_ == s_.intPages) footer(page_);
    if (s_.intToPage == s_.intPages || style_ == 0 || s_.intToPage == 1) printNow();
}

PrintResult Job::run() {
    try {
        checkRowsPerPage();
        prn_.endDoc();
        pageSetup();
        bodyFont();
        if (2 * prn_.textWidth(QStringLiteral("2")) != prn_.textWidth(QStringLiteral("田"))) {
            ui_.msgBox(fontCheckMessage(), mb::OkOnly + mb::Information, fontCheckTitle());
            prn_.killDoc();
            return {PrintOutcome::RefusedFont, fontCheckMessage(), 0};
        }
        measureTableWidth();
        const std::int16_t copies = s_.intCopies;
        for (s_.lonJ = 1; s_.lonJ <= copies; ++s_.lonJ) {
            copy();
            if (s_.lonJ < copies) {
                const int a = ui_.msgBox(copiesPrompt(s_.lonJ + 1), mb::OkCancel + mb::Exclamation);
                s_.intPaperAns = std::int16_t(a);
                if (a == answer::Cancel) throw JobCancelled{};
                pageSetup();
                bodyFont();
            }
        }
        return {PrintOutcome::Completed, {}, sent_};
    } catch (const JobCancelled&) {
        return {PrintOutcome::Cancelled, {}, sent_};
    } catch (const std::exception& e) {
        QString text = failureMessage();
        const QString reason = QString::fromUtf8(e.what()).trimmed();
        if (!reason.isEmpty()) text += "\n" + reason;
        if (sent_ > 0) text += "\n" + QStringLiteral("此前已送出%1个打印文档。").arg(sent_);
        ui_.msgBox(text, mb::OkOnly);
        ui_.setWaitCursor(false);
        return {PrintOutcome::Failed, text, sent_};
    }
}

}  // namespace

PrintResult printTable(const PrintJobInput& input, 打印专用& state, platform::Printer& printer, platform::Ui& ui) {
    return Job(input, state, printer, ui).run();
}

}  // namespace velmora::printing
