// The real printer: PDF output read back, spooling, page sizes, failures.
#include "support/pdf_readback.h"
#include <Velmora/platform/error.h>
#include <Velmora/output/qt_printer.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora::platform; using namespace velmora::output;
using velmora::testing::pdfPages;
using velmora::testing::pdfPageSize;
using velmora::testing::pdfText;

namespace {

// Drives the printer class through whole documents and checks the result from outside, by reading
// the finished PDF back as page count, page size and text, or from inside, through its getters and
// the lines held on open pages. Printed text gathers on open pages, endDoc passes them on as one
// document, and the file appears at its path only once the output is completed: by completeOutput,
// by choosing another output or by destroying the printer. killDoc and discardOutput are the ways
// to drop work at those two stages. The last tests cover the process-wide printer, which
// setPrinter swaps and a normal exit releases.
class QtPrinterPdf : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The file lies in a temporary directory that goes away with the fixture, so a test starts
    // with nothing at this path. The checks that no file exists yet depend on that.
    QString path(const char* name = "out.pdf") const { return dir.filePath(QString::fromUtf8(name)); }
};

TEST_F(QtPrinterPdf, LinesFontsAndANewPageReadBack) {
    const QString out = path();
    {
        QtPrinter printer;
        printer.setPdfOutput(out);
        printer.setPageWidth(11906);
        printer.setPageHeight(16838);
        printer.setFontName("黑体");
        printer.setFontSize(14);
        printer.setFontBold(true);
        printer.setFontUnderline(true);
        printer.print(" 商品销售表 ");
        printer.setFontUnderline(false);
        printer.setFontBold(false);
        printer.setFontName("宋体");
        printer.setFontSize(10.5);
        printer.print("┏━━━━┯━━━━━━┓");
        printer.print("┃名称  │  数量 12┃");
        printer.print("┗━━━━┷━━━━━━┛");
        // The false argument leaves the line open, so the next print continues on it and both
        // pieces read back as one line, "共2页 第1页".
        printer.print("共2页  第", false);
        printer.print("1页");
        printer.newPage();
        printer.setFontName("楷体_GB2312");
        printer.setFontSize(12);
        printer.print("第二页 Page 2");
        printer.endDoc();
    }  // destroying the printer completes the file
    EXPECT_EQ(pdfPages(out), 2);
    // The text read back ends each line with a newline and each page with a form feed. Spaces at
    // the ends of a line are gone and runs of them shrink to one, so "┃名称  │  数量 12┃" is expected
    // as "┃名称 │ 数量 12┃".
    EXPECT_EQ(pdfText(out).toStdString(),
              "商品销售表\n┏━━━━┯━━━━━━┓\n┃名称 │ 数量 12┃\n┗━━━━┷━━━━━━┛\n共2页 第1页\n\f"
              "第二页 Page 2\n\f");
}

