#pragma once
// Breaks in the vertical rules of a printed table page, as paper shows them: the page rendered
// by pdftoppm (or a picture of a window's canvas) and scanned by tests/tools/rule_gaps.py.
#include "support/pdf_readback.h"

#include <QRegularExpression>

#include <ostream>

namespace velmora::testing {

struct RuleGaps {
    int rules = -1;     // vertical rules found over the table's height
    int gaps = -1;      // white runs inside them
    int maxGapPx = -1;  // the longest one
    QString report;     // the tool's line, for failure messages

    bool joined() const { return rules >= 2 && gaps == 0; }
};

// The tool's report on its arguments, read back.
inline RuleGaps runRuleGaps(const QStringList& args) {
    RuleGaps g;
    g.report = runTool(QStringLiteral("python3"), QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/tests/tools/rule_gaps.py")} + args)
                   .trimmed();
    const auto m = QRegularExpression(R"(rules=(\d+) gaps=(\d+) max_gap_px=(\d+))").match(g.report);
    if (m.hasMatch()) {
        g.rules = m.captured(1).toInt();
        g.gaps = m.captured(2).toInt();
        g.maxGapPx = m.captured(3).toInt();
    }
    return g;
}

inline RuleGaps ruleGaps(const QString& pdf, int page, int dpi = 600) {
    return runRuleGaps({pdf, "--page", QString::number(page), "--dpi", QString::number(dpi)});
}

// The same for a picture of a window's canvas (a PNG), read at its own pixels. The screen draws
// a thin rule one pixel wide and grey, so anything darker than light grey counts as ink.
inline RuleGaps ruleGapsInPicture(const QString& png) { return runRuleGaps({png, "--dark", "200"}); }

inline std::ostream& operator<<(std::ostream& os, const RuleGaps& g) { return os << g.report.toStdString(); }

}  // namespace velmora::testing
