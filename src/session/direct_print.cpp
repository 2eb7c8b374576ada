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

// What the target is called in a refusal.
QString targetName(const DirectPrint& request) {
    if (request.target.isEmpty() && request.destination == Destination::Queue) return QStringLiteral("默认打印机");
    return request.target;
}

// The last message a refusal showed, without its buttons: the words of the refusal.
QString lastMessage(const BatchUi& ui) {
    if (ui.messages().isEmpty()) return {};
    QString line = ui.messages().last();
    if (line.startsWith(QLatin1String("? "))) line.remove(0, 2);
    const qsizetype buttons = line.lastIndexOf(QLatin1String(" ["));
    if (buttons >= 0) line.truncate(buttons);
    return line.replace(QLatin1String("\\n"), QLatin1String(" ")).simplified();
}

// Gives the printer the request's output; the failure when it cannot take it.
std::optional<DirectPrintResult> chooseOutput(output::Printer& printer, const DirectPrint& request) {
    if (isQueue(request.destination)) {
        if (request.destination == Destination::TextModeQueue && request.target.isEmpty())
            return failure(ErrorCode::PrintOutputRefused, {QString(), QStringLiteral("没有指定打印机队列")});
        const QString problem = output::cupsServiceProblem();
        if (!problem.isEmpty()) return failure(ErrorCode::PrintOutputRefused, {targetName(request), problem});
    } else if (request.target.isEmpty() || request.target == QLatin1String(output::TextModePrinter::kStandardOutput)) {
        return failure(ErrorCode::PrintOutputRefused, {request.target, QStringLiteral("没有指定文件名")});
    }
    try {
        const QString file = QFileInfo(request.target).absoluteFilePath();
        switch (request.destination) {
            case Destination::Queue:
            case Destination::TextModeQueue: printer.setPrinterName(request.target); break;
            case Destination::PdfFile:
                if (!printer.capabilities().pdfFile)
                    return failure(ErrorCode::PrintOutputRefused, {targetName(request), QStringLiteral("该打印机不能写PDF文件")});
                printer.setOutputFile(file);
                break;
            case Destination::TextModeFile: printer.setOutputFile(file); break;
        }
    } catch (const std::exception& e) {
        return failure(ErrorCode::PrintOutputRefused, {targetName(request), platform::userWords(e)});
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
        return failure(ErrorCode::PrintSettingsRefused, {QStringLiteral("打印份数必须在1和32767之间")});
    try {
        output::DeviceChoice device;
        device.textMode = isTextMode(request.destination);
        const std::shared_ptr<output::Printer> printer = output::chooseDevice(device);
        // Every question gets its default answer and nothing is written anywhere: the result says
        // what happened.
        BatchUi ui({}, nullptr);
        const Context context{state, std::make_shared<output::DeviceSlot>(printer), ui};
        TableDocument doc(context);
        if (!doc.open()) {
            if (state.strSetKind.isEmpty()) return failure(ErrorCode::NoResultSetKind);
            return failure(ErrorCode::TableLoadFailed, {doc.loadFailure().isEmpty() ? lastMessage(ui) : doc.loadFailure()});
        }
        if (doc.layout().lonRows1 < 1) return failure(ErrorCode::PaperTooSmall);
        if (auto refused = chooseOutput(*printer, request)) return *refused;

        SettingsAnswers answers;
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
                           {QStringLiteral("表格只有%1页，不能打印第%2至%3页").arg(state.intPages).arg(*answers.fromPage).arg(*answers.toPage)});
        const PrintResult printed = doc.print([&] { answerSettings(state, ui, answers); });
        try {
            printer->killDoc();
        } catch (const std::exception&) {
            // Nothing is open after a job that ended; a printer that is gone has nothing to drop.
        }

        DirectPrintResult result;
        result.documents = printed.documentsSent;
        result.pages = printed.pagesSent;
        const auto fail = [&result](ErrorCode code, const QStringList& args = {}) {
            result.error = code;
            result.errorArgs = args;
            return result;
        };
        switch (printed.outcome) {
            case PrintOutcome::Completed:
                if (result.documents == 0) return fail(ErrorCode::PrintFailed, {QStringLiteral("没有送出任何打印文档")});
                return result;
            case PrintOutcome::Cancelled:
                return fail(ErrorCode::PrintCancelled, {QString::number(result.documents), QString::number(result.pages)});
            case PrintOutcome::NotConfirmed: return fail(ErrorCode::PrintSettingsRefused, {lastMessage(ui)});
            case PrintOutcome::RefusedPaperTooSmall: return fail(ErrorCode::PaperTooSmall);
            case PrintOutcome::RefusedFont: return fail(ErrorCode::FontDoesNotLineUp);
            case PrintOutcome::Failed:
                return fail(ErrorCode::PrintFailed, {QString(printed.message).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified()});
        }
        return fail(ErrorCode::PrintFailed, {QStringLiteral("未知结果")});
    } catch (const std::exception& e) {
        return failure(ErrorCode::PrintFailed, {platform::userWords(e)});
    } catch (...) {
        return failure(ErrorCode::PrintFailed, {QStringLiteral("未知错误")});
    }
}

}  // namespace velmora::session
