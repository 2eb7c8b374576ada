#pragma once
// printTable: the print job of the preview window, free of widgets. It prints the table text on a
// printer in one of the three table styles, copies as the outer loop, each over the page range of
// the print state, with the page heads, footers, questions and paper prompts of the job, and
// reports how it ended so that a caller without a window (velmora-print) can set its exit status.
#include <Velmora/velmora_session_export.h>

#include <Velmora/core/page_layout.h>
#include <Velmora/core/table_text.h>

#include <QString>

#include <cstdint>

namespace velmora::core {
struct 打印专用;
}  // namespace velmora::core
namespace velmora::output {
class Printer;
}  // namespace velmora::output
namespace velmora::session {
class Ui;
}  // namespace velmora::session

namespace velmora::session {

// What the job reads from the preview window.
// The job reads the page figures from the window's layout record: lonRows1 (rows on the first
// page, in style 2 on every page), lonRowsN (rows on each later page in style 1) and strIndent
// (blanks in front of the footer line); its lines step as the printer's fonts do.
struct PrintJobInput {
    const core::TableText& table;
    const core::PageLayout& layout;
    int style = 0;  // the checked style button: 0 不分页, 1 分页单标题, 2 分页多标题
};

enum class PrintOutcome {
    Completed,           // ran to its end, whatever the print-now answers were
    Cancelled,           // Cancel at a paper or copies prompt
    NotConfirmed,        // the settings dialog was closed without 确 定 (print command only)
    RefusedPaperTooSmall,  // no row fits a page (print command only, before the dialog)
    RefusedFont,         // the body font fails the font check
    Failed,              // the failure path: a printer error or an impossible layout
};

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Completed;
    QString message;        // the refusal or failure message as shown, empty otherwise
    int documentsSent = 0;  // documents this job ended (sent to the printer)
    int pagesSent = 0;      // the pages those documents hold
    QString englishMessage; // a failure's message with its reason in English (logs, the command line)
    QString englishReason;  // a failure's reason alone in English, on one line (a host's English words)

    // True when the job was refused or failed, false for every outcome the user chose.
    bool failed() const {
        return outcome == PrintOutcome::RefusedFont || outcome == PrintOutcome::RefusedPaperTooSmall ||
               outcome == PrintOutcome::Failed;
    }
};

// The progress task of a job's pages: done is the pages begun so far, total the pages the job
// prints (the range times the copies), 0 in style 0, whose run of sheets is not counted beforehand.
inline constexpr const char* kPagesProgressTask = "打印页";
// The words for a report of that task: "第 3/12 页", or without a total (style 0) "第 3 页".
VELMORA_SESSION_EXPORT QString pagesProgressText(std::int64_t done, std::int64_t total);

// Message texts of the job.
QString fontCheckMessage();
QString fontCheckTitle();                 // "提示信息"
VELMORA_SESSION_EXPORT QString failureMessage();                 // "出现错误，请检查！"
VELMORA_SESSION_EXPORT QString printNowQuestion();               // "现在就进行打印吗？"
VELMORA_SESSION_EXPORT QString paperPrompt(int nextPage);        // load paper for the next page
VELMORA_SESSION_EXPORT QString copiesPrompt(int nextCopy);       // load paper for the next copy

// Runs the whole job. It writes nothing in the record; its counters of copies and rows are its own.
// Every failure (a printer error, rows per page below 1 in a paged style, a line index outside the
// table) ends in the message "出现错误，请检查！" with the reason and, when documents were already
// sent, how many; the open document is then left as it is.
VELMORA_SESSION_EXPORT PrintResult printTable(const PrintJobInput& input, const core::打印专用& state, output::Printer& printer, Ui& ui);

}  // namespace velmora::session
