// The text-mode printer as a device: it measures as the dot-matrix printer prints (cells of the
// pitch, the font's line step on the printer's grid, two sizes), holds any paper it is given,
// and delivers ended documents to a text file only when the output is finished.
#include <Velmora/output/text_mode_printer.h>

#include <Velmora/output/fonts.h>
#include <Velmora/platform/error.h>

#include "support/escp_reader.h"
#include "support/output_folder.h"

#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using output::TextModePrinter;
using ::testing::HasSubstr;

using TextModeDevice = OutputFolderTest;

// Cells of 15 cpi (96 twips, 12 dots: half a 24-dot glyph), not the font's advances: every font
// passes the job's check that "田" is two digits wide, even one that does not on the PDF
// printer; an enlarged font is twice as wide.
TEST_F(TextModeDevice, MeasuresInCellsOfThePitch) {
    TextModePrinter p;
    EXPECT_EQ(p.pitch(), output::escp::Pitch::Cpi15);
    p.setFontName(QStringLiteral("DejaVu Sans"));
    p.setFontSize(10);
    EXPECT_EQ(p.textWidth(QStringLiteral("2")), 96);
    EXPECT_EQ(p.textWidth(QStringLiteral("田")), 192);
    EXPECT_EQ(p.textWidth(QStringLiteral("┃ 12│é┃")), 96 * 11);
    p.setFontSize(18);
    EXPECT_EQ(p.textWidth(QStringLiteral("田2")), 2 * 96 * 3);
}

