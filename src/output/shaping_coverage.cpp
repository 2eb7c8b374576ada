#include <Velmora/output/shaping_coverage.h>

#include <QRawFont>

#include <algorithm>
#include <cstring>

namespace velmora::output {

namespace {

// Features a shaper leaves off in horizontal text unless asked for them (the fraction features
// come on only around U+2044, which the grid's direct drawing never takes).
bool offByDefault(const char tag[4]) {
    static const char* const off[] = {
        "aalt", "afrc", "c2pc", "c2sc", "case", "cpct", "cpsp", "cswh", "dlig", "dnom", "expt", "falt", "frac",
        "fwid", "halt", "hist", "hkna", "hlig", "hngl", "hojo", "hwid", "jalt", "jp04", "jp78", "jp83", "jp90",
        "lnum", "mgrk", "nalt", "nlck", "numr", "onum", "opbd", "ordn", "ornm", "palt", "pcap", "pkna", "pnum",
        "pwid", "qwid", "ruby", "salt", "sinf", "smcp", "smpl", "subs", "sups", "swsh", "titl", "tnam", "tnum",
        "trad", "twid", "unic", "valt", "vert", "vhal", "vkna", "vkrn", "vpal", "vrt2", "vrtr", "zero"};
    for (const char* o : off)
        if (std::memcmp(o, tag, 4) == 0) return true;
    const bool digits = tag[2] >= '0' && tag[2] <= '9' && tag[3] >= '0' && tag[3] <= '9';
    return digits && ((tag[0] == 's' && tag[1] == 's') || (tag[0] == 'c' && tag[1] == 'v'));  // ss01.., cv01..
}

// Big-endian reads that fail instead of reading past the table.
class Reader {
public:
    explicit Reader(const QByteArray& data) : p_(reinterpret_cast<const unsigned char*>(data.constData())), n_(std::size_t(data.size())) {}
    bool ok() const { return ok_; }
    std::size_t size() const { return n_; }
    std::uint16_t u16(std::size_t at) {
        if (at + 2 > n_) return fail();
        return std::uint16_t((p_[at] << 8) | p_[at + 1]);
    }
    std::uint32_t u32(std::size_t at) {
        if (at + 4 > n_) return fail();
        return (std::uint32_t(p_[at]) << 24) | (std::uint32_t(p_[at + 1]) << 16) | (std::uint32_t(p_[at + 2]) << 8) | p_[at + 3];
    }
    const char* tag(std::size_t at) {
        if (at + 4 > n_) {
            fail();
            return "    ";
        }
        return reinterpret_cast<const char*>(p_ + at);
    }

private:
    std::uint16_t fail() {
        ok_ = false;
        return 0;
    }
    const unsigned char* p_;
    std::size_t n_;
    bool ok_ = true;
};

using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

void readCoverage(Reader& r, std::size_t at, Ranges& out) {
    const std::uint16_t format = r.u16(at);
    const std::uint16_t count = r.u16(at + 2);
    if (format == 1) {
        for (std::size_t i = 0; i < count && r.ok(); ++i) {
            const std::uint16_t g = r.u16(at + 4 + 2 * i);
            out.emplace_back(g, g);
        }
    } else if (format == 2) {
        for (std::size_t i = 0; i < count && r.ok(); ++i) {
            const std::uint16_t first = r.u16(at + 4 + 6 * i), last = r.u16(at + 6 + 6 * i);
            if (first <= last) out.emplace_back(first, last);
        }
    } else {
        r.u16(r.size());  // an unknown format: fail
    }
}

// Every glyph a class definition table puts in `wanted`.
void readClass(Reader& r, std::size_t at, std::uint16_t wanted, Ranges& out) {
    const std::uint16_t format = r.u16(at);
    if (format == 1) {
        const std::uint16_t start = r.u16(at + 2), count = r.u16(at + 4);
        for (std::size_t i = 0; i < count && r.ok(); ++i)
            if (r.u16(at + 6 + 2 * i) == wanted) out.emplace_back(start + i, start + i);
    } else if (format == 2) {
        const std::uint16_t count = r.u16(at + 2);
        for (std::size_t i = 0; i < count && r.ok(); ++i)
            if (r.u16(at + 8 + 6 * i) == wanted) out.emplace_back(r.u16(at + 4 + 6 * i), r.u16(at + 6 + 6 * i));
    } else {
        r.u16(r.size());
    }
}

// The glyphs of a coverage table in coverage-index order.
std::vector<std::uint32_t> coverageGlyphs(Reader& r, std::size_t at) {
    Ranges ranges;
    readCoverage(r, at, ranges);
    std::vector<std::uint32_t> glyphs;
    for (const auto& [first, last] : ranges)
        for (std::uint32_t g = first; g <= last && glyphs.size() < 0x10000; ++g) glyphs.push_back(g);
    return glyphs;
}

// What one lookup subtable may change, whatever its kind. A ligature needs its next component
// right after its first glyph (when the lookup skips nothing but marks, of which a direct line
// has none), so a ligature of several glyphs counts as that pair; a mark attachment applies at
// the mark, so only the mark coverage counts. Everything else counts at every glyph of every
// coverage table it has. `extension` is the lookup type that wraps another one (7 in GSUB, 9 in
// GPOS).
void readSubtable(Reader& r, std::size_t at, std::uint16_t type, std::uint16_t extension, bool gsub, bool adjacent,
                  Ranges& out, Pairs& pairs, int depth = 0) {
    if (type == extension) {
        if (depth > 0) {
            r.u16(r.size());
            return;
        }
        readSubtable(r, at + r.u32(at + 4), r.u16(at + 2), extension, gsub, adjacent, out, pairs, depth + 1);
        return;
    }
    const std::uint16_t format = r.u16(at);
    const bool context = type == (gsub ? 5 : 7);
    const bool chained = type == (gsub ? 6 : 8);
    const bool reverse = gsub && type == 8;
    if ((context || chained) && format == 3) {
        std::size_t p = at + 2;
        const int lists = chained ? 3 : 1;  // backtrack, input, lookahead
        for (int list = 0; list < lists && r.ok(); ++list) {
            const std::uint16_t count = r.u16(p);
            const std::size_t first = context ? p + 4 : p + 2;  // context: glyphCount, seqLookupCount
            for (std::size_t i = 0; i < count && r.ok(); ++i) readCoverage(r, at + r.u16(first + 2 * i), out);
            p = first + 2 * count;
        }
        return;
    }
    if (reverse) {
        readCoverage(r, at + r.u16(at + 2), out);
        std::size_t p = at + 4;
        for (int list = 0; list < 2 && r.ok(); ++list) {
            const std::uint16_t count = r.u16(p);
            for (std::size_t i = 0; i < count && r.ok(); ++i) readCoverage(r, at + r.u16(p + 2 + 2 * i), out);
            p += 2 + 2 * count;
        }
        return;
    }
    if (gsub && type == 4 && format == 1 && adjacent) {
        const std::vector<std::uint32_t> firsts = coverageGlyphs(r, at + r.u16(at + 2));
        const std::uint16_t sets = r.u16(at + 4);
        for (std::size_t i = 0; i < sets && i < firsts.size() && r.ok(); ++i) {
            const std::size_t set = at + r.u16(at + 6 + 2 * i);
            const std::uint16_t ligatures = r.u16(set);
            for (std::size_t k = 0; k < ligatures && r.ok(); ++k) {
                const std::size_t ligature = set + r.u16(set + 2 + 2 * k);
                if (r.u16(ligature + 2) < 2) out.emplace_back(firsts[i], firsts[i]);
                else pairs.emplace_back(firsts[i], r.u16(ligature + 4));
            }
        }
        return;
    }
    // Every other subtable has its (first glyph's) coverage right after its format.
    readCoverage(r, at + r.u16(at + 2), out);
}

// The coverage of every lookup that a feature on by default uses.
bool readLayout(const QByteArray& table, bool gsub, Ranges& out, Pairs& pairs) {
    if (table.isEmpty()) return true;
    Reader r(table);
    const std::uint16_t major = r.u16(0), minor = r.u16(2);
    if (major != 1) return false;
    if (minor >= 1 && r.u32(10) != 0) return false;  // feature variations may swap lookups in
    const std::size_t features = r.u16(6), lookups = r.u16(8);
    std::vector<bool> used(r.u16(lookups), false);
    const std::uint16_t featureCount = r.u16(features);
    for (std::size_t i = 0; i < featureCount && r.ok(); ++i) {
        const std::size_t record = features + 2 + 6 * i;
        if (offByDefault(r.tag(record))) continue;
        const std::size_t feature = features + r.u16(record + 4);
        const std::uint16_t indices = r.u16(feature + 2);
        for (std::size_t k = 0; k < indices && r.ok(); ++k) {
            const std::uint16_t index = r.u16(feature + 4 + 2 * k);
            if (index >= used.size()) return false;
            used[index] = true;
        }
    }
    const std::uint16_t extension = gsub ? 7 : 9;
    for (std::size_t i = 0; i < used.size() && r.ok(); ++i) {
        if (!used[i]) continue;
        const std::size_t lookup = lookups + r.u16(lookups + 2 + 2 * i);
        const std::uint16_t type = r.u16(lookup), flags = r.u16(lookup + 2), subtables = r.u16(lookup + 4);
        // Only right-to-left and skipped marks keep a ligature's components next to each other.
        const bool adjacent = (flags & ~std::uint16_t(0x0009)) == 0;
        for (std::size_t k = 0; k < subtables && r.ok(); ++k)
            readSubtable(r, lookup + r.u16(lookup + 6 + 2 * k), type, extension, gsub, adjacent, out, pairs);
    }
    return r.ok();
}

// Mark glyphs (class 3 of the glyph class definition), which shapers give no advance.
bool readMarks(const QByteArray& gdef, Ranges& out) {
    if (gdef.isEmpty()) return true;
    Reader r(gdef);
    if (r.u16(0) != 1) return false;
    const std::uint16_t classes = r.u16(4);
    if (classes != 0) readClass(r, classes, 3, out);
    return r.ok();
}

// Sorted, with overlapping and touching ranges joined.
Ranges merged(Ranges ranges) {
    std::sort(ranges.begin(), ranges.end());
    Ranges out;
    for (const auto& range : ranges) {
        if (!out.empty() && range.first <= out.back().second + 1) out.back().second = std::max(out.back().second, range.second);
        else out.push_back(range);
    }
    return out;
}

bool inRanges(const Ranges& ranges, std::uint32_t glyph) {
    auto it = std::upper_bound(ranges.begin(), ranges.end(), glyph,
                               [](std::uint32_t g, const std::pair<std::uint32_t, std::uint32_t>& r) { return g < r.first; });
    return it != ranges.begin() && glyph <= std::prev(it)->second;
}

}  // namespace

ShapingCoverage ShapingCoverage::of(const QRawFont& face) {
    if (!face.isValid()) return {};
    const bool apple = !face.fontTable("morx").isEmpty() || !face.fontTable("mort").isEmpty() ||
                       !face.fontTable("kerx").isEmpty() || !face.fontTable("kern").isEmpty();
    return fromTables(face.fontTable("GSUB"), face.fontTable("GPOS"), face.fontTable("GDEF"), apple);
}

ShapingCoverage ShapingCoverage::fromTables(const QByteArray& gsub, const QByteArray& gpos, const QByteArray& gdef,
                                            bool hasAppleLayout) {
    ShapingCoverage c;
    if (hasAppleLayout) return c;
    Ranges ranges;
    Pairs pairs;
    if (!readLayout(gsub, true, ranges, pairs) || !readLayout(gpos, false, ranges, pairs) || !readMarks(gdef, ranges))
        return c;
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    c.pairs_ = std::move(pairs);
    for (const auto& pair : c.pairs_) c.pairStarts_.emplace_back(pair.first, pair.first);
    c.ranges_ = merged(std::move(ranges));
    c.pairStarts_ = merged(std::move(c.pairStarts_));
    c.known_ = true;
    return c;
}

bool ShapingCoverage::touches(std::uint32_t glyph) const { return !known_ || inRanges(ranges_, glyph); }

bool ShapingCoverage::startsPair(std::uint32_t glyph) const { return !known_ || inRanges(pairStarts_, glyph); }

bool ShapingCoverage::touchesPair(std::uint32_t first, std::uint32_t second) const {
    return !known_ || std::binary_search(pairs_.begin(), pairs_.end(), std::make_pair(first, second));
}

}  // namespace velmora::output
