#pragma once
// The stored values of one Velmora control, one per property, and what the control does with them
// without a window: creation defaults, loading and saving through a property bag, and the copy
// into the print state record that FormShow makes.
#include <Velmora/velmora_session_export.h>

#include <Velmora/core/numbers.h>
#include <Velmora/core/print_state.h>
#include <Velmora/platform/units.h>

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

namespace velmora::session {

class PropertyBag;

struct VELMORA_SESSION_EXPORT VelmoraProperties {
    QFont fntBT;  // title
    QFont fntBR;  // date line
    QFont fntBB;  // table body
    std::uint32_t ForeColor = 0;           // 0x00BBGGRR
    std::int16_t intBYS = 0;               // table style, 0..2 expected but not enforced
    std::uint32_t BackColor = 0xFFFFFF;    // 0x00BBGGRR
    std::int32_t lonYW = 21000;            // paper width, twips
    std::int32_t lonYH = 16032;            // paper height, twips
    QString strBgBT;                       // table title
    core::Flag bolBgXH = core::kFalse;                 // sequence-number column
    QPointer<QObject> RdoReslutset;
    QPointer<QObject> DaoReslutset;
    QPointer<QObject> DyReslutset;         // the result set to print
    core::Flag AboutEnable = core::kFalse;
    core::Flag bolBgJD = core::kFalse;                 // simple print mode

    // Creation defaults: three copies of the ambient font, black on white, style 0, paper
    // 21000 × 16032 twips, no title, switches off, no result sets.
    static VelmoraProperties defaults(const QFont& ambient);
};

// Loads every property from its key in the store order; a missing or unreadable key gives the
// default (fonts: `ambient`). Result sets are never stored: they read as none.
VELMORA_SESSION_EXPORT VelmoraProperties readProperties(PropertyBag& bag, const QFont& ambient);
// Saves every property under its key in the store order, skipping values equal to their default.
// Result sets are live objects of the host and are never written.
VELMORA_SESSION_EXPORT void writeProperties(const VelmoraProperties& props, PropertyBag& bag, const QFont& ambient);

// The keys of the property store, in their order.
VELMORA_SESSION_EXPORT const QStringList& propertyKeys();

// A font's size in whole points, as the print state holds it: the size to four decimals rounded
// to the nearest whole point, ties to the even neighbour (10.5 → 10, 11.5 → 12). A font sized in
// pixels converts by `dpi`. The result is kept within the 16-bit range.
VELMORA_SESSION_EXPORT std::int16_t wholePoints(const QFont& font, double dpi = platform::kStandardDpi);

// The one rounding of the control's arithmetic (halves to even), also under this namespace.
using core::roundHalfEven;

// FormShow steps 1–8: recognises the kind of DyReslutset and copies the properties into the
// print state record, in the order the record documents. Step 9 (the window) is the caller's.
VELMORA_SESSION_EXPORT void fillPrintState(const VelmoraProperties& props, core::打印专用& state, double dpi = platform::kStandardDpi);

// What FormShow puts into the print state before the preview opens: fillPrintState, then the
// body font checked against the host's font family `ambientFamily`. A host's font is usually a
// Latin one (DejaVu Sans) whose digits and box-drawing characters leave the cell grid, so that
// every print would be refused: a table body in the host's font takes 宋体 then, when an installed
// font stands for it. A body font chosen on purpose stays (the print job refuses it with its
// message); the title and date line keep their fonts.
VELMORA_SESSION_EXPORT void fillPrintStateForShow(const VelmoraProperties& props, core::打印专用& state, double dpi, const QString& ambientFamily);

}  // namespace velmora::session
