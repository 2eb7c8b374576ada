#pragma once
// Shared fixtures of the print job tests: a small table with named lines, a print state with
// distinct fonts, and a UI double that writes every message into the printer's transcript so
// that one flattened string shows the job's printed lines, document operations and questions.
#include <Velmora/core/table_text.h>
#include <Velmora/core/print_state.h>
#include "support/page_figures.h"
#include "support/recording_printer.h"
#include "support/scripted_ui.h"

#include <deque>
#include <string>
#include <vector>

namespace velmora::testing {

// TITLE, "", DATE, TOP, HEAD, MID, r1..rN, BOT (intLine).
inline core::TableText namedTable(int rows) {
    core::TableText t;
    t.strLines = {"TITLE", "", "DATE", "TOP", "HEAD", "MID"};
    for (int i = 1; i <= rows; ++i) t.strLines.push_back("r" + std::to_string(i));
    t.strLines.push_back("BOT");
    t.intLine = std::int16_t(6 + rows);
    return t;
}

inline core::打印专用 jobState(int pages, int from, int to, int prnMode, int copies) {
    core::打印专用 s;
    s.lonPaperW = 12000;
    s.lonPaperH = 16000;
    s.lonLeft = 567;
    s.strBbName = QStringLiteral("宋体");
    s.intBbSize = 10;
    s.strBtName = QStringLiteral("黑体");
    s.intBtSize = 16;
    s.bolBtBold = core::kTrue;
    s.bolBtUnder = core::kTrue;
    s.strBrName = QStringLiteral("楷体");
    s.intBrSize = 9;
    s.bolBrBold = core::kFalse;
    s.intPages = std::int16_t(pages);
    s.intFromPage = std::int16_t(from);
    s.intToPage = std::int16_t(to);
    s.intPrnMode = std::int16_t(prnMode);
    s.intCopies = std::int16_t(copies);
    return s;
}

// Answers from a list (then the default, Yes or OK) and logs "? TEXT [CODE] -> ANSWER" into the
// printer's transcript, line feeds as "\n".
class LoggingUi : public ScriptedUi {
public:
    explicit LoggingUi(RecordingPrinter& log, std::deque<int> answers = {}) : log_(log), answers_(std::move(answers)) {
        setLenient(true);
    }
    int msgBox(const QString& text, int buttonsAndIcon, const QString& title) override {
        int a = ScriptedUi::msgBox(text, buttonsAndIcon, title);
        if (!answers_.empty()) {
            a = answers_.front();
            answers_.pop_front();
            shown.back().answer = a;
        }
        QString shownText = text;
        shownText.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        log_.transcript.push_back("? " + shownText.toStdString() + " [" + std::to_string(buttonsAndIcon) + "] -> " +
                                  std::to_string(a));
        return a;
    }
    std::size_t answersLeft() const { return answers_.size(); }

private:
    RecordingPrinter& log_;
    std::deque<int> answers_;
};

// Printed lines (an empty one as "·"), document operations and messages, one per line.
// A five-row table of light box characters for jobs printed on real devices, and the text
// pdftotext gives back for one of its pages (blanks collapsed) under a three-page layout.
inline core::TableText boxTable() {
    core::TableText t;
    t.strLines = {"测试表", "", "打印日期：1999年3月9日", "┌──┬──┐", "│名称│数量│", "├──┼──┤"};
    for (const char* row : {"│甲乙│  12│", "│丙丁│  34│", "│戊己│  56│", "│庚辛│  78│", "│壬癸│  90│"})
        t.strLines.push_back(row);
    t.strLines.push_back("└──┴──┘");
    t.intLine = std::int16_t(t.strLines.size() - 1);
    return t;
}

inline std::string boxPageText(int page, const std::vector<int>& rows) {
    static const char* kRows[] = {"│甲乙│ 12│", "│丙丁│ 34│", "│戊己│ 56│", "│庚辛│ 78│", "│壬癸│ 90│"};
    std::string out = "--- page\n测试表\n打印日期：1999年3月9日\n┌──┬──┐\n│名称│数量│\n";
    for (int r : rows) out += std::string("├──┼──┤\n") + kRows[r - 1] + "\n";
    return out + "└──┴──┘\n共3页 第" + std::to_string(page) + "页\n";
}

// The job state on A4 sheets in the mapped Chinese fonts, no margin.
inline core::打印专用 a4State(int pages, int from, int to, int prnMode, int copies) {
    core::打印专用 s = jobState(pages, from, to, prnMode, copies);
    s.lonPaperW = 11906;
    s.lonPaperH = 16838;
    s.lonLeft = 0;
    s.strBtName = QStringLiteral("宋体");
    s.strBrName = QStringLiteral("宋体");
    s.bolBtUnder = core::kFalse;
    return s;
}

inline std::string flatten(const std::vector<std::string>& transcript) {
    std::string out;
    for (const auto& line : transcript) {
        if (line.rfind("print ", 0) == 0) {
            const std::string text = line.substr(6);
            out += (text.empty() ? "·" : text) + "\n";
        } else if (line == "newpage" || line == "enddoc" || line == "killdoc") {
            out += "-- " + line + "\n";
        } else if (line.rfind("? ", 0) == 0) {
            out += line + "\n";
        }
    }
    return out;
}

}  // namespace velmora::testing
