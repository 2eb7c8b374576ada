#include "batch_run.h"

#include "exit_status.h"
#include "stop_on_signal.h"

#include "core/print_state.h"
#include "widgets/velmora.h"
#include "platform/atomic_file.h"
#include "widgets/batch_ui.h"
#include "platform/dao_recordset.h"
#include "platform/error.h"
#include "output/printer.h"
#include "platform/output_paths.h"
#include "platform/progress.h"
#include "output/qt_printer.h"
#include "platform/rdo_resultset.h"
#include "widgets/preview_window.h"
#include "widgets/print_command.h"
#include "widgets/print_settings_dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// The largest page a PDF holds, in twips (200 inches).
constexpr double kMaxPageTwips = 288000;

// Set once a write to stdout failed; the run then ends with kOutputError.
int stdoutError = 0;

void put(const char* text) {
    if (stdoutError) return;
    if (std::fputs(text, stdout) == EOF) stdoutError = errno ? errno : EIO;
}

std::unique_ptr<platform::ResultSet> openResultSet(const Options& o) {
    if (!o.sqliteFile.isEmpty()) {
        platform::DaoRecordset::OpenOptions options;
        options.busyTimeoutMs = o.busyTimeoutMs;
        options.integrityCheck = true;
        return std::make_unique<platform::DaoRecordset>(o.sqliteFile, o.sql, options);
    }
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
    for (int i = 0; i <= w.table.intLine && i < int(w.table.strLines.size()) && !stdoutError; ++i) {
        put(w.table.strLines[i].c_str());
        put("\n");
        if ((i & 255) == 255) stopIfSignalled();
    }
}

void writeLayout(PreviewWindow& w) {
    const preview::PageLayout& l = w.lastLayout;
    put(QStringLiteral("hT=%1\nhD=%2\nhB=%3\nlonUsableH=%4\nlonRows1=%5\nlonRowsN=%6\nintPages=%7\n")
            .arg(l.hT).arg(l.hD).arg(l.hB).arg(w.lonUsableH()).arg(w.lonRows1()).arg(w.lonRowsN()).arg(printState().intPages)
            .toUtf8().constData());
    put(QStringLiteral("Label4(1)=%1\nstrIndent=%2\n").arg(l.pagesCaption).arg(w.strIndent().size()).toUtf8().constData());
}

// Everything for stdout is out (or failed); false with a message when it failed.
bool stdoutComplete() {
    if (!stdoutError && (std::fflush(stdout) == EOF || std::ferror(stdout))) stdoutError = errno ? errno : EIO;
    if (!stdoutError) return true;
    fail(QStringLiteral("cannot write to standard output: %1").arg(QString::fromLocal8Bit(std::strerror(stdoutError))));
    return false;
}

int savePreview(PreviewWindow& w, const Options& o) {
    if (o.page.toInt() > printState().intPages) {
        fail(QStringLiteral("--page %1: the table has %2 page(s)").arg(o.page).arg(printState().intPages));
        return kBadInput;
    }
    w.Text3->setText(o.page);
    w.Text3_LostFocus();
    platform::AtomicFile file(o.previewPng);
    if (!file.open()) {
        fail("cannot write the preview picture " + o.previewPng + ": " + file.errorString());
        return kOutputError;
    }
    if (!w.grab().save(file.device(), "PNG")) {
        file.discard();
        fail("cannot write the preview picture " + o.previewPng + ": the picture could not be encoded");
        return kOutputError;
    }
    if (!file.commit()) {
        fail("cannot write the preview picture " + o.previewPng + ": " + file.errorString());
        return kOutputError;
    }
    return kPrinted;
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
        return kOutputError;
    }
    auto* qtPrinter = dynamic_cast<platform::QtPrinter*>(&printer);
    printing::setSettingsDialogRunner(dialogAnswers(o));
    noteJobStarted();
    w.cmd打印_Click();
    const printing::PrintResult result = w.lastPrint;
    printing::setSettingsDialogRunner({});
    stopIfSignalled();
    const QString unchanged =
        o.pdf.isEmpty() ? QString() : QStringLiteral("; %1 was not written (a file there is unchanged)").arg(o.pdf);
    switch (result.outcome) {
        case printing::PrintOutcome::Completed:
            break;
        case printing::PrintOutcome::Cancelled:
            if (qtPrinter) qtPrinter->abandonOutput();
            fail("the job was cancelled by an answer" + unchanged);
            return kCancelled;
        case printing::PrintOutcome::NotConfirmed:
            fail("the print settings were refused (see the message above)");
            return kBadInput;
        case printing::PrintOutcome::RefusedPaperTooSmall:
        case printing::PrintOutcome::RefusedFont:
            fail(result.message);
            return kBadInput;
        case printing::PrintOutcome::Failed:
            if (qtPrinter) qtPrinter->abandonOutput();
            fail(result.message + unchanged);
            return kOutputError;
    }
    if (qtPrinter && !o.pdf.isEmpty()) {
        try {
            qtPrinter->finish();
        } catch (const platform::Error& e) {
            fail(QString::fromStdString(e.what()));
            return kOutputError;
        }
    }
    return kPrinted;
}

