#pragma once
// A print without any window or question, for a host program: the table of a print state record
// (filled as FormShow fills it) printed on a printer of its own to a CUPS queue, a PDF file, or in
// the dot-matrix printer's text mode to a queue or a text file, with the copies and page range
// asked for. It runs the session the preview window and velmora-print run (TableDocument: load,
// layout, the print settings answered, the print job); every question of the job gets its default
// answer (print now: Yes; load the paper: OK), and every refusal or failure comes back as a code
// with its values instead of a message box.
#include <Velmora/velmora_session_export.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::core {
struct 打印专用;
}  // namespace velmora::core
namespace velmora::platform {
enum class ErrorCode;  // platform/error.h
}  // namespace velmora::platform

namespace velmora::session {

struct DirectPrint {
    enum class Destination {
        Queue,          // a CUPS queue, as PDF pages; `target` empty: the system's default queue
        PdfFile,        // a PDF file, replaced atomically once the print has ended
        TextModeQueue,  // a raw CUPS queue of a dot-matrix printer, in its text mode
        TextModeFile,   // the printer commands of text mode written to a file
    };
    Destination destination = Destination::Queue;
    QString target;   // the queue's name or the file's path
    int copies = 1;   // 1..32767
    // The page range, both counted from 1; fromPage 0 prints every page. toPage 0 means fromPage.
    int fromPage = 0;
    int toPage = 0;

    static DirectPrint toQueue(const QString& queue = {}) { return {Destination::Queue, queue}; }
    static DirectPrint toPdf(const QString& path) { return {Destination::PdfFile, path}; }
    static DirectPrint textModeToQueue(const QString& queue) { return {Destination::TextModeQueue, queue}; }
    static DirectPrint textModeToFile(const QString& path) { return {Destination::TextModeFile, path}; }
};

struct DirectPrintResult {
    int documents = 0;  // documents sent (a queue took them, or the file holds them)
    int pages = 0;      // the pages of those documents
    // Why nothing (or not everything) was printed; none when the print ran to its end.
    std::optional<platform::ErrorCode> error;
    QStringList errorArgs;

    bool ok() const { return !error; }
    // The failure's words in Chinese (chinese true) or English; empty when there is none.
    VELMORA_SESSION_EXPORT QString errorText(bool chinese = true) const;
};

// Prints the table of `state` (FormShow's copy of the control's properties) as `request` says.
// The record is worked on as a preview session works on it. Never throws.
VELMORA_SESSION_EXPORT DirectPrintResult printDirectly(core::打印专用& state, const DirectPrint& request);

}  // namespace velmora::session
