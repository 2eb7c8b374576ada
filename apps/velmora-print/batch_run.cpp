#include "batch_run.h"

#include "cli_output.h"
#include "db_url.h"
#include "exit_status.h"
#include "preview_picture.h"
#include "run_input.h"
#include "stop_on_signal.h"

#include <Velmora/core/print_state.h>
#include <Velmora/output/cups_service.h>
#include <Velmora/output/device_slot.h>
#include <Velmora/output/page_painter.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/text_mode_repertoire.h>
#include <Velmora/output/twips.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/input_file.h>
#include <Velmora/platform/output_paths.h>
#include <Velmora/platform/resultset.h>
#include <Velmora/platform/terminal_text.h>
#include <Velmora/platform/units.h>
#include <Velmora/session/batch_ui.h>
#include <Velmora/session/print_job.h>
#include <Velmora/session/settings_answers.h>
#include <Velmora/session/table_document.h>
#include <Velmora/session/velmora_properties.h>

#include <QFont>
#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include <unistd.h>

namespace velmora::print_cli {

namespace {

QFont toFont(const FontOption& f) {
    QFont font(f.name);
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setUnderline(f.underline);
    return font;
}

// After the job: the values that did not fit their column, counted, and the first of them. The
// table is as it must be; a person reading the paper should know where to look.
void warnAboutOverflow(const core::TableText& table) {
    const core::CellOverflow& o = table.overflow;
    if (o.cells() == 0) return;
    QStringList kinds;
    if (o.wider > 0) kinds << QStringLiteral("%1 wider than its column, which shifts the rules of its row").arg(o.wider);
    if (o.cut > 0) kinds << QStringLiteral("%1 text(s) cut to their column").arg(o.cut);
    if (o.totalsWider > 0)
        kinds << QStringLiteral("%1 in the totals row wider than its column, which shifts the rules of that row").arg(o.totalsWider);
    const bool firstInRows = o.wider + o.cut > 0;
    // The value and the column name as they are, their controls escaped (a terminal would obey them).
    QString value = QString::fromStdString(firstInRows ? o.firstValue : o.firstTotalsValue);
    value = value.size() > 60 ? platform::escapeControls(value.left(57)) + QStringLiteral("...") : platform::escapeControls(value);
    const QString where = firstInRows
                              ? QStringLiteral("row %1, column %2").arg(o.firstRow).arg(platform::escapeControls(QString::fromStdString(o.firstColumn)))
                              : QStringLiteral("the totals row, column %1").arg(platform::escapeControls(QString::fromStdString(o.firstTotalsColumn)));
    fail(QStringLiteral("warning: %1 cell(s) did not fit their column (%2); the first: %3, \"%4\"%5")
             .arg(o.cells())
             .arg(kinds.join(QStringLiteral("; ")), where, value,
                  firstInRows && o.firstWasCut ? QStringLiteral(" (cut)") : QStringLiteral(" (wider)")));
}



// Ticks 汇总 and confirms the named columns.
bool chooseTotals(session::TableDocument& doc, const QStringList& names) {
    QStringList offered;
    if (doc.chooseTotals(names, &offered)) return true;
    for (const QString& name : names) {
        if (offered.contains(name)) continue;
        fail("--totals: column \"" + name + "\" is not offered for totals; offered: " +
             (offered.isEmpty() ? QStringLiteral("(none)") : offered.join(", ")));
        break;
    }
    return false;
}

void writeLines(const session::TableDocument& doc) {
    const auto& table = doc.table();
    for (int i = 0; i <= table.intLine && i < int(table.strLines.size()) && !stdoutFailed(); ++i) {
        put(table.strLines[i].c_str());
        put("\n");
        if ((i & 255) == 255) stopIfSignalled();
    }
}

void writeLayout(const session::TableDocument& doc) {
    const core::PageLayout& l = doc.layout();
    put(QStringLiteral("hT=%1\nhD=%2\nhB=%3\nlonUsableH=%4\nlonRows1=%5\nlonRowsN=%6\nintPages=%7\n")
            .arg(l.hT).arg(l.hD).arg(l.hB).arg(l.lonUsableH).arg(l.lonRows1).arg(l.lonRowsN).arg(doc.state().intPages)
            .toUtf8().constData());
    put(QStringLiteral("Label4(1)=%1\nstrIndent=%2\n").arg(l.pagesCaption).arg(l.strIndent.size()).toUtf8().constData());
}

// In text mode every line is cut at the carriage or the paper, whichever is narrower (the job's
// scale puts the margin and the paper over the printer's page width).
void warnWhenWiderThanCarriage(const session::TableDocument& doc, output::Printer& text, double width) {
    const auto& s = doc.state();
    const double k = double(text.pageWidth()) / (double(s.lonPaperW) + s.lonLeft);
    const double tableTwips = width * k;
    const double roomTwips = text.printableWidth() - s.lonLeft * k;
    if (tableTwips <= roomTwips + 1) return;
    const bool carriageCuts = text.printableWidth() < text.pageWidth();
    fail(QStringLiteral("warning: the table is %1 mm wide but the %2 leaves %3 mm beside the margin; "
                        "text mode cuts every line there, so the columns past it are not printed")
             .arg(std::lround(tableTwips / platform::kTwipsPerUserMillimetre))
             .arg(carriageCuts ? QStringLiteral("printer's %1-column carriage").arg(text.capabilities().carriage) : QStringLiteral("paper"))
             .arg(std::lround(std::max(roomTwips, 0.0) / platform::kTwipsPerUserMillimetre)));
}

// The printer cuts every line at the paper's right edge: say so when the table is wider than the
// paper beside the margin, since nothing on the page shows what is missing.
void warnWhenWiderThanPaper(const session::TableDocument& doc) {
    const auto& s = doc.state();
    output::PagePainter painter(doc.printer(), doc.table(), core::pageFormat(s), output::Medium::Paper);
    painter.bodyFont();
    const double width = painter.ruleLineWidth();
    if (doc.printer().capabilities().printerFonts) return warnWhenWiderThanCarriage(doc, doc.printer(), width);
    const double room = double(s.lonPaperW) - s.lonLeft;
    if (width > room + 1)
        fail(QStringLiteral("warning: the table is %1 mm wide but the paper leaves %2 mm beside the margin; "
                            "the columns past the right edge are cut off")
                 .arg(std::lround(width / platform::kTwipsPerUserMillimetre))
                 .arg(std::lround(room / platform::kTwipsPerUserMillimetre)));
}

// Text mode: the characters the printer's font lacks, which print as the stand-in, counted, and
// the first of them.
void warnAboutMissingCharacters(const session::TableDocument& doc) {
    const output::PrinterCapabilities device = doc.printer().capabilities();
    if (!device.printerFonts) return;
    const output::MissingCharacters m = output::missingCharacters(doc.table(), device.charset);
    if (m.count == 0) return;
    QString value = QString::fromStdString(m.firstValue);
    value = value.size() > 60 ? platform::escapeControls(value.left(57)) + QStringLiteral("...") : platform::escapeControls(value);
    const QString column = platform::escapeControls(QString::fromStdString(m.firstColumn));
    const QString where = m.firstRow > 0 ? QStringLiteral("row %1, column %2").arg(m.firstRow).arg(column)
                                         : QStringLiteral("the %1").arg(column);
    fail(QStringLiteral("warning: %1 character(s) are not in the printer's %2 font and print as \u3013; the first: %3, \"%4\"")
             .arg(m.count)
             .arg(device.charset == output::escp::Charset::Gb18030 ? QStringLiteral("GB18030") : QStringLiteral("GB2312"))
             .arg(where, value));
}

// What a job that ended early left: the documents it had ended are kept (in the PDF or text file,
// or taken by the queue), the rest is not printed. "No document had been ended" is said only where
// that is why nothing was kept (a Cancel); after a failure, ended documents may be lost with the
// file that could not be written.
QString whatWasKept(const session::PrintResult& result, const Options& o) {
    const bool cancelled = result.outcome == session::PrintOutcome::Cancelled;
    QString target;       // where the ended documents are
    QString verb = QStringLiteral("holds");
    QString nothingKept;  // what was left there when no document was kept
    if (!o.textFile.isEmpty()) {
        target = o.textToStdout() ? QStringLiteral("stdout") : o.textFile;
        nothingKept = QStringLiteral("nothing was written to ") + target +
                      (o.textToStdout() ? QString() : QStringLiteral(" (a file there is unchanged)"));
    } else if (!o.pdf.isEmpty()) {
        target = o.pdfToStdout() ? QStringLiteral("the PDF on stdout") : o.pdf;
        nothingKept = o.pdfToStdout() ? QStringLiteral("no PDF was written to stdout")
                                      : o.pdf + QStringLiteral(" was not written (a file there is unchanged)");
    } else {
        target = QStringLiteral("the queue ") + o.printerQueue;
        verb = QStringLiteral("took");
        nothingKept = QStringLiteral("nothing was sent to ") + target;
    }
    if (result.documentsSent == 0)
        return (cancelled ? QStringLiteral("no document had been ended, so ") : QString()) + nothingKept;
    return QStringLiteral("%1 %2 the %3 page(s) of the %4 document(s) already ended; the rest was not printed")
        .arg(target, verb, QString::number(result.pagesSent), QString::number(result.documentsSent));
}

int printTable(session::TableDocument& doc, const Options& o) {
    output::Printer& printer = doc.printer();
    // A queue needs a scheduler that answers: say so as --list-printers does, not that the queue
    // is unknown.
    if (!o.printerQueue.isEmpty()) {
        if (const auto problem = output::cupsServiceProblem()) {
            fail(QString::fromUtf8(problem->what()));
            return kOutputError;
        }
    }
    PdfToStdout pdfToStdout;
    if (o.pdf == QLatin1String("-") && !pdfToStdout.open()) return kOutputError;
    try {
        const QString pdf = o.pdf == QLatin1String("-") ? pdfToStdout.path() : o.pdf;
        if (!pdf.isEmpty() && !printer.capabilities().pdfFile)
            throw platform::Error(platform::ErrorCode::TextModeWritesNoPdf, {pdf});
        if (!pdf.isEmpty())
            printer.setOutputFile(pdf);
        else if (printer.capabilities().textFile && !o.textFile.isEmpty())
            printer.setOutputFile(o.textFile);
        else
            printer.setPrinterName(o.printerQueue);
    } catch (const platform::Error& e) {
        fail(QString::fromStdString(e.what()));
        return kOutputError;
    }
    // 打印设置 answered from the options as a user would: range, pause, copies, then 确 定.
    session::SettingsAnswers answers;
    answers.fromPage = o.fromPage;
    answers.toPage = o.toPage;
    answers.pause = o.pause;
    answers.copies = o.copies;
    noteJobStarted(doc.state());
    const session::PrintResult result =
        doc.print([&doc, &answers] { session::answerSettings(doc.state(), doc.ui(), answers); });
    // A file the job ended is in place now (written whole, then renamed): its pages are printed,
    // whatever stop comes next. Standard output still has the copying to come.
    const bool toFile = (!o.pdf.isEmpty() && !o.pdfToStdout()) || (!o.textFile.isEmpty() && !o.textToStdout());
    if (toFile && result.documentsSent > 0 && !result.failed()) noteOutputInPlace(result.pagesSent);
    stopIfSignalled();
    endProgressLine();
    // What the job kept (all of it, or the documents ended before a Cancel) goes to stdout whole.
    if (o.pdf == QLatin1String("-") && result.documentsSent > 0 && !pdfToStdout.deliver()) return kOutputError;
    switch (result.outcome) {
        case session::PrintOutcome::Completed:
            if (result.documentsSent > 0) return kPrinted;
            // Every document was answered No: the job ran, but nothing came of it.
            fail("nothing was printed: every document was answered No; " + whatWasKept(result, o));
            return kCancelled;
        case session::PrintOutcome::Cancelled:
            fail("the job was cancelled by an answer; " + whatWasKept(result, o));
            return kCancelled;
        case session::PrintOutcome::NotConfirmed:
            fail("the print settings were refused (see the message above)");
            return kBadInput;
        case session::PrintOutcome::RefusedPaperTooSmall:
        case session::PrintOutcome::RefusedFont:
            fail(result.message);
            return kBadInput;
        case session::PrintOutcome::Failed:
            // The reason in English, as the command line speaks it.
            fail((result.englishMessage.isEmpty() ? result.message : result.englishMessage) + "; " + whatWasKept(result, o));
            return kOutputError;
    }
    return kOutputError;
}

// The margin widens the page by its own width; refuse one that makes it wider than a page can be,
// naming the margin rather than the paper.
bool marginFits(const Options& o, output::Printer& printer) {
    if (!o.margin) return true;
    const double width = double(printer.pageWidth());
    const double margin = o.margin->trimmed().toDouble() * platform::kTwipsPerUserMillimetre;
    if (width + margin <= platform::kMaxPageTwips) return true;
    fail(QStringLiteral("--margin %1: with the paper's width of %2 mm the page would be %3 mm wide; "
                        "the widest page is %4 mm, so the margin may be at most %5 mm")
             .arg(*o.margin)
             .arg(std::lround(width / platform::kTwipsPerUserMillimetre))
             .arg(std::lround((width + margin) / platform::kTwipsPerUserMillimetre))
             .arg(std::lround(platform::kMaxPageMillimetres))
             .arg(std::floor((platform::kMaxPageTwips - width) / platform::kTwipsPerUserMillimetre)));
    return false;
}

int listPrinters() {
    if (const auto problem = output::cupsServiceProblem()) {
        fail(QString::fromUtf8(problem->what()));
        return kOutputError;
    }
    for (const QString& name : output::printerNames()) put((name + "\n").toUtf8().constData());
    return stdoutComplete() ? kPrinted : kOutputError;
}

// Where the table comes from: the --db URL, the password and the query, each checked.
struct Source {
    std::optional<DatabaseUrl> url;
    std::optional<QString> password;
    QString sql;
};

std::optional<Source> readSource(const Options& o) {
    Source source;
    const QString databaseUrl = databaseUrlOf(o.sqliteFile, o.odbcConnection, o.databaseUrl);
    if (!databaseUrl.isEmpty()) {
        QString problem;
        source.url = parseDatabaseUrl(databaseUrl, &problem);
        if (!source.url) {
            fail(problem);
            return std::nullopt;
        }
        if (source.url->passwordInUrl)
            fail(QStringLiteral("warning: the password is written in the --db URL, where other users see it in the "
                                "process list; give it with --password-file FILE or the driver's own places instead"));
    }
    if (o.passwordFile && !(source.password = passwordFromFile(*o.passwordFile))) return std::nullopt;
    const std::optional<QString> sql = queryText(o);
    if (!sql) return std::nullopt;
    source.sql = *sql;
    return source;
}

// Each input is looked at before anything opens it: a FIFO or a device would block the open for
// good. No output may be written over an input.
bool inputsAndOutputsAreSafe(const Options& o, const QStringList& inputs) {
    for (const QString& input : inputs) {
        if (const auto problem = platform::inputFileProblem(input, platform::InputKind::Database)) {
            fail(QString::fromUtf8(problem->what()));
            return false;
        }
    }
    const QString conflict = platform::outputConflict(inputs, {{QStringLiteral("--pdf"), o.pdfToStdout() ? QString() : o.pdf},
                                                                     {QStringLiteral("--text-file"), o.textToStdout() ? QString() : o.textFile},
                                                                     {QStringLiteral("--preview-png"), o.previewPng}});
    if (!conflict.isEmpty()) {
        fail(conflict);
        return false;
    }
    return true;
}

// The scripted answers as the run's UI, and the progress line.
session::BatchUi& startUi(const Options& o) {
    auto* batchUi = new session::BatchUi(o.answers);
    batchUi->beforeMessage = endProgressLine;
    if (o.date) batchUi->setToday(QDate::fromString(*o.date, "yyyy-MM-dd"));
    session::setUi(std::unique_ptr<session::Ui>(batchUi));

    showProgress(o.progress == Options::Progress::On ||
                 (o.progress == Options::Progress::Auto && isatty(fileno(stderr))));
    return *batchUi;
}

// The properties as the control would hold them, for the print state to be filled from them as
// the control's FormShow fills it.
session::VelmoraProperties propertiesFrom(const Options& o, const QFont& ambient, platform::ResultSet* set) {
    session::VelmoraProperties props = session::VelmoraProperties::defaults(ambient);
    if (o.fontTitle) props.fntBT = toFont(*o.fontTitle);
    if (o.fontDate) props.fntBR = toFont(*o.fontDate);
    if (o.fontBody) props.fntBB = toFont(*o.fontBody);
    if (o.style) props.intBYS = std::int16_t(*o.style);
    if (o.paper) {
        props.lonYW = o.paper->first;
        props.lonYH = o.paper->second;
    }
    if (o.title) props.strBgBT = *o.title;
    props.bolBgXH = core::toFlag(o.seq);
    props.bolBgJD = core::toFlag(o.simple);
    props.AboutEnable = core::kTrue;
    props.DyReslutset = set;
    return props;
}

// What the options change in the loaded table, as the preview window's controls would.
bool applyTableOptions(session::TableDocument& doc, const Options& o) {
    if (o.margin) {
        if (!marginFits(o, doc.printer())) return false;
        doc.setMargin(*o.margin);
    }
    if (!o.totals.isEmpty() && !chooseTotals(doc, o.totals)) return false;
    if (o.toggleSeq) doc.setSeqNo(!doc.seqNo());
    return true;
}

// The lines and layout figures asked for, the width warning and the preview picture.
int reportLayout(const session::TableDocument& doc, const Options& o) {
    if (o.lines) writeLines(doc);
    if (o.layout) writeLayout(doc);
    if ((o.lines || o.layout) && !stdoutComplete()) return kOutputError;
    // The layout's own message ("纸张设置太小...") is on stderr already; figures and pictures of
    // a layout that did not fit are no result.
    if ((o.layout || !o.previewPng.isEmpty()) && doc.layout().lonRows1 < 1) {
        fail("the paper holds no table row with these fonts and this paper size");
        return kBadInput;
    }
    if (o.printing() || !o.previewPng.isEmpty()) warnWhenWiderThanPaper(doc);
    if (!o.previewPng.isEmpty()) return savePreviewPicture(doc, o);
    return kPrinted;
}

// The warnings about the table's text, then what closing the preview does: any open document is
// abandoned.
void finishRun(session::TableDocument& doc, const Options& o) {
    endProgressLine();
    warnAboutOverflow(doc.table());
    if (o.printing()) warnAboutMissingCharacters(doc);
    try {
        doc.printer().killDoc();
    } catch (const std::exception&) {
        // Nothing was printed, or the printer is gone: there is nothing left to abandon.
    }
}

}  // namespace

int runBatch(const Options& o) {
    if (o.listPrinters) return listPrinters();
    // The input: where it is, that it can be read safely, the result set opened.
    const std::optional<Source> source = readSource(o);
    if (!source) return kBadInput;
    if (!inputsAndOutputsAreSafe(o, source->url ? databaseFilesOf(*source->url) : QStringList())) return kBadInput;
    session::BatchUi* batchUi = &startUi(o);
    std::unique_ptr<platform::ResultSet> set;
    try {
        set = openResultSet(o, source->sql, source->url, source->password);
    } catch (const platform::Error& e) {
        stopIfSignalled();
        const QString words = platform::errorText(e.code(), e.args(), platform::Language::English);
        fail(platform::isDamagedDatabase(e.code())
                 ? platform::errorText(platform::ErrorCode::LoadFailed, {}, platform::Language::English) + QStringLiteral(": ") + words
                 : words);
        return kBadInput;
    }

    // The document, set up from the options as the control's FormShow sets up its own.
    const QFont ambient = QGuiApplication::font();
    session::VelmoraProperties props = propertiesFrom(o, ambient, set.get());
    // Text mode lays out and prints on the dot-matrix printer's device from the start.
    if (o.textMode) {
        output::DeviceChoice device;
        device.textMode = true;
        device.carriage = o.carriage.value_or(0);
        device.charset = o.gb18030 ? output::escp::Charset::Gb18030 : output::escp::Charset::Gb2312;
        output::setPrinter(output::makeDevice(device));
    }
    // The run's own record, and the process-wide printer and UI seam, as the control's FormShow
    // hands its own: the document is handed them.
    core::打印专用 record;
    const session::Context context{record, output::DeviceSlot::over(output::printer()), session::ui()};
    session::fillPrintStateForShow(props, context.state, output::screenDpiY(), ambient.family());
    session::TableDocument doc(context);
    doc.open();
    stopIfSignalled();
    if (!doc.bolReady()) {
        QString why = doc.loadFailure();
        if (why.isEmpty())
            why = batchUi->messages().isEmpty() ? QStringLiteral("unknown error") : batchUi->messages().last();
        fail("the table could not be loaded: " + why);
        return kBadInput;
    }
    if (!applyTableOptions(doc, o)) return kBadInput;

    // The layout, then the print, then the report.
    if (const int status = reportLayout(doc, o); status != kPrinted) return status;
    const int status = o.printing() ? printTable(doc, o) : kPrinted;
    finishRun(doc, o);
    return status;
}

}  // namespace velmora::print_cli
