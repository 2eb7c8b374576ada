#pragma once
// Command line of velmora-print. Every value is checked here, before anything is read or
// printed; an error names the option and the value given.
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace velmora::print_cli {

struct FontOption {
    QString name;
    double size = 0;
    bool bold = false;
    bool underline = false;
};

struct Options {
    QString sqliteFile;
    QString odbcConnection;
    QString sql;
    int busyTimeoutMs = 5000;
    std::optional<QString> title;
    bool seq = false;
    std::optional<int> style;
    std::optional<QString> date;  // YYYY-MM-DD
    std::optional<std::pair<int, int>> paper;  // twips
    std::optional<QString> margin;  // millimetres as typed into the margin box
    std::optional<FontOption> fontTitle, fontDate, fontBody;
    bool simple = false;

    bool lines = false;
    bool layout = false;
    QString previewPng;
    QString page = "1";

    QString pdf;
    QString printerQueue;
    // Text mode: the printer's own byte stream (ESC/P-K) to the raw queue of --printer, or to
    // --text-file (a file, or "-" for stdout); --text-file alone means text mode.
    bool textMode = false;
    QString textFile;
    int copies = 1;
    std::optional<int> fromPage, toPage;
    bool pause = false;
    QStringList answers;
    bool listPrinters = false;

    QStringList totals;
    bool toggleSeq = false;

    bool printing() const { return !pdf.isEmpty() || !printerQueue.isEmpty() || !textFile.isEmpty(); }
};

// A command line that cannot run: the message says which option and value are wrong.
struct UsageError {
    QString message;
};

enum class Request { Run, Help, Version };
struct CommandLine {
    Request request = Request::Run;
    Options options;
};

// Parses the arguments (without the program name): "--opt value" and "--opt=value" alike.
// Throws UsageError.
CommandLine parseCommandLine(const QStringList& args);
QString helpText();
QString versionText();

// "NAME,SIZE[,bold][,underline]"
FontOption parseFont(const QString& option, const QString& value);
// "A4", "A3", "B5", "Letter", "Legal" (any case), "WxHmm" in millimetres or "WxH" in twips.
std::pair<int, int> parsePaper(const QString& value);

}  // namespace velmora::print_cli
