#pragma once
// A picture of a page of the printer's byte stream as the test reader reads it: every run at the
// position and in the size its commands give (the printer's 24-dot characters, doubled where
// ESC W / ESC w say so), each character filling its cells, drawn in AR PL UMing on white paper
// (box-drawing characters as strokes to their cells' edges) with the paper's edge in grey.
// It shows where the stream puts the text; the shapes are the font's, not a printer's pins.
#include "support/escp_reader.h"

#include <QImage>

namespace velmora::testing {

// The page on paper `widthDots` × `heightDots` (1/180 inch), at `dpi` pixels an inch; the left
// margin of the printer is the paper's left edge.
QImage renderEscpPage(const EscpPage& page, int widthDots, int heightDots, int cellDots, double dpi);

}  // namespace velmora::testing
