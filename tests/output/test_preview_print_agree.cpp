// The preview and the print of one page agree: a table built from a real SQLite file is drawn as
// the preview window draws it (drawPreview on a real canvas) and printed to PDF by the print job;
// page N of the PDF, read back with pdftotext and rendered with pdftoppm at the canvas's
// resolution, holds the planned lines of page N in order, as the preview does, and its lines'
// ink lies on the same pixel rows as the preview's (measured from the table's top rule: the
// preview has its paper ruler above the page and the paper has its top margin).
#include <Velmora/core/page_layout.h>
#include <Velmora/core/print_state.h>
#include <Velmora/core/table_builder.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/page_painter.h>
#include <Velmora/output/page_plan.h>
#include <Velmora/output/qt_printer.h>
#include <Velmora/output/twips.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/session/print_job.h>
#include "support/job_fixture.h"
#include "support/pdf_readback.h"
#include "support/recording_printer.h"
#include "support/sqlite_fixture.h"
#include <Velmora/widgets/canvas.h>

#include <QDate>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

constexpr int kRows = 100;         // three pages in both paged styles on A4 in 10 pt
constexpr int kTolerancePx = 2;    // at the canvas's resolution (96 dpi offscreen)
constexpr int kDarkGrey = 160;     // a pixel at or below this grey is ink

// 货品 1..100 with a name and two numbers, built into a ruled table the way the window builds it.
const char* kGoods =
    "CREATE TABLE 货品(编号 INTEGER, 名称 VARCHAR(8), 数量 INTEGER, 金额 REAL);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)"
    " INSERT INTO 货品 SELECT i, '货品' || i, i * 7 % 113, i * 12.5 FROM n;";

// A text surface that passes everything on to the real canvas and keeps the lines it was given,
// the pieces of one line joined.
class LineKeepingSurface : public core::TextSurface {
public:
    explicit LineKeepingSurface(core::TextSurface& to) : to_(to) {}

    void setFontName(const QString& name) override { to_.setFontName(name); }
    void setFontSize(double points) override { to_.setFontSize(points); }
    void setFontBold(bool bold) override { to_.setFontBold(bold); }
    void setFontUnderline(bool underline) override { to_.setFontUnderline(underline); }
    QString fontName() const override { return to_.fontName(); }
    double fontSize() const override { return to_.fontSize(); }
    bool fontBold() const override { return to_.fontBold(); }
    bool fontUnderline() const override { return to_.fontUnderline(); }
    double textWidth(const QString& text) override { return to_.textWidth(text); }
    double textHeight(const QString& text) override { return to_.textHeight(text); }
    void setScale(double l, double t, double r, double b) override { to_.setScale(l, t, r, b); }
    double currentX() const override { return to_.currentX(); }
    double currentY() const override { return to_.currentY(); }
    void setCurrentX(double x) override { to_.setCurrentX(x); }
    void setCurrentY(double y) override { to_.setCurrentY(y); }
    void print(const QString& text, bool lineEnd) override {
        to_.print(text, lineEnd);
        pending_ += text;
        if (!lineEnd) return;
        lines.push_back(pending_);
        pending_.clear();
    }

    std::vector<QString> lines;

private:
    core::TextSurface& to_;
    QString pending_;
};

// Lines as pdftotext gives them back: blank runs as one blank, no blanks at the ends, no empty lines.
std::vector<std::string> comparable(const std::vector<QString>& lines) {
    std::vector<std::string> out;
    static const QRegularExpression blanks(QStringLiteral(" +"));
    for (QString line : lines) {
        line.replace(blanks, QStringLiteral(" "));
        line = line.trimmed();
        if (!line.isEmpty()) out.push_back(line.toStdString());
    }
    return out;
}

std::vector<std::string> pdfPageLines(const QString& pdf, int page) {
    const QString text = runTool(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", "-f", QString::number(page),
                                                               "-l", QString::number(page), pdf, "-"});
    QStringList split = text.split(QLatin1Char('\n'));
    return comparable(std::vector<QString>(split.begin(), split.end()));
}

