#pragma once
// The UI seam for batch runs (velmora-print): every message box is written to a stream as one line
// "? TEXT [BUTTONS] -> ANSWER" and answered from a list of answers given in advance, or with its
// default (OK or Yes) once the list runs out. Dialogs that need a person are refused; Enter in a
// box moves the focus on as Ui::sendTab does by default.
#include <Velmora/velmora_session_export.h>

#include <Velmora/session/ui.h>

#include <QDate>
#include <QStringList>

#include <cstdio>
#include <deque>
#include <functional>

namespace velmora::session {

class VELMORA_SESSION_EXPORT BatchUi : public Ui {
public:
    // `answers`: "yes", "no", "ok", "cancel" (any case), consumed in order by questions
    // (Yes/No and OK/Cancel boxes). Throws platform::Error on an unknown word.
    explicit BatchUi(const QStringList& answers = {}, std::FILE* out = stderr);

    void setToday(QDate date) { today_ = date; }

    // The line written for a message box (without the line end).
    static QString describe(const QString& text, int buttonsAndIcon, int answer);

    int msgBox(const QString& text, int buttonsAndIcon, const QString& title) override;
    void beep() override {}
    void setWaitCursor(bool) override {}
    QDate today() override { return today_.isValid() ? today_ : QDate::currentDate(); }
    void showPrinterSetup(output::DeviceSlot&, QWidget*) override;
    FontChoice chooseFont(const FontChoice&, int, QWidget*) override;

    // Messages shown so far, in order.
    const QStringList& messages() const { return messages_; }

    // Runs before a message's line is written (a progress line on the same stream is cleared).
    std::function<void()> beforeMessage;

private:
    std::deque<bool> affirmative_;  // true: yes/ok, false: no/cancel
    std::FILE* out_;
    QDate today_;
    QStringList messages_;
};

}  // namespace velmora::session