struct StepCase {
    const char* name;
    double points;
    bool bold;
    int dots;       // the line step
    bool enlarged;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class TextModeSteps : public TextModeDevice, public ::testing::WithParamInterface<StepCase> {};

// Every size steps by the printer's glyph height, whatever the font's own line step: 24 dots,
// 48 enlarged, so that the rows of a vertical rule touch.
TEST_P(TextModeSteps, FollowTheFontOnThePrintersGrid) {
    const StepCase& c = GetParam();
    TextModePrinter p;
    p.setFontName(QStringLiteral("宋体"));
    p.setFontSize(c.points);
    p.setFontBold(c.bold);
    const TextModePrinter::FontForm form = p.currentForm();
    EXPECT_EQ(form.lineStep, c.dots);
    EXPECT_EQ(form.style.enlarged, c.enlarged);
    EXPECT_EQ(form.style.bold, c.bold);
    EXPECT_EQ(p.textHeight(QStringLiteral("文本行高")), c.dots * 8);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, TextModeSteps,
    ::testing::Values(StepCase{"NinePoints", 9, false, 24, false}, StepCase{"TenAndAHalf", 10.5, false, 24, false},
                      StepCase{"Twelve", 12, false, 24, false}, StepCase{"FourteenStaysNormal", 14, false, 24, false},
                      StepCase{"SixteenIsEnlarged", 16, true, 48, true}, StepCase{"Twenty", 20, false, 48, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextModeDevice, HoldsThePaperAskedForAndMapsTheScaleOntoIt) {
    TextModePrinter p;
    p.setPageWidth(21567);
    p.setPageHeight(16032);
    EXPECT_EQ(p.pageWidth(), 21567);
    EXPECT_EQ(p.pageHeight(), 16032);
    EXPECT_THROW(p.setPageHeight(0), platform::Error);
    EXPECT_THROW(p.setPageHeight(255 * 127 * 8 + 1), platform::Error);
    EXPECT_EQ(p.pageHeight(), 16032);
    // The job's scale: the margin left of 0, the whole paper width beside it.
    p.setScale(-567, 0, 21567, 16032);
    p.setFontSize(10);
    p.setCurrentX(0);
    p.print(QStringLiteral("┏━┓"));
    p.print(QStringLiteral("┃1┃"));
    const auto& page = p.openPages().at(0);
    ASSERT_EQ(page.texts.size(), 2u);
    EXPECT_EQ(page.texts[0].column, int(std::lround(567.0 * 21567 / 22134 / 24)));
    EXPECT_EQ(page.texts[0].top, 0);
    EXPECT_EQ(page.texts[1].top, 24);
    EXPECT_DOUBLE_EQ(p.currentY(), 48 * 8);
}

// Documents go to the file one after the other, each as the printer takes it; the file appears
// only when the output is finished, and a dropped document leaves nothing.
TEST_F(TextModeDevice, TextFileHoldsTheEndedDocumentsOnceFinished) {
    const QString out = path("two.prn");
    {
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    TextModePrinter p;
    p.setTextOutput(out);
    p.setPageHeight(16032);
    p.print(QStringLiteral("第一份"));
    p.endDoc();
    p.print(QStringLiteral("丢弃"));
    p.killDoc();
    p.print(QStringLiteral("第二份"));
    p.newPage();
    p.print(QStringLiteral("第二页"));
    p.endDoc();
    EXPECT_EQ(p.documentsSent(), 2);
    EXPECT_EQ(fileBytes(out), QByteArray("old content"));
    p.completeOutput();
    const EscpReading r = readEscp(fileBytes(out));
    ASSERT_TRUE(r.ok()) << r;
    EXPECT_EQ(r.documents, 2);
    EXPECT_EQ(escpPagesText(r), "--- page\n第一份\n--- page\n第二份\n--- page\n第二页\n");
    // A document after the finish begins the next file at the same path, which replaces this one
    // when it is finished in turn.
    const QByteArray first = fileBytes(out);
    p.print(QStringLiteral("后来"));
    p.endDoc();
    EXPECT_EQ(p.documentsSent(), 1);
    EXPECT_EQ(fileBytes(out), first);
    p.completeOutput();
    EXPECT_EQ(escpPagesText(readEscp(fileBytes(out))), "--- page\n后来\n");
}

TEST_F(TextModeDevice, AbandonedOutputLeavesTheFileAsItWas) {
    const QString out = path("kept.prn");
    {
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    {
        TextModePrinter p;
        p.setTextOutput(out);
        p.print(QStringLiteral("不要"));
        p.endDoc();
        p.discardOutput();
        EXPECT_EQ(p.documentsSent(), 0);
    }
    EXPECT_EQ(fileBytes(out), QByteArray("old content"));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.prn"}) << "no temporary file left";
}

TEST_F(TextModeDevice, RefusesOutputsItCannotWrite) {
    TextModePrinter p;
    EXPECT_FALSE(p.hasOutput());
    p.print(QStringLiteral("无处"));
    EXPECT_THAT([&] {
        try {
            p.endDoc();
        } catch (const platform::Error& e) {
            return std::string(e.what());
        }
        return std::string();
    }(),
                HasSubstr("choose a printer queue or a text file"));
    EXPECT_FALSE(p.capabilities().pdfFile) << "text mode writes printer commands, never PDF";
    EXPECT_TRUE(p.capabilities().textFile);
    EXPECT_THROW(p.setTextOutput(path("missing/x.prn")), platform::Error);
    EXPECT_THROW(p.setTextOutput(dir_.path()), platform::Error);
    EXPECT_THROW(p.setPrinterName(QStringLiteral("velmora_no_such_queue")), platform::Error);
}

// The setup a dialog opens on and takes back: the paper as a named size where there is one, the
// queue, text mode.
TEST_F(TextModeDevice, SetupRoundTrip) {
    TextModePrinter p;
    p.setPageWidth(11906);
    p.setPageHeight(16838);
    const output::PrinterSetup setup = p.setup();
    EXPECT_TRUE(setup.textMode);
    EXPECT_EQ(setup.layout.pageSize().id(), QPageSize::A4);
    output::PrinterSetup choice = setup;
    choice.queue = QStringLiteral("dot_matrix");
    choice.layout.setPageSize(QPageSize(QPageSize::Letter));
    p.applySetup(choice);
    EXPECT_EQ(p.pageWidth(), 12240);
    EXPECT_EQ(p.pageHeight(), 15840);
    EXPECT_EQ(p.setup().queue, QStringLiteral("dot_matrix"));
    EXPECT_EQ(p.outputDescription(), QStringLiteral("CUPS queue dot_matrix (text mode)"));
    // Fanfold, which has no name, keeps its size to the twip through the dialog.
    p.setPageWidth(21000);
    p.setPageHeight(16032);
    p.applySetup(p.setup());
    EXPECT_EQ(p.pageWidth(), 21000);
    EXPECT_EQ(p.pageHeight(), 16032);
}

}  // namespace
}  // namespace velmora::testing
