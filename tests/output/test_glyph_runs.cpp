// Lines drawn as glyph runs without shaping must put exactly the ink the shaped text put: the
// same glyphs at the same positions, on screen pictures and on PDF pages.
#include <Velmora/output/fonts.h>
#include <Velmora/output/grid_text.h>
#include <Velmora/output/qt_printer.h>

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace velmora::output;

namespace {

const char* const kLines[] = {
    "┏━━━━━┯━━━━━━━━━━┯━━━━┯━━━━━┓",
    "┃   编号   │        名称        │  规格  │   金额   ┃",
    "┠─────┼──────────┼────┼─────┨",
    "┃    100001│英雄订书机（经济装）│500张   │1323.66   ┃",
    "┃    100003│真彩回形针 A4 80g   │3×5cm   │  12.50   ┃",
    "┃ 25°C ±0.5│“引号” · 备注 memo  │office  │-0.25     ┃",
    "                                共993页  第12页",
    "┗━━━━━┷━━━━━━━━━━┷━━━━┷━━━━━┛",
};

// The same line drawn as text: what every line was drawn as before glyph runs.
GridLine asText(GridLine line) {
    line.glyphs.clear();
    return line;
}

struct FontCase {
    const char* label;
    const char* name;
    double points;
};

const FontCase kFonts[] = {
    {"Song9", "宋体", 9},      {"Song10", "宋体", 10},         {"Song10_5", "宋体", 10.5}, {"Song12", "宋体", 12},
    {"Hei10", "黑体", 10},     {"Kai10_5", "楷体_GB2312", 10.5}, {"FangSong11", "仿宋_GB2312", 11},
};

class GlyphRuns : public ::testing::TestWithParam<FontCase> {
protected:
    GlyphRuns() { ensureFonts(); }
    QFont font() const { return surfaceFont(QString::fromUtf8(GetParam().name), GetParam().points, false, false); }
};

// The glyphs a line records are the ones shaping gives its runs, and they sit where the shaped
// text puts them.
TEST_P(GlyphRuns, GlyphsAndPositionsAreTheShapedOnes) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(47244);  // 1200 dpi
    device.setDotsPerMeterY(47244);
    GridLayouter layouter(font(), &device);
    ASSERT_TRUE(layouter.onGrid());
    ASSERT_TRUE(layouter.face().isValid());
    int direct = 0;
    for (const char* text : kLines) {
        const GridLine line = layouter.layout(QString::fromUtf8(text));
        if (line.glyphs.empty()) continue;
        ++direct;
        const QPointF topLeft(123.456, 78.9);
        const QGlyphRun run = layouter.glyphRun(topLeft, line);
        // Shape every run on its own, as the painter's drawText does, and place it the same way.
        QList<quint32> shapedGlyphs;
        QList<QPointF> shapedPositions;

        for (const GridRun& r : line.runs) {
            QTextLayout shaped(r.text, layouter.font(), &device);
            shaped.beginLayout();
            shaped.createLine();
            shaped.endLayout();
            const QList<QGlyphRun> runs = shaped.glyphRuns();
            ASSERT_EQ(runs.size(), 1) << text;
            ASSERT_EQ(runs.front().rawFont().familyName(), layouter.face().familyName());
            const qreal x0 = int((topLeft.x() + r.x) * 64) / 64.0;
            const qreal y0 = int((topLeft.y() + layouter.metrics().ascent()) * 64) / 64.0;
            for (qsizetype k = 0; k < runs.front().glyphIndexes().size(); ++k) {
                shapedGlyphs.push_back(runs.front().glyphIndexes()[k]);
                shapedPositions.push_back(QPointF(x0 + runs.front().positions()[k].x(), y0));
            }
        }
        EXPECT_EQ(run.glyphIndexes(), shapedGlyphs) << text;
        EXPECT_EQ(run.positions(), shapedPositions) << text;
    }
    EXPECT_GE(direct, 6) << "the rules, the heading, the plain rows and the footer are drawn as glyph runs";
}

// A picture of every line drawn as glyph runs is the picture of the same lines drawn as text, at
// fractional positions and on a high-DPI image.
TEST_P(GlyphRuns, PicturesAreThoseOfTheShapedText) {
    for (const qreal ratio : {1.0, 2.0}) {
        QImage measure(1, 1, QImage::Format_RGB32);
        measure.setDotsPerMeterX(3780);  // 96 dpi
        measure.setDotsPerMeterY(3780);
        GridLayouter layouter(font(), &measure);
        QImage runs(QSize(900, 240) * ratio, QImage::Format_RGB32), text(runs.size(), QImage::Format_RGB32);
        for (QImage* image : {&runs, &text}) {
            image->setDevicePixelRatio(ratio);
            image->setDotsPerMeterX(3780);
            image->setDotsPerMeterY(3780);
            image->fill(Qt::white);
        }
        int direct = 0;
        {
            QPainter a(&runs), b(&text);
            a.setPen(Qt::black);
            b.setPen(Qt::black);
            qreal y = 3.3;
            for (const char* t : kLines) {
                const GridLine line = layouter.layout(QString::fromUtf8(t));
                if (!line.glyphs.empty()) ++direct;
                drawGridLine(a, QPointF(5.77, y), line, layouter);
                drawGridLine(b, QPointF(5.77, y), asText(line), layouter);
                y += layouter.lineStep() + 0.37;
            }
        }
        EXPECT_GE(direct, 6);
        EXPECT_EQ(runs, text) << "device pixel ratio " << ratio;
    }
}

