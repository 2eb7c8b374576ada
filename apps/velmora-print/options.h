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

// Where the query's text comes from: --sql QUERY, --sql - (stdin) or --sql-file FILE.
enum class SqlSource { Text, StandardInput, File };

struct Options {
    QString sqliteFile;
    QString odbcConnection;
    QString databaseUrl;             // --db URL, through Qt SQL
    std::optional<QString> passwordFile;
    QString sql;                     // the query, or the file it is in
    SqlSource sqlSource = SqlSource::Text;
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

    QString pdf;                     // a file, or "-" for stdout (written when complete)
    QString printerQueue;
    // Text mode: the printer's own byte stream (ESC/P-K) to the raw queue of --printer, or to
    // --text-file (a file, or "-" for stdout); --text-file alone means text mode.
    bool textMode = false;
    QString textFile;
    // --carriage 80|136 (columns of 10 cpi; unset: from the paper's width) and --charset
    // gb2312|gb18030 (unset: GB2312), for text mode.
    std::optional<int> carriage;
    bool gb18030 = false;
    int copies = 1;
    std::optional<int> fromPage, toPage;
    bool pause = false;
    QStringList answers;
    bool listPrinters = false;

    QStringList totals;
    bool toggleSeq = false;

    // Progress on stderr: by default when stderr is a terminal; --progress forces it, --quiet
    // turns it off.
    enum class Progress { Auto, On, Off };
    Progress progress = Progress::Auto;

    bool printing() const { return !pdf.isEmpty() || !printerQueue.isEmpty() || !textFile.isEmpty(); }
    // --pdf - and --text-file -: the output goes to stdout.
    bool pdfToStdout() const { return pdf == QLatin1String("-"); }
    bool textToStdout() const { return textFile == QLatin1String("-"); }
};

// Why a command line cannot run, as a value: the first problem found, naming the option and the
// value. Empty while there is none.
class Usage {
public:
    void refuse(const QString& message) {
        if (message_.isEmpty()) message_ = message;
    }
    bool refused() const { return !message_.isEmpty(); }
    const QString& message() const { return message_; }

private:
    QString message_;
};

enum class Request { Run, Help, Version, Refused };
struct CommandLine {
    Request request = Request::Run;
    Options options;
    QString refusal;  // with Request::Refused: what is wrong
};

// Reads the arguments (without the program name): "--opt value" and "--opt=value" alike. A
// command line that cannot run comes back as Request::Refused with its reason.
CommandLine parseCommandLine(const QStringList& args);
QString helpText();
QString versionText();

// "NAME,SIZE[,bold][,underline]"; nullopt with the reason in `usage`.
std::optional<FontOption> parseFont(const QString& option, const QString& value, Usage& usage);
// "A4", "A3", "B5", "Letter", "Legal" (any case), "WxHmm" in millimetres or "WxH" in twips.
std::optional<std::pair<int, int>> parsePaper(const QString& value, Usage& usage);

}  // namespace velmora::print_cli
