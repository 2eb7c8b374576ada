#pragma once
// A picture of a page of the printer's byte stream as the test reader's model prints it, one
// pixel a dot at 180 dpi: every character in the box the model gives its glyph (the printer's
// 24-dot characters, doubled where ESC W / ESC w say so, the FS S spacing left blank beside
// them), box-drawing characters as strokes to their glyph's edges, others drawn in AR PL UMing,
// on white paper with the paper's edge in grey. A gap the head leaves between two glyphs shows
// as white dots; the shapes are the font's, not a printer's pins.
#include "support/escp_reader.h"

#include <QImage>

namespace velmora::testing {

// The page on paper `widthDots` × `heightDots` (1/180 inch), a pixel a dot; the left margin of
// the printer is the paper's left edge.
QImage renderEscpPage(const EscpPage& page, int widthDots, int heightDots);

}  // namespace velmora::testing
