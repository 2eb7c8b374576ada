#pragma once
// 打印专用: the record that a control and all its windows share. Plain data with public fields;
// the sessions and windows read and write them, layout and drawing read only the values
// core::pageFormat copies out. Each Velmora control has its own (Velmora::printState()),
// and so has each headless print and each velmora-print run; a control's fields keep their values
// between openings of its preview window. Whoever works on a record is handed it (session::Context).
#include <Velmora/velmora_core_export.h>

#include <Velmora/platform/resultset.h>

#include <QPointer>
#include <QString>

#include <cstdint>

namespace velmora::core {

// 16-bit flags: true is -1, false 0; readers compare with -1, so nothing else is ever stored.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
constexpr Flag toFlag(bool b) { return b ? kTrue : kFalse; }
constexpr bool isTrue(Flag f) { return f != 0; }

struct 打印专用 {
    QPointer<platform::ResultSet> objRdoSet;  // the result set when strSetKind is "RDO"
    QPointer<platform::ResultSet> objDaoSet;  // the recordset when strSetKind is "DAO"
    std::int16_t intCopies = 0;
    std::int16_t intFromPage = 0;
    std::int16_t intToPage = 0;
    std::int16_t intPages = 0;
    std::int16_t intPrnMode = 0;  // 1: pause after every page; 0: after every fifth
    Flag bolFanfold = kFalse;     // continuous fanfold paper in use
    QString strBbName;            // body font
    std::int16_t intBbSize = 0;
    QString strBtName;  // title font
    std::int16_t intBtSize = 0;
    Flag bolBtBold = kFalse;
    Flag bolBtUnder = kFalse;
    QString strBrName;  // date-line font
    std::int16_t intBrSize = 0;
    Flag bolBrBold = kFalse;
    // The nine font values as FormShow took them from the control.
    QString strBbName0;
    std::int16_t intBbSize0 = 0;
    QString strBtName0;
    std::int16_t intBtSize0 = 0;
    Flag bolBtBold0 = kFalse;
    Flag bolBtUnder0 = kFalse;
    QString strBrName0;
    std::int16_t intBrSize0 = 0;
    Flag bolBrBold0 = kFalse;
    QString strTitle;
    QString strSetKind;  // "RDO", "DAO" or empty
    Flag bolAbout = kFalse;
    std::uint32_t lonFore = 0;  // 0x00BBGGRR
    std::uint32_t lonBack = 0;
    std::int16_t intStyle = 0;    // 0 不分页, 1 分页单标题, 2 分页多标题
    std::int32_t lonPaperW = 0;   // twips, includes the left margin once one is set
    std::int32_t lonPaperH = 0;   // twips
    Flag bolSeqNo = kFalse;
    Flag bolSimple = kFalse;
    std::int32_t lonLeft = 0;     // left margin, twips
    Flag intSetupOK = kFalse;     // the print settings dialog was confirmed
};

}  // namespace velmora::core
