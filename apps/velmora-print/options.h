#pragma once
// Command line of velmora-print.
#include <QString>
#include <QStringList>

#include <optional>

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
    std::optional<QString> title;
    bool seq = false;
    std::optional<int> style;
    std::optional<QString> date;  // YYYY-MM-DD
    std::optional<std::pair<int, int>> paper;
    std::optional<QString> margin;  // millimetres as typed into the margin box
    std::optional<FontOption> fontTitle, fontDate, fontBody;
    bool simple = false;

    bool lines = false;
    bool layout = false;
    QString previewPng;
    QString page = "1";

    QString pdf;
    QString printerQueue;
    int copies = 1;
    std::optional<int> fromPage, toPage;
    bool pause = false;
    QStringList answers;
    bool listPrinters = false;

    QStringList totals;
    bool toggleSeq = false;

    bool printing() const { return !pdf.isEmpty() || !printerQueue.isEmpty(); }
};

// Parses the arguments (without the program name). Throws UsageError with a message naming the
// wrong option and the values allowed.
struct UsageError {
    QString message;
};
Options parseOptions(const QStringList& args);
QString helpText();

// "NAME,SIZE[,bold][,underline]"
FontOption parseFont(const QString& option, const QString& value);

}  // namespace velmora::print_cli
