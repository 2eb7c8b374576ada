/*
 * Plays the user for code under test: every call is recorded where a test can assert on it, then
 * answered from a queue or callback filled beforehand. Queues are consumed from the front, so the
 * script must follow the order of the calls. Failures are non-fatal, so the code under test runs
 * on with an answer or a cancellation.
 */
#include "support/scripted_ui.h"

#include <Velmora/platform/error.h>
#include <Velmora/widgets/focus.h>

#include <gtest/gtest.h>

namespace velmora::testing {

ScriptedUi& ScriptedUi::expect(const QString& text, int buttonsAndIcon, int answer, const QString& title) {
    expected_.push_back({text, buttonsAndIcon, title, answer});
    return *this;
}

// Whatever msgBox has not popped is still queued here. The scope object's destructor does not call
// this, so a test has to.
void ScriptedUi::verifyAllShown() const {
    for (const auto& m : expected_) ADD_FAILURE() << "message not shown: " << m.text.toStdString();
}

int ScriptedUi::msgBox(const QString& text, int buttonsAndIcon, const QString& title) {
    const int buttons = buttonsAndIcon & session::mb::ButtonMask;
    const int defaultAnswer = buttons == session::mb::YesNo ? session::answer::Yes : session::answer::Ok;
    Message got{text, buttonsAndIcon, title, defaultAnswer};
    if (expected_.empty()) {
        if (!lenient_) {
            ADD_FAILURE() << "unexpected message box: " << text.toStdString();
        }
    } else {
        // Copied because pop_front destroys the element. The scripted answer is returned even when
        // the text or buttons differ.
        const Message want = expected_.front();
        expected_.pop_front();
        EXPECT_EQ(text.toStdString(), want.text.toStdString());
        EXPECT_EQ(buttonsAndIcon, want.buttonsAndIcon) << text.toStdString();
        // An expectation without a title accepts whatever title comes.
        if (!want.title.isEmpty()) {
            EXPECT_EQ(title.toStdString(), want.title.toStdString());
        }
        got.answer = want.answer;
    }
    shown.push_back(got);
    return got.answer;
}

void ScriptedUi::setWaitCursor(bool wait) {
    // Counts off-to-on changes only: on, on, off, on adds 2.
    if (wait && !waitCursor) ++waitCursorShown;
    waitCursor = wait;
}

void ScriptedUi::sendTab(QWidget* from) { widgets::focusNext(from); }

void ScriptedUi::showPrinterSetup(output::DeviceSlot& devices, QWidget*) {
    ++printerSetups;
    // Without a callback this cancels but, unlike the choosers, does not fail the test.
    if (!onPrinterSetup) throw platform::Cancelled();
    onPrinterSetup(devices);
}

QString ScriptedUi::choosePdfFile(const QString& suggested, QWidget*) {
    pdfFileSuggestions << suggested;
    if (!onChoosePdfFile) {
        ADD_FAILURE() << "PDF file chooser opened without a scripted answer";
        throw platform::Cancelled();
    }
    return onChoosePdfFile(suggested);
}

session::FontChoice ScriptedUi::chooseFont(const session::FontChoice& preset, int flags, QWidget*) {
    fontPresets.push_back(preset);
    fontFlags.push_back(flags);
    if (fonts_.empty()) {
        ADD_FAILURE() << "font chooser opened without a scripted choice";
        throw platform::Cancelled();
    }
    const bool cancelled = !fonts_.front().has_value();
    session::FontChoice choice = cancelled ? session::FontChoice{} : *fonts_.front();
    // Popped before the throw, so a scripted cancel is used up and the next call gets the next
    // entry.
    fonts_.pop_front();
    if (cancelled) throw platform::Cancelled();
    return choice;
}

ScopedScriptedUi::ScopedScriptedUi() {
    auto owned = std::make_unique<ScriptedUi>();
    // setUi takes the ownership, so this pointer is good only while that seam stays installed;
    // nested scopes must end in reverse order.
    ui_ = owned.get();
    previous_ = session::setUi(std::move(owned));
}

ScopedScriptedUi::~ScopedScriptedUi() { session::setUi(std::move(previous_)); }

}  // namespace velmora::testing
