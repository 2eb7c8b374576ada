// The preview window 打印 as a real X window under Xvfb, opened the way the demo opens it (the
// sample database, FormShow), at device pixel ratios 1 and 2. The screenshots, taken from the X
// server, are saved under build/artifacts/ and must be crisp at ratio 2: the text drawn at the
// screen's resolution, not the ratio-1 picture scaled up.
//
// The test program runs on the offscreen platform, so the window is shown by a child run of this
// same program on the xcb platform (the disabled test RealWindowChild.ShowsThePreview, which does nothing
// unless VELMORA_SCREENSHOT_OUT is set).
#include <Velmora/core/print_state.h>
#include <Velmora/widgets/velmora.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/widgets/preview_window.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace velmora::testing {
namespace {

const QString kSampleDb = QStringLiteral(VELMORA_BINARY_DIR "/examples/sample.db");

QString artifactsDir() { return QDir::cleanPath(QStringLiteral(VELMORA_BINARY_DIR "/../artifacts")); }

// ---- the child: shows the window and photographs it through the X server ----

TEST(RealWindowChild, DISABLED_ShowsThePreview) {
    const QString out = qEnvironmentVariable("VELMORA_SCREENSHOT_OUT");
    if (out.isEmpty()) GTEST_SKIP() << "runs only as the child of RealWindow.PreviewIsCrispAtRatios1And2";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    platform::DaoRecordset set(kSampleDb, QStringLiteral("SELECT 商品编号, 商品名称, 门店, 数量, 金额 FROM 商品销售"));
    widgets::Velmora control;
    // The demo's fonts.
    control.setProperty("fntBB", QFont(QStringLiteral("宋体"), 10));
    control.setProperty("fntBR", QFont(QStringLiteral("宋体"), 10));
    control.setProperty("fntBT", QFont(QStringLiteral("宋体"), 16, QFont::Bold));
    control.setProperty("strBgBT", QStringLiteral("商品销售表"));
    control.setProperty("intBYS", 2);
    control.setProperty("AboutEnable", false);  // no About box in front of the window
    control.setProperty("DyReslutset", QVariant::fromValue<QObject*>(&set));
    control.FormShow();
    QWidget* window = control.previewWindow();
    ASSERT_NE(window, nullptr) << "FormShow did not open 打印";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    QTest::qWait(700);  // let the page finish painting
    std::printf("devicePixelRatio=%g\n", window->devicePixelRatioF());
    const QString id = QStringLiteral("0x%1").arg(window->winId(), 0, 16);
    QProcess import;
    import.start(QStringLiteral("import"), {"-silent", "-window", id, out});
    // The window keeps answering the X server while it is photographed.
    QElapsedTimer clock;
    clock.start();
    while (!import.waitForFinished(20) && clock.elapsed() < 30000) QCoreApplication::processEvents();
    ASSERT_EQ(import.state(), QProcess::NotRunning) << "import did not finish";
    ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();
    delete window;  // closing would ask the About box of the window's unload
}

// ---- the parent: Xvfb, two runs, the comparison ----

// A private X server on a display it picks itself (-displayfd): two test programs starting one
// at the same time cannot both take the same free display.
class Xvfb {
public:
    Xvfb() {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
            why_ = "Xvfb is not installed (package xvfb)";
            return;
        }
        process_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "2400x1800x24", "-nolisten", "tcp"});
        if (!process_.waitForStarted(5000)) {
            why_ = "Xvfb could not be started";
            return;
        }
        // The display's number comes on standard output, a line, once the server takes clients.
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        while (process_.state() == QProcess::Running && !said.contains('\n') && clock.elapsed() < 10000) {
            process_.waitForReadyRead(100);
            said += process_.readAllStandardOutput();
        }
        bool ok = false;
        const int n = said.trimmed().toInt(&ok);
        if (ok && process_.state() == QProcess::Running) {
            display_ = QStringLiteral(":%1").arg(n);
            return;
        }
        why_ = "Xvfb did not say its display: " + QString::fromLocal8Bit(process_.readAllStandardError());
        process_.kill();
        process_.waitForFinished();
    }
    ~Xvfb() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    const QString& display() const { return display_; }
    const QString& why() const { return why_; }

private:
    QProcess process_;
    QString display_;
    QString why_;
};

struct Shot {
    QImage image;
    QString log;
};

