#include "batch_run.h"

#include "control/print_state.h"
#include "control/velmora.h"
#include "platform/batch_ui.h"
#include "platform/dao_recordset.h"
#include "platform/error.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "platform/rdo_resultset.h"
#include "preview/preview_window.h"
#include "printing/print_command.h"
#include "printing/print_settings_dialog.h"

#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace velmora::print_cli {

namespace {

void fail(const QString& message) { std::fprintf(stderr, "velmora-print: %s\n", message.toUtf8().constData()); }

QFont toFont(const FontOption& f) {
    QFont font(f.name);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    return font;
}

std::unique_ptr<platform::ResultSet> openResultSet(const Options& o) {
    if (!o.sqliteFile.isEmpty()) return std::make_unique<platform::DaoRecordset>(o.sqliteFile, o.sql);
    return std::make_unique<platform::RdoResultset>(o.odbcConnection, o.sql);
}

// Ticks 汇总, selects the named columns in the list and confirms.
bool chooseTotals(PreviewWindow& w, const QStringList& names) {
    w.Check2->setChecked(true);
    QStringList offered;
    for (int i = 0; i < w.List1->count(); ++i) offered << w.List1->item(i)->text();
    for (const QString& name : names) {
        const auto found = w.List1->findItems(name, Qt::MatchExactly);
        if (found.isEmpty()) {
            w.cmd确认_Click();
            fail("--totals: column \"" + name + "\" is not offered for totals; offered: " +
                 (offered.isEmpty() ? QStringLiteral("(none)") : offered.join(", ")));
            return false;
        }
        found.first()->setSelected(true);
    }
    w.cmd确认_Click();
    return true;
}

void writeLines(const PreviewWindow& w) {
    for (int i = 0; i <= w.table.intLine && i < int(w.table.strLines.size()); ++i) {
        std::fputs(w.table.strLines[i].c_str(), stdout);
        std::fputc('\n', stdout);
    }
}

void writeLayout(PreviewWindow& w) {
    const preview::PageLayout& l = w.lastLayout;
    std::printf("hT=%d\nhD=%d\nhB=%d\nlonUsableH=%d\nlonRows1=%d\nlonRowsN=%d\nintPages=%d\n", l.hT, l.hD, l.hB,
                w.lonUsableH, w.lonRows1, w.lonRowsN, printState().intPages);
    std::printf("Label4(1)=%s\nstrIndent=%d\n", l.pagesCaption.toUtf8().constData(), int(w.strIndent.size()));
}

bool savePreview(PreviewWindow& w, const Options& o) {
    if (o.page.toInt() > printState().intPages) {
        fail(QStringLiteral("--page %1: the table has %2 page(s)").arg(o.page).arg(printState().intPages));
        return false;
    }
    w.Text3->setText(o.page);
    w.Text3_LostFocus();
    if (!w.grab().save(o.previewPng, "PNG")) {
        fail("cannot write the preview picture " + o.previewPng);
        return false;
    }
    return true;
}

// Answers 打印设置 from the options as a user would: range, pause, copies, then 确 定. When the dialog
// refuses the input (its message is on stderr) it is closed, which leaves intSetupOK 0.
printing::SettingsDialogRunner dialogAnswers(const Options& o) {
    return [o](QWidget* parent) {
        PrintSettingsDialog dialog(parent);
        if (o.fromPage) {
            dialog.Option1[1]->click();
            dialog.Text2[0]->setText(QString::number(*o.fromPage));
            dialog.Text2[1]->setText(QString::number(*o.toPage));
        }
        if (o.pause && dialog.Option2[1]->isEnabled()) dialog.Option2[1]->click();
        dialog.Text1->setText(QString::number(o.copies));
        dialog.cmd确定->click();
        if (dialog.result() != QDialog::Accepted) dialog.cmd取消->click();
    };
}

// The printer cuts every line at the paper's right edge: say so when the table is wider than the
// paper beside the margin, since nothing on the page shows what is missing.
void warnWhenWiderThanPaper(const PreviewWindow& w) {
    const auto& s = printState();
    platform::Printer& printer = platform::printer();
    printer.setFontName(s.strBbName);
    printer.setFontSize(s.intBbSize);
    printer.setFontBold(false);
    const double width = printer.textWidth(QString::fromStdString(w.table.strLines.at(5)));
    const double room = double(s.lonPaperW) - s.lonLeft;
    if (width > room + 1)
        fail(QStringLiteral("warning: the table is %1 mm wide but the paper leaves %2 mm beside the margin; "
                            "the columns past the right edge are cut off")
                 .arg(std::lround(width / 56.7))
                 .arg(std::lround(room / 56.7)));
}

int printTable(PreviewWindow& w, const Options& o) {
    platform::Printer& printer = platform::printer();
    try {
        if (!o.pdf.isEmpty())
            printer.setPdfOutput(o.pdf);
        else
            printer.setPrinterName(o.printerQueue);
    } catch (const platform::Error& e) {
        fail(QString::fromStdString(e.what()));
        return 1;
    }
    printing::setSettingsDialogRunner(dialogAnswers(o));
    w.cmd打印_Click();
    const printing::PrintResult& result = w.lastPrint;
    printing::setSettingsDialogRunner({});
    if (result.outcome == printing::PrintOutcome::NotConfirmed) {
        fail("the print settings were refused (see the message above)");
        return 1;
    }
    if (result.failed()) {
        fail(result.message);
        return 1;
    }
    return 0;
}

}  // namespace