// The margin widens the page by its own width; refuse one that makes it wider than a page can be,
// naming the margin rather than the paper.
bool marginFits(const Options& o) {
    if (!o.margin) return true;
    const double width = double(platform::printer().pageWidth());
    const double margin = o.margin->trimmed().toDouble() * 56.7;
    if (width + margin <= kMaxPageTwips) return true;
    fail(QStringLiteral("--margin %1: with the paper's width of %2 mm the page would be %3 mm wide; "
                        "the widest page is 5080 mm, so the margin may be at most %4 mm")
             .arg(*o.margin)
             .arg(std::lround(width / 56.7))
             .arg(std::lround((width + margin) / 56.7))
             .arg(std::floor((kMaxPageTwips - width) / 56.7)));
    return false;
}

// Whether a CUPS scheduler answers, as lpstat sees it (it follows CUPS_SERVER and client.conf).
QString printServiceProblem() {
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty()) return QStringLiteral("no print service reachable: the CUPS client program lpstat is not installed");
    QProcess p;
    p.start(lpstat, {QStringLiteral("-r")});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("no print service reachable: the CUPS scheduler did not answer in time");
    }
    const QString said = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    if (p.exitCode() != 0 || said.contains(QStringLiteral("not running")))
        return QStringLiteral("no print service reachable (%1)").arg(said.isEmpty() ? QStringLiteral("lpstat -r failed") : said);
    return {};
}

}  // namespace

// A progress line on a terminal: "读取数据 12288/32761", rewritten in place, ended when the task is.
// The reports are also the points where a signal stops the run.
void showProgressOnTerminal() {
    const bool terminal = isatty(fileno(stderr));
    platform::setProgressSink([terminal](const char* task, std::int64_t done, std::int64_t total) {
        stopIfSignalled();
        if (!terminal) return;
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
        const QString problem = printServiceProblem();
        if (!problem.isEmpty()) {
            fail(problem);
            return kOutputError;
        }
        for (const QString& name : platform::printerNames()) put((name + "\n").toUtf8().constData());
        return stdoutComplete() ? kPrinted : kOutputError;
    }
    const QString conflict = platform::outputConflict(o.sqliteFile, {{QStringLiteral("--pdf"), o.pdf},
                                                                     {QStringLiteral("--preview-png"), o.previewPng}});
    if (!conflict.isEmpty()) {
        fail(conflict);
        return kBadInput;
    }

    auto* batchUi = new platform::BatchUi(o.answers);
    if (o.date) batchUi->setToday(QDate::fromString(*o.date, "yyyy-MM-dd"));
    platform::setUi(std::unique_ptr<platform::Ui>(batchUi));

    showProgressOnTerminal();
    std::unique_ptr<platform::ResultSet> set;
    try {
        set = openResultSet(o);
    } catch (const platform::DamagedDatabase& e) {
        stopIfSignalled();
        fail(QStringLiteral("打印内容错误，请检查！ ") + QString::fromStdString(e.what()));
        return kBadInput;
    } catch (const platform::Error& e) {
        stopIfSignalled();
        fail(QString::fromStdString(e.what()));
        return kBadInput;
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
    stopIfSignalled();

    PreviewWindow* window = windowSlots().打印;
    if (!window || !window->bolReady) {
        QString why = window ? window->loadFailure : QString();
        if (why.isEmpty())
            why = batchUi->messages().isEmpty() ? QStringLiteral("unknown error") : batchUi->messages().last();
        fail("the table could not be loaded: " + why);
        return kBadInput;
    }
    PreviewWindow& w = *window;
    if (o.margin) {
        if (!marginFits(o)) return kBadInput;
        w.Text1->setText(*o.margin);
        w.Text1_LostFocus();
    }
    if (!o.totals.isEmpty() && !chooseTotals(w, o.totals)) return kBadInput;
    if (o.toggleSeq) w.Check1->toggle();

    if (o.lines) writeLines(w);
    if (o.layout) writeLayout(w);
    if ((o.lines || o.layout) && !stdoutComplete()) return kOutputError;
    // The layout's own message ("纸张设置太小...") is on stderr already; figures and pictures of
    // a layout that did not fit are no result.
    if ((o.layout || !o.previewPng.isEmpty()) && w.lonRows1() < 1) {
        fail("the paper holds no table row with these fonts and this paper size");
        return kBadInput;
    }
    if (o.printing() || !o.previewPng.isEmpty()) warnWhenWiderThanPaper(w);
    if (!o.previewPng.isEmpty()) {
        const int status = savePreview(w, o);
        if (status != kPrinted) return status;
    }

    int status = kPrinted;
    if (o.printing()) status = printTable(w, o);
    w.close();
    return status;
}

}  // namespace velmora::print_cli
