/*
 * Turns a list of answer words into a queue of yes/no values when constructed, so a bad word fails
 * before any question is asked. Each question then takes one value from the front of the queue,
 * and the line describing the box and its answer is recorded and, when there is a stream, written
 * out. The two dialogs that need a person throw instead of returning a choice.
 */
#include <Velmora/session/batch_ui.h>

#include <Velmora/platform/error.h>
#include <Velmora/platform/terminal_text.h>

namespace velmora::session {

BatchUi::BatchUi(const QStringList& answers, std::FILE* out) : out_(out) {
    for (const QString& word : answers) {
        const QString w = word.trimmed().toLower();
        // "ok" and "yes" are stored alike, so either word can answer either kind of question: "ok"
        // given to a Yes/No box returns Yes.
        if (w == "yes" || w == "ok")
            affirmative_.push_back(true);
        else if (w == "no" || w == "cancel")
            affirmative_.push_back(false);
        else
            throw platform::Error(platform::ErrorCode::UnknownAnswer, {word});
    }
}

QString BatchUi::describe(const QString& text, int buttonsAndIcon, int answer) {
    QString buttons;
    switch (buttonsAndIcon & mb::ButtonMask) {
        case mb::OkCancel: buttons = "OK/Cancel"; break;
        case mb::YesNo: buttons = "Yes/No"; break;
        default: buttons = "OK"; break;
    }
    QString said;
    switch (answer) {
        case answer::Cancel: said = "Cancel"; break;
        case answer::Yes: said = "Yes"; break;
        case answer::No: said = "No"; break;
        default: said = "OK"; break;
    }
    // One line, and nothing of the data (a column name, a value) that a terminal would obey.
    QString flat = text;
    // Done before the escaping, so that a CR LF pair reaches it as one line break rather than two
    // control characters.
    flat.replace("\r\n", "\n");
    flat = platform::escapeControls(flat);
    return "? " + flat + " [" + buttons + "] -> " + said;
}

int BatchUi::msgBox(const QString& text, int buttonsAndIcon, const QString&) {
    const int buttons = buttonsAndIcon & mb::ButtonMask;
    int result = answer::Ok;
    // Boxes with other buttons use up no answer. With the single answer "no", a Yes/No box returns
    // No and a later OK/Cancel box, finding the queue empty, returns OK.
    if (buttons == mb::YesNo || buttons == mb::OkCancel) {
        bool yes = true;
        if (!affirmative_.empty()) {
            yes = affirmative_.front();
            affirmative_.pop_front();
        }
        if (buttons == mb::YesNo)
            result = yes ? answer::Yes : answer::No;
        else
            result = yes ? answer::Ok : answer::Cancel;
    }
    const QString line = describe(text, buttonsAndIcon, result);
    // Recorded even when there is no stream, so messages() is complete for a silent run.
    messages_.append(line);
    if (out_) {
        if (beforeMessage) beforeMessage();
        std::fputs(line.toUtf8().constData(), out_);
        std::fputc('\n', out_);
        // Flushed at once, so the line is out before the caller goes on.
        std::fflush(out_);
    }
    return result;
}

void BatchUi::showPrinterSetup(output::DeviceSlot&, QWidget*) {
    throw platform::Error(platform::ErrorCode::PrinterSetupNeedsPerson, {});
}

FontChoice BatchUi::chooseFont(const FontChoice&, int, QWidget*) {
    throw platform::Error(platform::ErrorCode::FontChooserNeedsPerson, {});
}

}  // namespace velmora::session
