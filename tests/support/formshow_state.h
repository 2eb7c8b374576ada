#pragma once
// The print state FormShow leaves for the tests' small tables: 宋体 16 / 9 / 10 pt for the title,
// date and body, paper 12000 × 16000 twips, white paper, no About box on closing, the given style
// and title, and no result set yet.
#include <Velmora/core/print_state.h>

#include <QString>

namespace velmora::testing {

inline void setFormShowState(core::打印专用& s, int style, const QString& title = {}) {
    s = core::打印专用{};
    s.strBtName = s.strBrName = s.strBbName = QStringLiteral("宋体");
    s.intBtSize = 16;
    s.intBrSize = 9;
    s.intBbSize = 10;
    s.lonPaperW = 12000;
    s.lonPaperH = 16000;
    s.lonBack = 0xFFFFFF;
    s.strTitle = title;
    s.intStyle = std::int16_t(style);
    s.bolAbout = core::kTrue;
}

}  // namespace velmora::testing