INSTANTIATE_TEST_SUITE_P(MappedFonts, GlyphRuns, ::testing::ValuesIn(kFonts),
                         [](const auto& info) { return std::string(info.param.label); });

QByteArray render(const QString& pdf, const QString& stem) {
    QProcess p;
    p.start("pdftoppm", {"-r", "150", "-singlefile", pdf, stem});
    p.waitForFinished(60000);
    QFile f(stem + ".ppm");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString extractText(const QString& pdf, const QString& mode) {
    QProcess p;
    QStringList args{"-enc", "UTF-8", pdf, "-"};
    if (!mode.isEmpty()) args.prepend(mode);
    p.start("pdftotext", args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF page of glyph runs renders to the same pixels at 150 dpi as the page of shaped text, and
// pdftotext reads the same text from it, in reading order, raw order and layout.
TEST(GlyphRunsOnPaper, PdfPageIsThePageOfTheShapedText) {
    ensureFonts();
    QTemporaryDir dir;
    const QString runsPdf = dir.filePath("runs.pdf"), textPdf = dir.filePath("text.pdf");
    QtPrinter measuring;  // the printer's device: what the print job lays lines out on
    for (const QString& path : {runsPdf, textPdf}) {
        QPdfWriter writer(path);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QSizeF(1050, 802), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        qreal y = 150.3;
        for (const FontCase& f : kFonts) {
            GridLayouter layouter(surfaceFont(QString::fromUtf8(f.name), f.points, false, false), &writer);
            for (const char* t : kLines) {
                const GridLine line = layouter.layout(QString::fromUtf8(t));
                drawGridLine(painter, QPointF(472.49, y), path == runsPdf ? line : asText(line), layouter);
                y += layouter.lineStep();
            }
        }
    }
    const QByteArray a = render(runsPdf, dir.filePath("runs")), b = render(textPdf, dir.filePath("text"));
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a == b) << "the pages differ at 150 dpi";
    const QString text = extractText(runsPdf, {});
    EXPECT_TRUE(text.contains(QStringLiteral("英雄订书机（经济装）"))) << text.toStdString();
    EXPECT_EQ(text.toStdString(), extractText(textPdf, {}).toStdString());
    EXPECT_EQ(extractText(runsPdf, "-raw").toStdString(), extractText(textPdf, "-raw").toStdString());
    EXPECT_EQ(extractText(runsPdf, "-layout").toStdString(), extractText(textPdf, "-layout").toStdString());
}

class GlyphRunChoice : public ::testing::Test {
protected:
    GlyphRunChoice() {
        ensureFonts();
        device.setDotsPerMeterX(47244);
        device.setDotsPerMeterY(47244);
    }
    QImage device{1, 1, QImage::Format_RGB32};
};

// Characters a shaper may treat otherwise than by the font's own glyph keep the line as text.
TEST_F(GlyphRunChoice, LinesWithCharactersShapingMayChangeAreText) {
    GridLayouter layouter(surfaceFont("宋体", 10, false, false), &device);
    ASSERT_FALSE(layouter.layout(QStringLiteral("┃1234│名称┃")).glyphs.empty());
    const char16_t* const shapedOnly[] = {
        u"┃e\u0301│名称┃",   // a combining accent
        u"┃1\u20442│名称┃",  // the fraction slash turns the fraction features on
        u"┃a\u200db│名称┃",   // a joiner
        u"┃\u05d0│名称┃",     // a right-to-left letter
        u"┃\U00020000│名称┃",  // outside the Basic Multilingual Plane
    };
    for (const char16_t* text : shapedOnly)
        EXPECT_TRUE(layouter.layout(QString::fromUtf16(text)).glyphs.empty()) << QString::fromUtf16(text).toStdString();
}

TEST_F(GlyphRunChoice, BoldAndUnderlinedFontsDrawText) {
    for (const auto& [bold, underline] : {std::pair{true, false}, std::pair{false, true}}) {
        GridLayouter layouter(surfaceFont("宋体", 10, bold, underline), &device);
        EXPECT_FALSE(layouter.face().isValid());
        EXPECT_TRUE(layouter.layout(QStringLiteral("┃1234│名称┃")).glyphs.empty());
    }
}

// The recently laid-out lines handed out again are those a fresh layout gives, however the lines
// come and go.
TEST_F(GlyphRunChoice, RecentLinesAreTheFreshLayouts) {
    GridLayouter kept(surfaceFont("宋体", 10, false, false), &device);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 11; ++i) {
            const QString text = QString::fromUtf8(kLines[(i * 5 + round) % std::size(kLines)]) + QString::number(i % 4);
            GridLayouter fresh(surfaceFont("宋体", 10, false, false), &device);
            const GridLine a = kept.layout(text), b = fresh.layout(text);
            ASSERT_EQ(a.runs.size(), b.runs.size()) << text.toStdString();
            for (std::size_t k = 0; k < a.runs.size(); ++k) {
                EXPECT_EQ(a.runs[k].text, b.runs[k].text);
                EXPECT_EQ(a.runs[k].x, b.runs[k].x);
            }
            EXPECT_EQ(a.glyphs, b.glyphs) << text.toStdString();
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.bands.size(), b.bands.size());
        }
    }
}

}  // namespace
