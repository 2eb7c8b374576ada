#pragma once
// The seam between the windows and the desktop: message boxes, beep, wait cursor, Tab to the
// next control, today's date, and the two common dialogs. Qt implementations for real use,
// scripted ones for tests (tests/support).
#include <Velmora/velmora_session_export.h>

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace velmora::output {
class DeviceSlot;
class Printer;
}  // namespace velmora::output

namespace velmora::session {

// Message box buttons and icons, combined by addition as the windows state them.
namespace mb {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int ButtonMask = 7;
inline constexpr int IconMask = 112;
}  // namespace mb

// Answer codes of a message box.
namespace answer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace answer

// A font as the font chooser takes and returns it.
struct FontChoice {
    QString name;
    double size = 0;  // points, may have a fraction
    bool bold = false;
    bool underline = false;
};

// Font chooser flags, the system font dialog's values.
namespace fontflags {
inline constexpr int PrinterFonts = 0x2;
inline constexpr int Effects = 0x100;
inline constexpr int NoStyleSelection = 0x100000;
}  // namespace fontflags

class VELMORA_SESSION_EXPORT Ui {
public:
    virtual ~Ui();

    // Shows a modal message box; returns answer::Ok/Cancel/Yes/No. `title` empty: the
    // application's name.
    virtual int msgBox(const QString& text, int buttonsAndIcon, const QString& title = {}) = 0;
    virtual void beep() = 0;
    // Wait cursor on or off (the normal cursor).
    virtual void setWaitCursor(bool wait) = 0;
    // Moves the focus on from `from` as the Tab key does: by default through the focus mover
    // the widgets layer registers (nothing happens without one).
    virtual void sendTab(QWidget* from);
    virtual QDate today() = 0;
    // Printer setup dialog (print-setup variant) on the device in the slot. Throws Cancelled when
    // the user cancels; on confirmation the device in the slot (replaced when text mode was
    // switched) holds the chosen queue and paper.
    virtual void showPrinterSetup(output::DeviceSlot& devices, QWidget* parent) = 0;
    // Font chooser preset with `preset`, limited by fontflags. Throws Cancelled on cancel.
    virtual FontChoice chooseFont(const FontChoice& preset, int flags, QWidget* parent) = 0;
    // Asks for the PDF file a print goes to when there is no printer, `suggested` as the proposed
    // path. Returns an absolute path ending in ".pdf"; throws Cancelled when the user cancels.
    // Seams without a person refuse with platform::Error.
    virtual QString choosePdfFile(const QString& suggested, QWidget* parent);
};

// The process-wide seam. On first use it is made by the default factory: the Qt implementation
// when the widgets layer is linked (it registers itself), else a BatchUi that writes every message
// to stderr and gives the default answers.
VELMORA_SESSION_EXPORT Ui& ui();
VELMORA_SESSION_EXPORT std::unique_ptr<Ui> setUi(std::unique_ptr<Ui> replacement);

using UiFactory = std::function<std::unique_ptr<Ui>()>;
// Sets the factory ui() uses while no seam is installed. Returns the previous factory.
VELMORA_SESSION_EXPORT UiFactory setDefaultUi(UiFactory factory);

// What Ui::sendTab does by default: moves the focus from a control to the next one. Registered by
// the widgets layer; returns the previous mover.
using FocusMover = std::function<void(QWidget* from)>;
VELMORA_SESSION_EXPORT FocusMover setFocusMover(FocusMover mover);

}  // namespace velmora::session
