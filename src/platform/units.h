#pragma once
// Units and limits every layer counts with, written once.
//
// Lengths on paper and screen are twips: 1440 an inch, 20 a point. Millimetres a user types or
// reads (the margin box, paper sizes in messages) are 56.7 twips each, as the windows have always
// counted them; a paper size defined in millimetres (A4 is 210 × 297 mm) converts exactly.
#include <cstdint>

namespace velmora::platform {

inline constexpr double kTwipsPerInch = 1440;
inline constexpr double kPointsPerInch = 72;
inline constexpr double kTwipsPerPoint = 20;
inline constexpr double kTwipsPerUserMillimetre = 56.7;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kTwipsPerMillimetre = kTwipsPerInch / kMillimetresPerInch;

// A screen's logical dots per inch where no screen or device says: Qt's and X11's standard.
inline constexpr double kStandardDpi = 96;

// The largest page a PDF holds and the printer takes: 200 inches a side.
inline constexpr int kMaxPageTwips = 288000;
inline constexpr double kMaxPagePoints = kMaxPageTwips / kTwipsPerPoint;
// The same in millimetres: 5080.
inline constexpr double kMaxPageMillimetres = kMaxPageTwips / kTwipsPerMillimetre;

// Data rows a table holds: intLine, the bottom rule's index 6 + rows, stays 16-bit.
inline constexpr std::int64_t kMaxDataRows = 32761;
// How far a result set reads: the first row past what a table holds (row 32,762), so that no
// query runs unbounded and the count still tells that the result is too large.
inline constexpr std::int64_t kReadRowLimit = kMaxDataRows + 1;
// Widest column, in half-width cells; a declared size beyond it would make every row enormous.
inline constexpr std::int64_t kMaxColumnCells = 32766;

}  // namespace velmora::platform