QImage pdfPageImage(const QString& pdf, int page, double dpi, const QString& stem) {
    runTool(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", "-f",
                                         QString::number(page), "-l", QString::number(page), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

// A run of pixel rows holding ink, first and last row.
struct Band {
    int top = 0, bottom = 0;
    bool operator==(const Band&) const = default;
};

// The pixel rows of an image's text lines. The vertical rules of a box table run through all its
// lines as one stroke, so the columns inked over most of the table are left out first; what is
// left falls apart into one band for every horizontal rule stroke and every line of text. Bands
// are returned from the first full-width stroke (the table's top rule) on, and measured from it.
std::vector<Band> inkBandsFromTopRule(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    const int w = image.width(), h = image.height();
    auto dark = [&](int x, int y) { return image.constScanLine(y)[x] <= kDarkGrey; };
    std::vector<int> columnInk(std::size_t(w), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) columnInk[std::size_t(x)] += dark(x, y);
    const int most = *std::max_element(columnInk.begin(), columnInk.end());
    std::vector<bool> rule(std::size_t(w), false);
    int left = w, right = -1;
    for (int x = 0; x < w; ++x)
        if (most > 0 && columnInk[std::size_t(x)] * 2 > most) {
            for (int d = -1; d <= 1; ++d)
                if (x + d >= 0 && x + d < w) rule[std::size_t(x + d)] = true;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    std::vector<int> rowInk(std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rowInk[std::size_t(y)] += !rule[std::size_t(x)] && dark(x, y);

    std::vector<Band> bands;
    int topRule = -1;
    for (int y = 0; y < h; ++y) {
        if (rowInk[std::size_t(y)] == 0) continue;
        if (topRule < 0) {
            if (right <= left || rowInk[std::size_t(y)] * 2 < right - left) continue;
            topRule = y;
        }
        if (!bands.empty() && bands.back().bottom + topRule == y - 1)
            bands.back().bottom = y - topRule;
        else
            bands.push_back({y - topRule, y - topRule});
    }
    return bands;
}

std::string describe(const std::vector<Band>& bands) {
    std::string out;
    for (const Band& b : bands) out += std::to_string(b.top) + "-" + std::to_string(b.bottom) + " ";
    return out;
}

struct PageCase {
    const char* name;
    int style;
    int page;
};

class PreviewPrintAgree : public ::testing::TestWithParam<PageCase> {
protected:
    void SetUp() override {
        output::ensureFonts();
        ASSERT_TRUE(dir_.isValid());
    }
    QTemporaryDir dir_;
};

TEST_P(PreviewPrintAgree, PageHoldsTheSameLinesOnTheSameRows) {
    const PageCase& c = GetParam();

    // The table from the SQLite file, as the window builds it.
    SqliteFixture db(kGoods);
    platform::DaoRecordset set(db.path(), QStringLiteral("SELECT * FROM 货品"));
    core::TableText table;
    core::loadTableText(table, set);
    core::daoDy(table, set, QStringLiteral("货品表"), false, QDate(2024, 3, 1));
    ASSERT_EQ(table.intLine, 6 + kRows);

    // The layout measured on the printer the job prints on, as the preview command does.
    output::QtPrinter printer;
    const QString pdf = dir_.filePath(QStringLiteral("pages.pdf"));
    printer.setPdfOutput(pdf);
    core::打印专用 state = a4State(0, 1, 1, 0, 1);
    const core::PageLayout layout =
        core::computeLayout(printer, core::pageFormat(state), {c.style, table.intLine, table.strLines[5], 30000});
    ASSERT_TRUE(layout.fits);
    core::applyPrintRange(state, layout);
    ASSERT_GE(state.intPages, 3);
    ASSERT_LE(c.page, state.intPages);
    const int page = c.page < 0 ? state.intPages : c.page;

    // The preview of page N on a canvas tall enough for the whole sheet.
    widgets::Canvas canvas;
    const std::int32_t canvasW = state.lonPaperW, canvasH = state.lonPaperH + 1000;
    canvas.setTwipsGeometry(0, 0, canvasW, canvasH);
    LineKeepingSurface kept(canvas);
    output::PreviewTarget target{kept, double(canvasW), double(canvasH), [&] { canvas.clear(); },
                                  [&](std::uint32_t colour) { canvas.setForeColor(colour); }};
    output::PreviewInput input{table, core::pageFormat(state), c.style, QStringLiteral("货品表"), QString::number(page), 0, layout};
    ASSERT_TRUE(output::drawPreview(target, input).drawn);
    const QImage shown = canvas.image();

    // The whole table printed to the PDF file.
    {
        RecordingPrinter log;
        LoggingUi ui(log);
        const auto result = session::printTable({table, layout, c.style},
                                                 state, printer, ui);
        ASSERT_EQ(result.outcome, session::PrintOutcome::Completed) << result.message.toStdString();
        printer.completeOutput();
    }
    ASSERT_EQ(pdfPages(pdf), state.intPages);

    // The same lines in the same order: the plan's, the paper's and the preview's (after its ruler).
    const output::PagePlan plan({c.style, layout.lonRows1, layout.lonRowsN, table.intLine});
    std::vector<QString> planned;
    for (const output::PlannedLine& line : plan.page(page).lines())
        planned.push_back(line.role == output::LineRole::Footer
                              ? output::footerText(layout.strIndent, state.intPages, QString::number(page), output::Medium::Paper)
                              : QString::fromStdString(table.strLines[std::size_t(line.index)]));
    const std::vector<std::string> printed = pdfPageLines(pdf, page);
    EXPECT_EQ(printed, comparable(planned));
    ASSERT_FALSE(kept.lines.empty());
    const std::vector<std::string> previewed = comparable({kept.lines.begin() + 1, kept.lines.end()});
    EXPECT_EQ(previewed, printed);

    // The same pixel rows, from the top rule down to the page-number line.
    const double dpi = widgets::logicalDpiY(&canvas);
    ASSERT_EQ(shown.devicePixelRatio(), 1.0);
    const QImage paper = pdfPageImage(pdf, page, dpi, dir_.filePath(QStringLiteral("page")));
    ASSERT_FALSE(paper.isNull());
    const std::vector<Band> onScreen = inkBandsFromTopRule(shown);
    const std::vector<Band> onPaper = inkBandsFromTopRule(paper);
    // One band for every planned line from the top rule on (the title, the empty line and the date
    // line of a title block lie above it): rules, header row, rows, bottom rule, page-number line.
    const std::size_t lines = plan.page(page).lines().size() - (plan.page(page).heading == output::Heading::TitleBlock ? 3 : 0);
    ASSERT_EQ(onPaper.size(), lines) << describe(onPaper);
    ASSERT_EQ(onScreen.size(), onPaper.size()) << "screen " << describe(onScreen) << "\npaper  " << describe(onPaper);
    for (std::size_t i = 0; i < onPaper.size(); ++i) {
        EXPECT_LE(std::abs(onScreen[i].top - onPaper[i].top), kTolerancePx) << "band " << i;
        EXPECT_LE(std::abs(onScreen[i].bottom - onPaper[i].bottom), kTolerancePx) << "band " << i;
    }
    if (HasFailure()) {
        shown.save(dir_.filePath(QStringLiteral("screen.png")));
        dir_.setAutoRemove(false);
        ADD_FAILURE() << "pictures kept in " << dir_.path().toStdString() << "\nscreen " << describe(onScreen)
                      << "\npaper  " << describe(onPaper);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, PreviewPrintAgree,
                         ::testing::Values(PageCase{"single_title_first", core::kSingleTitle, 1},
                                           PageCase{"single_title_middle", core::kSingleTitle, 2},
                                           PageCase{"single_title_last", core::kSingleTitle, -1},
                                           PageCase{"title_each_page_middle", core::kTitleEachPage, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
