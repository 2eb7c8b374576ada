// Devices are told apart by what they answer, and made in one place: the text-mode device prints
// in the printer's fonts within its carriage and writes printer commands, the page printer writes
// PDF; both refuse an output file they cannot write with the same coded reason.
#include <Velmora/output/output_target.h>
#include <Velmora/output/printer.h>
#include <Velmora/platform/error.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velmora::testing {
namespace {

TEST(DeviceChoice, TheTextModeDeviceAnswersItsCarriageAndCharset) {
    output::DeviceChoice choice;
    choice.textMode = true;
    choice.carriage = 136;
    choice.charset = output::escp::Charset::Gb18030;
    const auto device = output::makeDevice(choice);
    const output::PrinterCapabilities can = device->capabilities();
    EXPECT_TRUE(can.printerFonts);
    EXPECT_TRUE(can.textFile);
    EXPECT_FALSE(can.pdfFile);
    EXPECT_EQ(can.carriage, 136);
    EXPECT_EQ(can.charset, output::escp::Charset::Gb18030);
    EXPECT_TRUE(device->setup().textMode);
    EXPECT_EQ(device->pdfOutputPath(), QString());
}

TEST(DeviceChoice, TheCarriageFollowsThePaperWhenNotChosen) {
    output::DeviceChoice choice;
    choice.textMode = true;
    const auto device = output::makeDevice(choice);
    device->setPageWidth(11906);  // A4
    EXPECT_EQ(device->capabilities().carriage, 80);
    device->setPageWidth(20160);  // 14 inches of fanfold
    EXPECT_EQ(device->capabilities().carriage, 136);
    EXPECT_LE(device->printableWidth(), 136 * 144.0) << "no further right than the carriage";
}

TEST(DeviceChoice, ACarriageNoPrinterHasIsRefusedWithItsCode) {
    output::DeviceChoice choice;
    choice.textMode = true;
    choice.carriage = 100;
    try {
        output::makeDevice(choice);
        FAIL() << "a 100-column carriage was taken";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.code(), platform::ErrorCode::CarriageNotOffered);
        EXPECT_STREQ(e.what(), "a carriage of 100 columns is not offered: it is 80 or 136 columns");
    }
}

TEST(DeviceChoice, TheTextModeDeviceRefusesAPdfSetup) {
    output::DeviceChoice choice;
    choice.textMode = true;
    const auto device = output::makeDevice(choice);
    output::PrinterSetup pdf;
    pdf.pdfPath = QStringLiteral("/tmp/x.pdf");
    try {
        device->applySetup(pdf);
        FAIL() << "a PDF setup was taken";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.code(), platform::ErrorCode::TextModeQueueOnly);
    }
}

// A host that hands the page printer a text-mode choice directly, past the device slot, is told
// so; before, the printer took the queue and printed PDF graphics on it.
TEST(DeviceChoice, ThePagePrinterRefusesATextModeSetupAndKeepsItsOutput) {
    const auto device = output::makeDevice({});
    ASSERT_FALSE(device->capabilities().printerFonts);
    output::PrinterSetup pdf;
    pdf.pdfPath = QDir::temp().filePath(QStringLiteral("velmora-page-printer.pdf"));
    device->applySetup(pdf);
    output::PrinterSetup text;
    text.queue = QStringLiteral("lq1600k");
    text.textMode = true;
    try {
        device->applySetup(text);
        FAIL() << "a text-mode setup was taken by the page printer";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.code(), platform::ErrorCode::PagePrinterNoTextMode);
        EXPECT_NE(e.chinese().indexOf(QStringLiteral("lq1600k")), -1);
    }
    EXPECT_EQ(device->pdfOutputPath(), pdf.pdfPath);
    EXPECT_TRUE(device->setup().queue.isEmpty());
}

struct UnwritableCase {
    const char* name;
    QString (*place)(const QDir& dir);  // makes the path to refuse
    platform::ErrorCode pdf, text;
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableOutput : public ::testing::TestWithParam<UnwritableCase> {};

// The same refusal from both devices, in the Chinese words for the window.
TEST_P(UnwritableOutput, BothDevicesRefuseWithTheirKindsCode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = GetParam().place(QDir(dir.path()));
    for (const bool textMode : {false, true}) {
        output::DeviceChoice choice;
        choice.textMode = textMode;
        const auto device = output::makeDevice(choice);
        try {
            device->setOutputFile(path);
            ADD_FAILURE() << "the file was taken, text mode " << textMode;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.code(), textMode ? GetParam().text : GetParam().pdf) << e.what();
            EXPECT_TRUE(e.chinese().contains(QStringLiteral("无法写入"))) << e.chinese().toStdString();
        }
        EXPECT_FALSE(device->hasOutput() && device->outputDescription().contains(path));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Output, UnwritableOutput,
    ::testing::Values(
        UnwritableCase{"FolderMissing", [](const QDir& d) { return d.filePath("nowhere/out.x"); },
                       platform::ErrorCode::PdfFileFolderMissing, platform::ErrorCode::TextFileFolderMissing},
        UnwritableCase{"IsAFolder",
                       [](const QDir& d) {
                           d.mkdir("sub");
                           return d.filePath("sub");
                       },
                       platform::ErrorCode::PdfFileIsFolder, platform::ErrorCode::TextFileIsFolder},
        // A named pipe in the file's place: writable, but not a file to replace.
        UnwritableCase{"NotARegularFile",
                       [](const QDir& d) {
                           const QString pipe = d.filePath("pipe.x");
                           ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
                           return pipe;
                       },
                       platform::ErrorCode::PdfFileNotRegular, platform::ErrorCode::TextFileNotRegular}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
