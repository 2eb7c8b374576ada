#pragma once
// A scripted UI seam for tests: expected message boxes with their answers, beeps, cursor state,
// a fixed date, scripted font choices and printer setups. An unexpected message fails the test.
#include <Velmora/output/device_slot.h>
#include <Velmora/session/ui.h>

#include <QDate>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace velmora::testing {

class ScriptedUi : public session::Ui {
public:
    struct Message {
        QString text;
        int buttonsAndIcon = 0;
        QString title;
        int answer = session::answer::Ok;
    };

    // Queues an expected message box and the answer to give.
    ScriptedUi& expect(const QString& text, int buttonsAndIcon, int answer = session::answer::Ok,
                       const QString& title = {});
    // Answers every message with its default (OK or Yes) instead of failing on unexpected ones.
    void setLenient(bool lenient) { lenient_ = lenient; }
    // Fails the test when expected messages were not shown.
    void verifyAllShown() const;

    // Queued font chooser results; nullopt means the user cancels.
    void queueFont(std::optional<session::FontChoice> choice) { fonts_.push_back(std::move(choice)); }
    // Runs when the printer setup dialog is shown on the slot; throw platform::Cancelled from it to
    // cancel.
    std::function<void(output::DeviceSlot&)> onPrinterSetup;
    // Answers the PDF file chooser with a path; throw platform::Cancelled from it to cancel. Unset:
    // the chooser is unexpected and fails the test.
    std::function<QString(const QString& suggested)> onChoosePdfFile;

    int msgBox(const QString& text, int buttonsAndIcon, const QString& title) override;
    void beep() override { ++beeps; }
    void setWaitCursor(bool wait) override;
    void sendTab(QWidget* from) override;
    QDate today() override { return date; }
    void showPrinterSetup(output::DeviceSlot& devices, QWidget* parent) override;
    session::FontChoice chooseFont(const session::FontChoice& preset, int flags, QWidget* parent) override;
    QString choosePdfFile(const QString& suggested, QWidget* parent) override;

    // What happened, for assertions.
    std::vector<Message> shown;            // every message box, in order
    int beeps = 0;
    bool waitCursor = false;
    int waitCursorShown = 0;               // times the wait cursor was switched on
    QDate date{1999, 3, 9};
    std::vector<session::FontChoice> fontPresets;  // preset of every chooser opened
    std::vector<int> fontFlags;
    int printerSetups = 0;
    QStringList pdfFileSuggestions;  // `suggested` of every file chooser opened

private:
    std::deque<Message> expected_;
    std::deque<std::optional<session::FontChoice>> fonts_;
    bool lenient_ = false;
};

// Installs a ScriptedUi as the process-wide seam for the lifetime of the object.
class ScopedScriptedUi {
public:
    ScopedScriptedUi();
    ~ScopedScriptedUi();
    ScriptedUi& operator*() { return *ui_; }
    ScriptedUi* operator->() { return ui_; }

private:
    ScriptedUi* ui_;
    std::unique_ptr<session::Ui> previous_;
};

}  // namespace velmora::testing