TEST_F(QtPrinterPdf, AbandonedDocumentLeavesNoPageAndNoFile) {
    const QString out = path();
    {
        QtPrinter printer;
        printer.killDoc();  // nothing drawn: harmless
        printer.setPdfOutput(out);
        printer.print("丢弃的内容");
        printer.newPage();
        printer.print("也丢弃");
        printer.killDoc();
        printer.killDoc();
        printer.endDoc();  // nothing open: sends nothing
        EXPECT_EQ(printer.documentsSent(), 0);
        // Completing an output that received no document must not create an empty file. The
        // existence check comes after the block, so it covers the printer's destruction as well.
        printer.completeOutput();
    }
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(QtPrinterPdf, EndedDocumentsAppendInOrderAndAbandonedOnesVanish) {
    const QString out = path();
    QtPrinter printer;
    printer.setPdfOutput(out);
    printer.print("第一份 A");
    printer.newPage();
    printer.print("第一份 B");
    printer.endDoc();
    EXPECT_FALSE(QFile::exists(out)) << "the file appears only when the output is complete";
    printer.print("放弃 X");
    printer.killDoc();
    // The new size is set between documents, so it applies to the third one. The abandoned
    // document before it must leave neither a page nor a gap: two pages of the first plus one of
    // the third make three.
    printer.setPageWidth(21000);
    printer.setPageHeight(16032);
    printer.print("第二份 C");
    printer.endDoc();
    EXPECT_EQ(printer.documentsSent(), 2);
    printer.completeOutput();
    EXPECT_EQ(pdfPages(out), 3);
    EXPECT_EQ(pdfText(out).toStdString(), "第一份 A\n\f第一份 B\n\f第二份 C\n\f");
}

// Each completed file is a print of its own: the next document starts the next file at the same
// path, which replaces the completed one only once it is complete itself.
TEST_F(QtPrinterPdf, AfterFinishTheNextDocumentStartsAFileOfItsOwn) {
    const QString out = path();
    QtPrinter printer;
    printer.setPdfOutput(out);
    printer.print("一");
    printer.endDoc();
    printer.completeOutput();
    printer.print("二");
    printer.endDoc();
    EXPECT_EQ(pdfText(out).toStdString(), "一\n\f") << "the complete file stays until the next one is complete";
    printer.completeOutput();
    EXPECT_EQ(pdfText(out).toStdString(), "二\n\f");
    printer.print("三");
    printer.endDoc();
    printer.discardOutput();
    EXPECT_EQ(pdfText(out).toStdString(), "二\n\f") << "a discarded file leaves the last complete one";
    // Three documents were ended by now, two of them in completed files and one in the discarded
    // file. The zero shows that the count keeps none of these.
    EXPECT_EQ(printer.documentsSent(), 0);
}

TEST_F(QtPrinterPdf, SwitchingOutputCompletesTheFirstFile) {
    QtPrinter printer;
    printer.setPdfOutput(path("a.pdf"));
    printer.print("甲");
    printer.endDoc();
    // No completeOutput is called for the first file; choosing the second path has to complete it,
    // which is why a.pdf can be read before anything is printed to b.pdf.
    printer.setPdfOutput(path("b.pdf"));
    EXPECT_EQ(pdfText(path("a.pdf")).toStdString(), "甲\n\f");
    printer.print("乙");
    printer.endDoc();
    printer.completeOutput();
    EXPECT_EQ(pdfText(path("b.pdf")).toStdString(), "乙\n\f");
}

// Sizes are given in twips, 20 to the point, while pdfSize is the text expected from the PDF in
// points, rounded to nearest: 11906 / 20 = 595.3 gives 595 and 16032 / 20 = 801.6 gives 802. The
// label becomes part of the test name, so it must be unique and free of spaces and punctuation.
struct PageCase {
    const char* label;
    std::int32_t w, h;
    std::int32_t heldW, heldH;
    const char* pdfSize;  // Qt writes PDF pages in whole points
};

class QtPrinterPageSize : public ::testing::TestWithParam<PageCase> {};

TEST_P(QtPrinterPageSize, ReadsBackWhatTheDeviceHolds) {
    const PageCase& c = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath("size.pdf");
    QtPrinter printer;
    printer.setPdfOutput(out);
    printer.setPageWidth(c.w);
    printer.setPageHeight(c.h);
    EXPECT_EQ(printer.pageWidth(), c.heldW);
    EXPECT_EQ(printer.pageHeight(), c.heldH);
    printer.print("x");
    printer.endDoc();
    printer.completeOutput();
    EXPECT_EQ(pdfPageSize(out).toStdString(), c.pdfSize);
}

// The largest case sits exactly on the upper limit: 288000 twips / 1440 = 200 inches, or 14400
// points. One twip more is refused in the faults test below.
INSTANTIATE_TEST_SUITE_P(
    Sizes, QtPrinterPageSize,
    ::testing::Values(PageCase{"Letter", 12240, 15840, 12240, 15840, "612 x 792"},
                      PageCase{"A4", 11906, 16838, 11906, 16838, "595 x 842"},
                      PageCase{"Continuous", 21000, 16032, 21000, 16032, "1050 x 802"},
                      PageCase{"ContinuousWithMargin", 21567, 16032, 21567, 16032, "1078 x 802"},
                      PageCase{"Landscape", 16838, 11906, 16838, 11906, "842 x 595"},
                      PageCase{"LargestPage", 288000, 16032, 288000, 16032, "14400 x 802"}),
    [](const auto& info) { return std::string(info.param.label); });

// A refused size must throw before anything is stored, so after four failed calls both getters
// still return the Letter size set at the start.
TEST(QtPrinterPageSizeFaults, NonPositiveSizeIsAnErrorAndKeepsThePaper) {
    QtPrinter printer;
    printer.setPageWidth(12240);
    printer.setPageHeight(15840);
    EXPECT_THROW(printer.setPageWidth(0), Error);
    EXPECT_THROW(printer.setPageHeight(-5), Error);
    // Larger than a PDF page can be (200 inches): cutting it would make the layout wrong.
    EXPECT_THROW(printer.setPageWidth(10000000), Error);
    EXPECT_THROW(printer.setPageHeight(288001), Error);
    EXPECT_EQ(printer.pageWidth(), 12240);
    EXPECT_EQ(printer.pageHeight(), 15840);
}

TEST_F(QtPrinterPdf, PaperChangeAppliesFromTheNextPage) {
    const QString out = path();
    QtPrinter printer;
    printer.setPdfOutput(out);
    printer.setPageWidth(12240);
    printer.setPageHeight(15840);
    printer.print("letter");
    // Page 1 is already open because text was printed on it, so it keeps Letter size; only the
    // page begun by newPage takes the new one.
    printer.setPageWidth(21000);
    printer.setPageHeight(16032);
    printer.newPage();
    printer.print("continuous");
    printer.endDoc();
    printer.completeOutput();
    QString sizes = velmora::testing::runTool("pdfinfo", {"-f", "1", "-l", "2", out});
    // pdfinfo pads its columns with a varying number of spaces. Collapsing them lets the searches
    // below use fixed strings.
    sizes.replace(QRegularExpression(" +"), " ");
    EXPECT_NE(sizes.indexOf("Page 1 size: 612 x 792 pts"), -1) << sizes.toStdString();
    EXPECT_NE(sizes.indexOf("Page 2 size: 1050 x 802 pts"), -1) << sizes.toStdString();
}

// A failing output is an error the caller can catch; the document stays open (neither sent nor
// dropped), so nothing is lost and nothing crashes.
struct FailCase {
    const char* label;
    const char* path;
    // Tells where the error is due: true means setPdfOutput itself throws, false means the path is
    // accepted and endDoc throws when the file has to be written.
    bool refusedWhenChosen;
};

class QtPrinterFailingOutput : public ::testing::TestWithParam<FailCase> {};

TEST_P(QtPrinterFailingOutput, IsAnError) {
    const FailCase& c = GetParam();
    QtPrinter printer;
    if (c.refusedWhenChosen) {
        EXPECT_THROW(printer.setPdfOutput(QString::fromUtf8(c.path)), Error);
        return;
    }
    printer.setPdfOutput(QString::fromUtf8(c.path));
    printer.print("内容");
    // A plain EXPECT_THROW would not show the message, which has to name the path so that the user
    // can tell which output failed.
    try {
        printer.endDoc();
        FAIL() << "endDoc succeeded";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
    }
    EXPECT_EQ(printer.documentsSent(), 0);
    // The one printed page must still be open after the failed endDoc, so a caller could try again
    // or, as here, drop it with killDoc.
    EXPECT_EQ(printer.openPages().size(), 1u);
    printer.killDoc();
}

INSTANTIATE_TEST_SUITE_P(Outputs, QtPrinterFailingOutput,
                         ::testing::Values(FailCase{"MissingFolder", "/nonexistent-velmora/out.pdf", true},
                                           FailCase{"Folder", "/tmp", true}, FailCase{"Empty", "", true},
                                           // root may write anywhere, but not create files in /proc
                                           FailCase{"Unwritable", "/proc/velmora-out.pdf", false},
                                           // a device is never replaced by a finished file
                                           FailCase{"Device", "/dev/full", true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(QtPrinterQueue, UnknownQueueIsAnError) {
    QtPrinter printer;
    try {
        printer.setPrinterName("velmora-no-such-queue");
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("velmora-no-such-queue"), std::string::npos) << e.what();
    }
}

TEST(QtPrinterFonts, InvalidFontSizeIsAnError) {
    QtPrinter printer;
    printer.setFontSize(10);
    const double height10 = printer.textHeight("田");
    EXPECT_THROW(printer.setFontSize(0), Error);
    EXPECT_THROW(printer.setFontSize(-1), Error);
    EXPECT_EQ(printer.fontSize(), 10);
    printer.setFontSize(400);
    EXPECT_NEAR(printer.textHeight("田") / height10, 40, 2);  // a fixed 0.1 mm of overlap aside
}

TEST(QtPrinterText, LineEndStepsDownExactlyTheTextHeight) {
    QtPrinter printer;
    printer.setPageWidth(21000);
    printer.setPageHeight(16032);
    // The scale runs from -567 at the left edge to 21000 at the right, so the printable width
    // counts 21567 units and x = 0 lies inside the area, not on its edge.
    printer.setScale(-567, 0, 21000, 16032);
    printer.setFontName("宋体");
    printer.setFontSize(10.5);
    const double h = printer.textHeight("文本行高");
    printer.setCurrentX(0);
    printer.print("┏━┓");
    EXPECT_EQ(printer.currentX(), 0);
    EXPECT_EQ(printer.currentY(), h);
    printer.print("");  // an empty line only moves down
    EXPECT_EQ(printer.currentY(), 2 * h);
    printer.print("12", false);
    EXPECT_EQ(printer.currentX(), printer.textWidth("12"));
    EXPECT_EQ(printer.currentY(), 2 * h);
    const auto& lines = printer.openPages().at(0).lines;
    // Three prints leave two recorded lines, "┏━┓" and "12", since the empty one draws nothing.
    // The vertical distance between them is therefore two text heights, not one.
    ASSERT_EQ(lines.size(), 2u);
    // x = 0 lies 567 units right of the printable area's left edge.
    const double areaPx = printer.setup().layout.paintRect(QPageLayout::Point).width() * printer.resolution() / 72;
    // areaPx is the printable width in device pixels, points times resolution / 72. Dividing it by
    // the 21567 units of the scale gives pixels per unit, and 567 units is the offset of x = 0.
    EXPECT_NEAR(lines[0].topLeft.x(), 567 * areaPx / 21567, 1e-9);
    EXPECT_NEAR(lines[1].topLeft.y() - lines[0].topLeft.y(),
                2 * h * printer.setup().layout.paintRect(QPageLayout::Point).height() * printer.resolution() / 72 / 16032,
                1e-6);
    printer.killDoc();
}

TEST(QtPrinterText, MeasuresInTwipsAtTheDeviceResolution) {
    QtPrinter printer;
    printer.setFontName("宋体");
    printer.setFontSize(10.5);
    // 10.5 pt: "田" is 175 device units at 1200 dpi, 210 twips; the digit half of it.
    EXPECT_EQ(printer.textWidth("田"), 210);
    EXPECT_EQ(printer.textWidth("2"), 105);
    // Box-drawing characters take a full cell like ideographs, so three characters of 210 twips
    // make 630.
    EXPECT_EQ(printer.textWidth("┃名称"), 630);
}

}  // namespace

namespace {

TEST(ProcessWidePrinter, IsAQtPrinterMadeOnFirstUse) {
    // Clearing the process-wide printer forces the next printer() call to make a new one. The
    // previous one is kept and put back at the end, so other tests in this process find it
    // unchanged.
    auto previous = setPrinter(nullptr);
    EXPECT_TRUE(printer().capabilities().pdfFile) << "the process-wide printer is the page printer";
    EXPECT_EQ(&printer(), &printer());
    setPrinter(std::move(previous));
}

}  // namespace

namespace {

// The process-wide printer is released while the application still runs, so a PDF output is a
// complete file after a normal exit without an explicit finish. The test runs itself as a child
// that prints and exits.
TEST(ProcessWidePrinter, PdfIsCompleteAfterANormalExit) {
    // The variable is set only for the child process, so it decides which role this same test body
    // plays: print and return, or start the child and check its file.
    const QByteArray childOutput = qgetenv("VELMORA_PDF_CHILD");
    if (!childOutput.isEmpty()) {
        setPrinter(nullptr);
        printer().setOutputFile(QString::fromLocal8Bit(childOutput));
        printer().print("退出前打印的一页");
        printer().endDoc();
        printer().print("第二份");
        printer().endDoc();
        // Returning here without completeOutput is the point of the test: the file is left for the
        // release of the printer at exit to complete.
        return;
    }
    QTemporaryDir dir;
    const QString out = dir.filePath("exit.pdf");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMORA_PDF_CHILD", out);
    // The offscreen platform lets the child run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ProcessWidePrinter.PdfIsCompleteAfterANormalExit"});
    ASSERT_TRUE(child.waitForFinished(60000));
    // The child's exit code is nonzero if its own run of the test failed, and its output is then
    // shown. Reading the PDF makes sense only after this check, as the file is finished during the
    // child's exit.
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    EXPECT_EQ(pdfPages(out), 2);
    EXPECT_EQ(pdfText(out).toStdString(), "退出前打印的一页\n\f第二份\n\f");
}

}  // namespace