// The photograph is taken into `dir`, a folder of this run's own: the test also runs under the
// Chinese locale at the same time, and the two runs must not remove each other's pictures.
std::optional<Shot> shoot(const QString& display, int scale, const QString& dir, QString* why) {
    const QString out = dir + QStringLiteral("/preview-ratio%1.png").arg(scale);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    env.insert("QT_SCALE_FACTOR", QString::number(scale));
    env.remove("QT_SCREEN_SCALE_FACTORS");
    env.remove("QT_AUTO_SCREEN_SCALE_FACTOR");
    env.insert("VELMORA_SCREENSHOT_OUT", out);
    // Under the sanitizers: Qt's X11 platform leaves libdbus's own allocations at exit, which
    // LeakSanitizer would turn into a failing exit status; leaks anywhere else still fail.
    QTemporaryFile suppressions;
    if (suppressions.open()) {
        suppressions.write("leak:libdbus\n");
        suppressions.flush();
        env.insert("LSAN_OPTIONS", QStringLiteral("suppressions=%1").arg(suppressions.fileName()));
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RealWindowChild.DISABLED_ShowsThePreview", "--gtest_also_run_disabled_tests"});
    const bool finished = child.waitForFinished(120000);
    if (!finished) child.kill(), child.waitForFinished();
    Shot shot{QImage(out), QString::fromLocal8Bit(child.readAll())};
    if (!finished || child.exitCode() != 0 || shot.image.isNull() || !shot.log.contains("[  PASSED  ] 1 test")) {
        *why = QStringLiteral("the ratio-%1 run failed:\n%2").arg(scale).arg(shot.log);
        return std::nullopt;
    }
    return shot;
}

// Sharpness of a grey picture: the mean squared step between neighbouring pixels. Scaling a
// picture up smoothly spreads every edge over more pixels and lowers it.
double edgeEnergy(const QImage& image) {
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    qint64 n = 0;
    for (int y = 0; y + 1 < g.height(); ++y) {
        const uchar* row = g.constScanLine(y);
        const uchar* next = g.constScanLine(y + 1);
        for (int x = 0; x + 1 < g.width(); ++x) {
            const double dx = row[x + 1] - row[x], dy = next[x] - row[x];
            sum += dx * dx + dy * dy;
            ++n;
        }
    }
    return n ? sum / n : 0;
}

// The share of aligned 2×2 blocks that hold an edge (a strong step inside the block). Scaling up
// by pixel doubling leaves every block of one colour.
double splitBlocks(const QImage& image) {
    const QImage g = image.convertToFormat(QImage::Format_Grayscale8);
    qint64 split = 0, blocks = 0;
    for (int y = 0; y + 1 < g.height(); y += 2) {
        const uchar* a = g.constScanLine(y);
        const uchar* b = g.constScanLine(y + 1);
        for (int x = 0; x + 1 < g.width(); x += 2) {
            const int lo = std::min({a[x], a[x + 1], b[x], b[x + 1]});
            const int hi = std::max({a[x], a[x + 1], b[x], b[x + 1]});
            split += hi - lo > 64;
            ++blocks;
        }
    }
    return blocks ? double(split) / blocks : 0;
}

// Whether `ratio2` shows the content of `ratio1` drawn at twice the resolution rather than
// `ratio1` scaled up: sharper than the smooth enlargement and with edges inside the pixel pairs.
bool crisp(const QImage& ratio2, const QImage& ratio1, std::string* figures) {
    const QImage smooth = ratio1.scaled(ratio2.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double energy = edgeEnergy(ratio2), smoothEnergy = edgeEnergy(smooth);
    const double blocks = splitBlocks(ratio2), edges1 = splitBlocks(ratio1);
    char text[200];
    std::snprintf(text, sizeof text, "edge energy %.1f against %.1f scaled smoothly; split blocks %.4f against %.4f at ratio 1",
                  energy, smoothEnergy, blocks, edges1);
    *figures = text;
    return energy > 1.3 * smoothEnergy && blocks > 0.25 * edges1;
}

TEST(RealWindow, PreviewIsCrispAtRatios1And2) {
    ASSERT_TRUE(QFileInfo::exists(kSampleDb)) << "the sample database is not built: " << kSampleDb.toStdString();
    if (QStandardPaths::findExecutable("import").isEmpty()) {
        std::fprintf(stderr, "\n*** SKIPPED: ImageMagick's import is not installed ***\n\n");
        GTEST_SKIP() << "ImageMagick's import is not installed (package imagemagick)";
    }
    Xvfb x;
    if (x.display().isEmpty()) {
        std::fprintf(stderr, "\n*** SKIPPED: no X server for the real-window check: %s ***\n\n", qPrintable(x.why()));
        GTEST_SKIP() << "Xvfb could not be started: " << x.why().toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(artifactsDir()));
    QTemporaryDir shots;
    ASSERT_TRUE(shots.isValid());
    QString why;
    const auto one = shoot(x.display(), 1, shots.path(), &why);
    ASSERT_TRUE(one) << why.toStdString();
    const auto two = shoot(x.display(), 2, shots.path(), &why);
    ASSERT_TRUE(two) << why.toStdString();
    // Kept among the build's artifacts, each put in place whole (rename), so that the run under
    // the other locale never finds a picture half copied.
    for (const QString& name : {QStringLiteral("preview-ratio1.png"), QStringLiteral("preview-ratio2.png")}) {
        const QString kept = artifactsDir() + QLatin1Char('/') + name;
        const QString fresh = kept + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
        QFile::remove(fresh);
        if (QFile::copy(shots.filePath(name), fresh))
            std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(kept).constData());
    }
    EXPECT_TRUE(one->log.contains("devicePixelRatio=1\n")) << one->log.toStdString();
    EXPECT_TRUE(two->log.contains("devicePixelRatio=2\n")) << two->log.toStdString();

    // The same window, twice the pixels each way.
    const QImage& a = one->image;
    const QImage& b = two->image;
    EXPECT_NEAR(b.width(), 2 * a.width(), 4);
    EXPECT_NEAR(b.height(), 2 * a.height(), 4);
    std::printf("screenshots: %s/preview-ratio1.png (%dx%d), preview-ratio2.png (%dx%d)\n", qPrintable(artifactsDir()),
                a.width(), a.height(), b.width(), b.height());

    std::string figures;
    EXPECT_TRUE(crisp(b, a, &figures)) << "ratio 2 looks like a scaled bitmap: " << figures;
    std::printf("ratio 2: %s\n", figures.c_str());
    // The measure itself tells a scaled picture from a drawn one.
    EXPECT_FALSE(crisp(a.scaled(b.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), a, &figures)) << figures;
    EXPECT_FALSE(crisp(a.scaled(b.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation), a, &figures)) << figures;
}

}  // namespace
}  // namespace velmora::testing
