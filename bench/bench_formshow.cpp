// From FormShow to the first page drawn on the screen: a Velmora control hosting the 32,761-row x
// 10-column SQLite table through a DaoRecordset, FormShow under the offscreen platform, then the
// event loop until the preview canvas has painted. Against the raw SQLite read of the same rows
// in the same run; the goal is at most 2x. The window is closed between rounds, untimed. Beside it,
// the same load and layout of the preview session alone (session::TableDocument, no widget), the
// part of FormShow that hosts without a window (velmora-print) pay for.
#include "bench_fixture.h"
#include <Velmora/core/print_state.h>
#include <Velmora/widgets/velmora.h>
#include <Velmora/session/batch_ui.h>
#include <Velmora/widgets/canvas.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/printer.h>
#include <Velmora/session/ui.h>
#include <Velmora/widgets/preview_window.h>
#include <Velmora/session/table_document.h>
#include <Velmora/session/velmora_properties.h>


#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace velmora;
using namespace velmora::bench;

// Notes the first paint event a preview canvas receives after it was armed.
class PaintWatcher : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<widgets::Canvas*>(watched)) painted = true;
        return false;
    }
};

void closePreview(widgets::Velmora& control) {
    if (widgets::PreviewWindow* w = control.previewWindow()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_SqliteRawRead(benchmark::State& state) { rawReadLoop(state, kQuery, kRows); }

// Timed: opening the recordset (as the raw read opens its database), FormShow (table text,
// layout, drawPreview) and the event loop up to the canvas's first paint.
void BM_FormShowToFirstPage(benchmark::State& state) {
    PaintWatcher watcher;
    qApp->installEventFilter(&watcher);
    for (auto _ : state) {
        watcher.painted = false;
        const auto start = std::chrono::steady_clock::now();
        platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
        widgets::Velmora control;
        control.setIntBYS(std::int16_t(state.range(0)));
        control.setStrBgBT(QStringLiteral("商品销售表"));
        control.setAboutEnable(true);  // no About box when the window closes
        control.setDyReslutset(&set);
        control.FormShow();
        QElapsedTimer guard;
        guard.start();
        while (!watcher.painted && guard.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        widgets::PreviewWindow* w = control.previewWindow();
        if (!watcher.painted || !w || !w->document().bolReady() || w->document().table().intLine != 6 + kRows)
            state.SkipWithError("the preview window did not load and draw the table");
        closePreview(control);
    }
    qApp->removeEventFilter(&watcher);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Timed: opening the recordset, the properties copied into the print state as FormShow copies
// them, and the session's load and layout (table text, totals-free layout on the printer).
void BM_DocumentLoadAndLayOut(benchmark::State& state) {
    for (auto _ : state) {
        platform::DaoRecordset set(QString::fromStdString(databasePath()), QString::fromUtf8(kQuery));
        session::VelmoraProperties props = session::VelmoraProperties::defaults(QGuiApplication::font());
        props.intBYS = std::int16_t(state.range(0));
        props.strBgBT = QStringLiteral("商品销售表");
        props.AboutEnable = core::kTrue;
        props.DyReslutset = &set;
        core::打印专用 record;
        session::fillPrintStateForShow(props, record, 96.0, QGuiApplication::font().family());
        session::TableDocument doc({record, output::DeviceSlot::over(output::printer()), session::ui()});
        if (!doc.open() || doc.table().intLine != 6 + kRows || !doc.layout().fits)
            state.SkipWithError("the session did not load and lay out the table");
        benchmark::DoNotOptimize(doc.layout().lonRows1);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_SqliteRawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentLoadAndLayOut)->Arg(0)->Arg(2)->ArgName("style")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormShowToFirstPage)->Arg(0)->Arg(2)->ArgName("style")->UseManualTime()->Unit(benchmark::kMillisecond);

// The offscreen platform cannot raise windows; saying so on every round is noise.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.contains("does not support raise")) return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("宋体"), 10));  // the control's ambient font
    output::ensureFonts();
    session::setUi(std::make_unique<session::BatchUi>());
    benchmark::Initialize(&argc, argv);
    BenchDatabase db("bench-formshow");
    databasePath() = db.path();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double unpaged = reporter.ratio("BM_FormShowToFirstPage/style:0/manual_time", "BM_SqliteRawRead");
    const double paged = reporter.ratio("BM_FormShowToFirstPage/style:2/manual_time", "BM_SqliteRawRead");
    std::printf("\nFormShow to the first page drawn: %.2fx (style 0), %.2fx (style 2) the raw SQLite read\n", unpaged,
                paged);
    printFigure("formshow", unpaged, "x", "<=", 2.0);
    printFigure("formshow_style2", paged, "x", "<=", 2.0);
    benchmark::Shutdown();
    return 0;
}
