#pragma once
// Which glyphs of a font its OpenType layout tables can change when horizontal text is shaped.
//
// A shaper applies a font's substitutions (GSUB) and positionings (GPOS) lookup by lookup, and
// every lookup starts only at a glyph listed in one of its coverage tables. A line whose glyphs
// are all outside every coverage table of the features a shaper turns on by default, and that
// holds no mark glyph (GDEF), therefore shapes to the font's own glyphs for its characters with
// their own advances: it can be drawn from those without shaping it again. Ligatures are read
// closer: one of several glyphs needs its second glyph right after the first, so it touches only
// a line holding that pair (fonts with Chinese glyphs carry ligatures of Latin letters with
// combining accents, which would otherwise rule out every Latin letter). Mark attachments apply
// only where a mark is.
//
// Read conservatively: every feature that is not known to be off by default counts, every
// coverage table of a lookup counts (not only the first one of its input), and a table that cannot
// be read, feature variations and Apple's layout tables make the whole font count as touched.
#include <Velmora/velmora_output_export.h>

#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

class QRawFont;

namespace velmora::output {

class VELMORA_OUTPUT_EXPORT ShapingCoverage {
public:
    // Everything touched: what a font gets whose tables were not read.
    ShapingCoverage() = default;
    // Reads the tables of `face`.
    static ShapingCoverage of(const QRawFont& face);
    // Reads tables given as their bytes (empty: the font has no such table); for tests.
    static ShapingCoverage fromTables(const QByteArray& gsub, const QByteArray& gpos, const QByteArray& gdef,
                                      bool hasAppleLayout);

    // Whether the tables were read. Unread, every glyph counts as touched.
    bool known() const { return known_; }
    // Whether shaping may change `glyph` or what follows it, wherever it stands.
    bool touches(std::uint32_t glyph) const;
    // Whether `glyph` begins a ligature, which touches the line when its second glyph follows.
    bool startsPair(std::uint32_t glyph) const;
    bool touchesPair(std::uint32_t first, std::uint32_t second) const;

private:
    using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    bool known_ = false;
    Ranges ranges_;      // sorted, merged, inclusive
    Ranges pairStarts_;  // the first glyphs of pairs_, as ranges
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs_;  // sorted
};

}  // namespace velmora::output
