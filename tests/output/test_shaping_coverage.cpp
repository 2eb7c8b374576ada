// Which glyphs a font's layout tables may change: read from small hand-made tables whose every
// lookup is known, and from the installed fonts the table fonts map to.
#include <Velmora/output/fonts.h>
#include <Velmora/output/grid_text.h>
#include <Velmora/output/shaping_coverage.h>

#include <QImage>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace velmora::output;

namespace {

// Big-endian table bytes, with offsets patched in once their targets are known.
class Table {
public:
    int size() const { return int(bytes_.size()); }
    int u16(int v) {
        const int at = size();
        bytes_.append(char((v >> 8) & 0xFF));
        bytes_.append(char(v & 0xFF));
        return at;
    }
    void u32(std::uint32_t v) {
        u16(int(v >> 16));
        u16(int(v & 0xFFFF));
    }
    void tag(const char* t) { bytes_.append(t, 4); }
    void patch(int at, int v) {
        bytes_[at] = char((v >> 8) & 0xFF);
        bytes_[at + 1] = char(v & 0xFF);
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A GSUB with three features: liga (a ligature of glyphs 10 and 11), ccmp (glyph 50 replaced)
// and frac (glyph 60 replaced; off unless a fraction slash asks for it).
QByteArray gsub(int minor = 0, std::uint32_t variations = 0) {
    Table t;
    t.u16(1);
    t.u16(minor);
    const int scripts = t.u16(0), features = t.u16(0), lookups = t.u16(0);
    if (minor >= 1) t.u32(variations);
    t.patch(scripts, t.size());
    t.u16(0);  // no scripts: the reading does not need them
    const int featureList = t.size();
    t.patch(features, featureList);
    t.u16(3);
    const char* tags[] = {"liga", "ccmp", "frac"};
    int featureOffsets[3];
    for (int i = 0; i < 3; ++i) {
        t.tag(tags[i]);
        featureOffsets[i] = t.u16(0);
    }
    for (int i = 0; i < 3; ++i) {
        t.patch(featureOffsets[i], t.size() - featureList);
        t.u16(0);  // feature parameters
        t.u16(1);
        t.u16(i);  // lookup i
    }
    const int lookupList = t.size();
    t.patch(lookups, lookupList);
    t.u16(3);
    int lookupOffsets[3];
    for (int& o : lookupOffsets) o = t.u16(0);
    // Lookup 0: the ligature 10 + 11.
    int lookup = t.size();
    t.patch(lookupOffsets[0], lookup - lookupList);
    t.u16(4);
    t.u16(0);
    t.u16(1);
    int subtableOffset = t.u16(0);
    int subtable = t.size();
    t.patch(subtableOffset, subtable - lookup);
    t.u16(1);
    const int coverage = t.u16(0);
    t.u16(1);
    const int set = t.u16(0);
    t.patch(coverage, t.size() - subtable);
    t.u16(1);
    t.u16(1);
    t.u16(10);
    const int ligatureSet = t.size();
    t.patch(set, ligatureSet - subtable);
    t.u16(1);
    const int ligature = t.u16(0);
    t.patch(ligature, t.size() - ligatureSet);
    t.u16(99);  // the ligature glyph
    t.u16(2);
    t.u16(11);
    // Lookups 1 and 2: single substitutions of 50 and 60.
    for (int i = 1; i <= 2; ++i) {
        lookup = t.size();
        t.patch(lookupOffsets[i], lookup - lookupList);
        t.u16(1);
        t.u16(0);
        t.u16(1);
        subtableOffset = t.u16(0);
        subtable = t.size();
        t.patch(subtableOffset, subtable - lookup);
        t.u16(1);
        const int cov = t.u16(0);
        t.u16(1);  // delta
        t.patch(cov, t.size() - subtable);
        t.u16(1);
        t.u16(1);
        t.u16(i == 1 ? 50 : 60);
    }
    return t.bytes();
}

// A GDEF whose glyph classes make 70 to 72 marks and 80 a ligature.
QByteArray gdef() {
    Table t;
    t.u16(1);
    t.u16(0);
    const int classes = t.u16(0);
    t.u16(0);
    t.u16(0);
    t.u16(0);
    t.patch(classes, t.size());
    t.u16(2);
    t.u16(2);
    t.u16(70);
    t.u16(72);
    t.u16(3);
    t.u16(80);
    t.u16(80);
    t.u16(2);
    return t.bytes();
}

TEST(ShapingCoverage, ReadsWhatTheDefaultFeaturesTouch) {
    const ShapingCoverage c = ShapingCoverage::fromTables(gsub(), {}, gdef(), false);
    ASSERT_TRUE(c.known());
    EXPECT_TRUE(c.touches(50)) << "ccmp is on by default";
    EXPECT_FALSE(c.touches(60)) << "frac is off by default";
    EXPECT_TRUE(c.touches(70));
    EXPECT_TRUE(c.touches(72)) << "marks";
    EXPECT_FALSE(c.touches(80)) << "a ligature glyph class is no mark";
    EXPECT_FALSE(c.touches(10)) << "a ligature's first glyph alone is left alone";
    EXPECT_TRUE(c.startsPair(10));
    EXPECT_TRUE(c.touchesPair(10, 11));
    EXPECT_FALSE(c.touchesPair(10, 12));
    EXPECT_FALSE(c.touchesPair(11, 10));
    EXPECT_FALSE(c.startsPair(11));
    EXPECT_FALSE(c.touches(11));
}

TEST(ShapingCoverage, WhatCannotBeReadTouchesEverything) {
    const struct {
        const char* what;
        ShapingCoverage coverage;
    } cases[] = {
        {"unread", ShapingCoverage()},
        {"a table cut short", ShapingCoverage::fromTables(gsub().left(40), {}, {}, false)},
        {"an unknown version", ShapingCoverage::fromTables(QByteArray("\x00\x02\x00\x00\x00\x0a\x00\x0c\x00\x0e", 10), {}, {}, false)},
        {"feature variations", ShapingCoverage::fromTables(gsub(1, 64), {}, {}, false)},
        {"Apple's layout tables", ShapingCoverage::fromTables({}, {}, {}, true)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.coverage.known()) << c.what;
        EXPECT_TRUE(c.coverage.touches(3)) << c.what;
        EXPECT_TRUE(c.coverage.touchesPair(3, 4)) << c.what;
    }
    EXPECT_TRUE(ShapingCoverage::fromTables(gsub(1, 0), {}, {}, false).known()) << "no feature variations";
    EXPECT_TRUE(ShapingCoverage::fromTables({}, {}, {}, false).known()) << "no tables: nothing is touched";
}

// In the installed fonts the table fonts map to, the characters of a table (digits, ideographs,
// box drawing, CJK punctuation) are left alone, so their lines are drawn as glyph runs.
TEST(ShapingCoverage, TableCharactersOfTheMappedFontsAreLeftAlone) {
    ensureFonts();
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(47244);
    device.setDotsPerMeterY(47244);
    for (const char* name : {"宋体", "黑体", "楷体_GB2312"}) {
        GridLayouter layouter(surfaceFont(QString::fromUtf8(name), 10, false, false), &device);
        const QRawFont& face = layouter.face();
        ASSERT_TRUE(face.isValid()) << name;
        const ShapingCoverage c = ShapingCoverage::of(face);
        ASSERT_TRUE(c.known()) << name;
        for (const QChar ch : QStringLiteral("0123456789.-┃│┠─┼┨┏━┯┓┗┷┛商品名称（）：、年月日共页第 ")) {
            const QList<quint32> glyphs = face.glyphIndexesForString(QString(ch));
            ASSERT_EQ(glyphs.size(), 1);
            EXPECT_FALSE(c.touches(glyphs.front())) << name << " U+" << std::hex << unsigned(ch.unicode());
        }
    }
}

}  // namespace