// A progress line on a terminal: "读取数据 12288/32761", rewritten in place, ended when the task is.
void showProgressOnTerminal() {
    if (!isatty(fileno(stderr))) return;
    platform::setProgressSink([](const char* task, std::int64_t done, std::int64_t total) {
        if (total > 0)
            std::fprintf(stderr, "\r%s %lld/%lld", task, static_cast<long long>(done), static_cast<long long>(total));
        else
            std::fprintf(stderr, "\r%s %lld", task, static_cast<long long>(done));
        if (total > 0 && done >= total) std::fputc('\n', stderr);
        std::fflush(stderr);
    });
}

int runBatch(const Options& o) {
    if (o.listPrinters) {
        for (const QString& name : platform::printerNames()) std::printf("%s\n", name.toUtf8().constData());
        return 0;
    }

    auto* batchUi = new platform::BatchUi(o.answers);
    if (o.date) batchUi->setToday(QDate::fromString(*o.date, "yyyy-MM-dd"));
    platform::setUi(std::unique_ptr<platform::Ui>(batchUi));

    showProgressOnTerminal();
    std::unique_ptr<platform::ResultSet> set;
    try {
        set = openResultSet(o);
    } catch (const platform::Error& e) {
        fail(QString::fromStdString(e.what()));
        return 1;
    }

    Velmora control;
    if (o.fontTitle) control.setFntBT(toFont(*o.fontTitle));
    if (o.fontDate) control.setFntBR(toFont(*o.fontDate));
    if (o.fontBody) control.setFntBB(toFont(*o.fontBody));
    if (o.style) control.setIntBYS(std::int16_t(*o.style));
    if (o.paper) {
        control.setLonYW(o.paper->first);
        control.setLonYH(o.paper->second);
    }
    if (o.title) control.setStrBgBT(*o.title);
    control.setBolBgXH(o.seq);
    control.setBolBgJD(o.simple);
    control.setAboutEnable(true);
    control.setDyReslutset(set.get());
    control.FormShow();

    PreviewWindow* window = windowSlots().打印;
    if (!window || !window->bolReady) {
        QString why = window ? window->loadFailure : QString();
        if (why.isEmpty())
            why = batchUi->messages().isEmpty() ? QStringLiteral("unknown error") : batchUi->messages().last();
        fail("the table could not be loaded: " + why);
        return 1;
    }
    PreviewWindow& w = *window;
    if (o.margin) {
        w.Text1->setText(*o.margin);
        w.Text1_LostFocus();
    }
    if (!o.totals.isEmpty() && !chooseTotals(w, o.totals)) return 1;
    if (o.toggleSeq) w.Check1->toggle();

    if (o.lines) writeLines(w);
    if (o.layout) writeLayout(w);
    // The layout's own message ("纸张设置太小...") is on stderr already; figures and pictures of
    // a layout that did not fit are no result.
    if ((o.layout || !o.previewPng.isEmpty()) && w.lonRows1 < 1) {
        fail("the paper holds no table row with these fonts and this paper size");
        return 1;
    }
    if (o.printing() || !o.previewPng.isEmpty()) warnWhenWiderThanPaper(w);
    if (!o.previewPng.isEmpty() && !savePreview(w, o)) return 1;

    int status = 0;
    if (o.printing()) status = printTable(w, o);
    w.close();
    return status;
}

}  // namespace velmora::print_cli
