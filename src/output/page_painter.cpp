#include "output/page_painter.h"

#include "core/cells.h"
#include "core/print_state.h"
#include "core/numbers.h"
#include "core/page_range.h"

#include <algorithm>
#include <cmath>

namespace velmora::preview {

namespace {

QString line(const capture::TableText& t, std::size_t i) { return QString::fromStdString(t.strLines[i]); }

// Trims blanks only, as the title box's trimming does; tabs and other spaces stay.
QString trimBlanks(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' ')) ++b;
    while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
    return text.mid(b, e - b);
}

void setColour(PreviewTarget& t, std::uint32_t colour) {
    if (t.setTextColour) t.setTextColour(colour);
}

void bodyFont(platform::TextSurface& s, const 打印专用& st) {
    s.setFontName(st.strBbName);
    s.setFontSize(st.intBbSize);
    s.setFontBold(false);
}

void drawRuler(PreviewTarget& t, const 打印专用& st) {
    auto& s = t.surface;
    s.setCurrentY(20);
    if (isTrue(st.bolFanfold)) {
        setColour(t, kRed);
        s.setFontName(QStringLiteral("仿宋_GB2312"));
        s.setFontSize(11);
        s.setCurrentX(0);
        s.print(QString::fromUtf8(kNarrowPaperRuler), true);
        setColour(t, kBlack);
        s.print(QString::fromUtf8(kWidePaperRuler), false);
        s.print(QString::fromUtf8(kWidePaperRulerTail), true);
    } else {
        s.setFontName(QStringLiteral("宋体"));
        s.setFontSize(9);
        const double w = s.textWidth(QString::fromUtf8(kSheetRuler));
        s.setCurrentX((double(st.lonPaperW) - st.lonLeft - w) / 2);
        const std::pair<const char*, std::uint32_t> pieces[] = {
            {"纸张 ", kBlue}, {"-->", kMagenta}, {"|", kRed}, {"<--", kMagenta}, {" 中点", kBlue}};
        for (std::size_t i = 0; i < std::size(pieces); ++i) {
            setColour(t, pieces[i].second);
            s.print(QString::fromUtf8(pieces[i].first), i + 1 == std::size(pieces));
        }
    }
    s.print(QString(), true);
}

}  // namespace

QString titleLine(const QString& titleBox) {
    std::string box = titleBox.toStdString();
    capture::blankControlCharacters(box);
    const QString t = trimBlanks(QString::fromStdString(box));
    return t.isEmpty() ? QString() : QStringLiteral(" ") + t + QStringLiteral(" ");
}

QString pageNumberLine(const QString& strIndent, int pages, const QString& pageBox) {
    return strIndent + QStringLiteral("共") + QString::number(pages) + QStringLiteral("页  第") + pageBox +
           QStringLiteral("页      ");
}

void drawTitleLines(platform::TextSurface& s, PreviewInput& in, std::int32_t lonTableW) {
    const auto& st = in.state;
    const int v = in.scroll;
    if (v <= 0) {
        const QString title = titleLine(in.titleBox);
        in.table.strLines[0] = title.toStdString();
        bodyFont(s, st);
        s.setFontName(st.strBtName);
        s.setFontSize(st.intBtSize);
        s.setFontBold(isTrue(st.bolBtBold));
        s.setFontUnderline(isTrue(st.bolBtUnder));
        s.setCurrentX((lonTableW - s.textWidth(title + QStringLiteral(" "))) / 2);
        s.print(title, true);
        s.setFontUnderline(false);
    }
    if (v <= 1) {
        s.setFontName(st.strBrName);
        s.setFontSize(st.intBrSize);
        s.setFontBold(isTrue(st.bolBrBold));
        s.print(line(in.table, 1), true);
        s.print(QStringLiteral(" "), false);
    }
    if (v <= 2) {
        s.setFontName(st.strBrName);
        s.setFontSize(st.intBrSize);
        s.setFontBold(isTrue(st.bolBrBold));
        s.print(line(in.table, 2), true);
        bodyFont(s, st);
    }
    if (v <= 3) s.print(line(in.table, 3), true);
    if (v <= 4) s.print(line(in.table, 4), true);
}

void drawHeadRows(platform::TextSurface& s, const PreviewInput& in) {
    if (in.scroll <= 0) s.print(line(in.table, 3), true);
    if (in.scroll <= 1) s.print(line(in.table, 4), true);
}

PreviewResult drawPreview(PreviewTarget& t, PreviewInput& in) {
    PreviewResult out;
    auto& table = in.table;
    if (!table.built()) return out;
    auto& st = in.state;
    auto& s = t.surface;
    const double page = pageBoxNumber(in.pageBox);

    const PageRange range = setPageRange({in.style, page, in.scroll, in.lonRows1, in.lonRowsN, table.intLine});
    out.lonTopLine = range.lonTopLine;
    out.lonEndLine = range.lonEndLine;

    if (t.clear) t.clear();
    s.setScale(-double(st.lonLeft), 0, t.width - st.lonLeft, t.height);
    drawRuler(t, st);

    setColour(t, st.lonFore);
    bodyFont(s, st);
    out.lonTableW = toInt32(s.textWidth(line(table, 5)));
    const std::int16_t hB = toInt16(s.textHeight(QString::fromUtf8("文本行高")));

    std::int32_t first;
    if (isContinuationPage(in.style, page)) {
        if (in.scroll < 2) drawHeadRows(s, in);
        first = out.lonTopLine;
    } else {
        if (in.scroll < 5) drawTitleLines(s, in, out.lonTableW);
        first = out.lonTopLine > 5 ? out.lonTopLine : 6;
    }

    // Indices beyond one canvas height below lonTopLine cannot be seen and are skipped; the loop
    // only visits the visible ones.
    const double bound = double(out.lonTopLine) + t.height / std::max<double>(hB, 1);
    // Fractional page numbers can put the range before the table; nothing lies above line 0.
    const std::int64_t from = std::max<std::int64_t>({first, out.lonTopLine, 0});
    const std::int64_t to = std::min<std::int64_t>(out.lonEndLine, std::int64_t(std::floor(bound)));
    const QString rule = line(table, 5);
    for (std::int64_t i = from; i <= to; ++i) {
        if (i < out.lonEndLine) {
            s.print(rule, true);
            s.print(line(table, std::size_t(i)), true);
        } else {
            s.print(line(table, std::size_t(table.intLine)), true);
            s.print(pageNumberLine(in.strIndent, st.intPages, in.pageBox), true);
        }
    }
    st.lonI = std::int32_t(std::max<std::int64_t>(first, out.lonEndLine + 1));
    out.drawn = true;
    return out;
}

}  // namespace velmora::preview
