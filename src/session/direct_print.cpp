/*
 * Runs one print from start to end and turns each outcome into a result value. The table is opened
 * and laid out first, then the printer is given its output, and then the job runs with its
 * settings filled in from a callback instead of a dialog. Refusals found before the job return
 * early with zero counts; after it, the counts are copied first, so a cancelled or failed job
 * still tells what was sent. Exceptions are caught at the outer level and become failures too.
 */
#include <Velmora/session/direct_print.h>

#include <Velmora/core/print_settings_rules.h>
#include <Velmora/core/print_state.h>
#include <Velmora/output/cups_service.h>
#include <Velmora/output/printer.h>
#include <Velmora/output/text_mode_printer.h>
#include <Velmora/platform/error.h>
#include <Velmora/session/batch_ui.h>
#include <Velmora/session/settings_answers.h>
#include <Velmora/session/table_document.h>

#include <QFileInfo>

#include <memory>

namespace velmora::session {

namespace {

using platform::ErrorCode;
using Destination = DirectPrint::Destination;

DirectPrintResult failure(ErrorCode code, const QStringList& args = {}) {
    DirectPrintResult r;
    r.error = code;
    r.errorArgs = args;
    return r;
}

bool isQueue(Destination d) { return d == Destination::Queue || d == Destination::TextModeQueue; }
bool isTextMode(Destination d) { return d == Destination::TextModeQueue || d == Destination::TextModeFile; }

// What the target is called in a refusal, in English and in Chinese.
QStringList targetNames(const DirectPrint& request) {
    // The list holds the English name first and the Chinese second. A target given by the caller
    // differs only in its quotation marks.
    if (!request.target.isEmpty()) return {request.target, QStringLiteral("“%1”").arg(request.target)};
    switch (request.destination) {
        case Destination::Queue: return {QStringLiteral("the default printer"), QStringLiteral("默认打印机")};
        case Destination::TextModeQueue: return {QStringLiteral("a printer queue"), QStringLiteral("打印机队列")};
        case Destination::PdfFile:
        case Destination::TextModeFile: break;
    }
    return {QStringLiteral("a file"), QStringLiteral("文件")};
}

// The output refused, with the target and the reason in both languages.
DirectPrintResult refusedOutput(const DirectPrint& request, const std::exception& reason) {
    return failure(ErrorCode::PrintOutputRefused, platform::withReason(targetNames(request), reason));
}

// A failed job's reason in English and its message as the window shows it.
QStringList jobMessages(const PrintResult& printed) { return {printed.englishReason, printed.message}; }

// Gives the printer the request's output; the failure when it cannot take it.
std::optional<DirectPrintResult> chooseOutput(output::Printer& printer, const DirectPrint& request) {
    // An empty optional means the printer took the output. The checks that need no printer come
    // first, so a missing name or a print service problem is reported without touching the
    // printer's settings.
    if (isQueue(request.destination)) {
        // Only text mode insists on a queue name; an empty target for a plain queue goes on to
        // setPrinterName as it is.
        if (request.destination == Destination::TextModeQueue && request.target.isEmpty())
            return refusedOutput(request, platform::Error(ErrorCode::NoQueueGiven, {}));
        if (const auto problem = output::cupsServiceProblem()) return refusedOutput(request, *problem);
    } else if (request.target.isEmpty() || request.target == QLatin1String(output::TextModePrinter::kStandardOutput)) {
        return refusedOutput(request, platform::Error(ErrorCode::NoFileGiven, {}));
    }
    try {
        // A relative path is resolved against the current directory here. Queue names are passed
        // on unchanged and do not use this value.
        const QString file = QFileInfo(request.target).absoluteFilePath();
        switch (request.destination) {
            case Destination::Queue:
            case Destination::TextModeQueue: printer.setPrinterName(request.target); break;
            case Destination::PdfFile:
                // Asked before the file is set, so a device without PDF output gets a clear
                // reason.
                if (!printer.capabilities().pdfFile)
                    return refusedOutput(request, platform::Error(ErrorCode::PrinterWritesNoPdf, {}));
                printer.setOutputFile(file);
                break;
            case Destination::TextModeFile: printer.setOutputFile(file); break;
        }
    } catch (const std::exception& e) {
        // Whatever the printer throws while taking the name or file is reported as a refused
        // output, together with the target, rather than as a failed print.
        return refusedOutput(request, e);
    }
    return std::nullopt;
}

}  // namespace

QString DirectPrintResult::errorText(bool chinese) const {
    if (!error) return {};
    return platform::errorText(*error, errorArgs, chinese ? platform::Language::Chinese : platform::Language::English);
}

DirectPrintResult printDirectly(core::打印专用& state, const DirectPrint& request) {
    // No copies would print nothing: refused rather than reported as a print.
    if (request.copies < 1 || request.copies > 32767)
        return failure(ErrorCode::PrintSettingsRefused, platform::withReason({}, platform::Error(ErrorCode::PrintCopiesOutOfRange, {})));
    try {
        output::DeviceChoice device;
        device.textMode = isTextMode(request.destination);
        // Kept in a variable as well as in the slot, because the output is chosen and the leftover
        // document dropped on this same device.
        const std::shared_ptr<output::Printer> printer = output::chooseDevice(device);
        // Every question gets its default answer and nothing is written anywhere: the result says
        // what happened.
        BatchUi ui({}, nullptr);
        const Context context{state, std::make_shared<output::DeviceSlot>(printer), ui};
        TableDocument doc(context);
        // The table must be open before the checks below: they read the layout and the page count.
        if (!doc.open()) {
            // An empty kind means the record names no kind of result set, which is told apart from
            // a load that was tried and failed.
            if (state.strSetKind.isEmpty()) return failure(ErrorCode::NoResultSetKind);
            return failure(ErrorCode::TableLoadFailed, doc.loadFailureReason());
        }
        // Not even one row fits on the first page. Checked before the output is chosen, so the
        // printer is not yet given a file or queue.
        if (doc.layout().lonRows1 < 1) return failure(ErrorCode::PaperTooSmall);
        if (auto refused = chooseOutput(*printer, request)) return *refused;

        SettingsAnswers answers;
        // Both ends are set together or not at all, so the range check below may read toPage once
        // fromPage is present. A request of 3 and 0 becomes pages 3 to 3; 0 and 0 leaves the range
        // unset.
        if (request.fromPage != 0 || request.toPage != 0) {
            answers.fromPage = request.fromPage;
            answers.toPage = request.toPage != 0 ? request.toPage : request.fromPage;
        }
        answers.copies = request.copies;
        // The settings leave the range out where the dialog offers none (one page of fanfold
        // paper): any range but that page is refused rather than printed whole.
        if (answers.fromPage && !core::formLoadState(state.intPages, state.bolFanfold).option1_1Enabled &&
            (*answers.fromPage != 1 || *answers.toPage != 1))
            return failure(ErrorCode::PrintSettingsRefused,
                           platform::withReason({}, platform::Error(ErrorCode::RangeNotOffered,
                                                                    {QString::number(state.intPages), QString::number(*answers.fromPage),
                                                                     QString::number(*answers.toPage)})));
        // Filled through the pointer by the callback that answers the settings, and read after the
        // job to tell a refused setting from a print that was merely not confirmed.
        std::optional<platform::Error> refusal;
        const PrintResult printed = doc.print([&] { answerSettings(state, ui, answers, &refusal); });
        try {
            printer->killDoc();
        } catch (const std::exception&) {
            // Nothing is open after a job that ended; a printer that is gone has nothing to drop.
        }

        DirectPrintResult result;
        result.documents = printed.documentsSent;
        result.pages = printed.pagesSent;
        // Sets the error on the result already holding the counts, unlike failure(), which starts
        // from zero.
        const auto fail = [&result](ErrorCode code, const QStringList& args = {}) {
            result.error = code;
            result.errorArgs = args;
            return result;
        };
        switch (printed.outcome) {
            case PrintOutcome::Completed:
                // A job can run to its end without ending any document. That is reported as a
                // failure, so ok() is not true for a print that sent nothing.
                if (result.documents == 0) return fail(ErrorCode::PrintFailed, platform::withReason({}, platform::Error(ErrorCode::NoDocumentSent, {})));
                return result;
            case PrintOutcome::Cancelled:
                // The counts also go in as the message's values: with two documents of five pages
                // sent in total, the arguments are "2" and "5".
                return fail(ErrorCode::PrintCancelled, {QString::number(result.documents), QString::number(result.pages)});
            case PrintOutcome::NotConfirmed:
                if (refusal) return fail(ErrorCode::PrintSettingsRefused, platform::withReason({}, *refusal));
                return fail(ErrorCode::PrintNotConfirmed);
            case PrintOutcome::RefusedPaperTooSmall: return fail(ErrorCode::PaperTooSmall);
            case PrintOutcome::RefusedFont: return fail(ErrorCode::FontDoesNotLineUp);
            case PrintOutcome::Failed:
                return fail(ErrorCode::PrintFailed, jobMessages(printed));
        }
        // Reached only by an outcome that no case above handles.
        return fail(ErrorCode::PrintFailed, platform::withReason({}, platform::Error(ErrorCode::UnknownFailure, {})));
    } catch (const std::exception& e) {
        // The caller is promised that nothing is thrown, so errors from opening, laying out or
        // settings end here as a failed print with the reason attached.
        return failure(ErrorCode::PrintFailed, platform::withReason({}, e));
    } catch (...) {
        // Something not derived from std::exception carries no text to pass on, so a general
        // reason is given.
        return failure(ErrorCode::PrintFailed, platform::withReason({}, platform::Error(ErrorCode::UnknownFailure, {})));
    }
}

}  // namespace velmora::session
