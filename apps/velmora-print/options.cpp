#include "options.h"

#include <QDate>

namespace velmora::print_cli {

namespace {

int parseInt(const QString& option, const QString& value, int min, int max) {
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok || v < min || v > max)
        throw UsageError{QString("%1 needs a whole number from %2 to %3, not \"%4\"").arg(option).arg(min).arg(max).arg(value)};
    return v;
}

}  // namespace

FontOption parseFont(const QString& option, const QString& value) {
    const QStringList parts = value.split(',');
    if (parts.size() < 2 || parts[0].trimmed().isEmpty())
        throw UsageError{option + " needs \"NAME,SIZE[,bold][,underline]\", not \"" + value + "\""};
    FontOption f;
    f.name = parts[0].trimmed();
    bool ok = false;
    f.size = parts[1].trimmed().toDouble(&ok);
    if (!ok || f.size <= 0 || f.size > 1000)
        throw UsageError{option + ": the size must be a number of points above 0, not \"" + parts[1] + "\""};
    for (int i = 2; i < parts.size(); ++i) {
        const QString flag = parts[i].trimmed().toLower();
        if (flag == "bold")
            f.bold = true;
        else if (flag == "underline")
            f.underline = true;
        else
            throw UsageError{option + ": unknown style \"" + parts[i] + "\" (allowed: bold, underline)"};
    }
    return f;
}

Options parseOptions(const QStringList& args) {
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--sqlite") o.sqliteFile = value();
        else if (a == "--odbc") o.odbcConnection = value();
        else if (a == "--sql") o.sql = value();
        else if (a == "--title") o.title = value();
        else if (a == "--seq") o.seq = true;
        else if (a == "--style") o.style = parseInt(a, value(), 0, 2);
        else if (a == "--date") {
            const QString d = value();
            if (!QDate::fromString(d, "yyyy-MM-dd").isValid())
                throw UsageError{"--date needs a date as YYYY-MM-DD, not \"" + d + "\""};
            o.date = d;
        } else if (a == "--paper") {
            const QString v = value();
            const QStringList wh = v.split('x');
            if (wh.size() != 2) throw UsageError{"--paper needs WIDTHxHEIGHT in twips, not \"" + v + "\""};
            o.paper = {parseInt(a, wh[0], -2147483647, 2147483647), parseInt(a, wh[1], -2147483647, 2147483647)};
        } else if (a == "--margin") {
            const QString mm = value();
            bool ok = false;
            const double v = mm.trimmed().toDouble(&ok);
            if (!ok || !(v >= 0) || v > 100000)
                throw UsageError{"--margin needs a number of millimetres from 0 to 100000, not \"" + mm + "\""};
            o.margin = mm;
        }
        else if (a == "--font-title") o.fontTitle = parseFont(a, value());
        else if (a == "--font-date") o.fontDate = parseFont(a, value());
        else if (a == "--font-body") o.fontBody = parseFont(a, value());
        else if (a == "--simple") o.simple = true;
        else if (a == "--lines") o.lines = true;
        else if (a == "--layout") o.layout = true;
        else if (a == "--preview-png") o.previewPng = value();
        else if (a == "--page") o.page = QString::number(parseInt(a, value(), 1, 32767));
        else if (a == "--pdf") o.pdf = value();
        else if (a == "--printer") o.printerQueue = value();
        else if (a == "--copies") o.copies = parseInt(a, value(), 0, 32767);
        else if (a == "--from") o.fromPage = parseInt(a, value(), 1, 32767);
        else if (a == "--to") o.toPage = parseInt(a, value(), 1, 32767);
        else if (a == "--pause") o.pause = true;
        else if (a == "--answers") o.answers = value().split(',', Qt::SkipEmptyParts);
        else if (a == "--list-printers") o.listPrinters = true;
        else if (a == "--totals") o.totals = value().split(',', Qt::SkipEmptyParts);
        else if (a == "--toggle-seq") o.toggleSeq = true;
        else throw UsageError{"unknown option \"" + a + "\" (see --help)"};
    }
    if (o.listPrinters) return o;
    if (o.sqliteFile.isEmpty() == o.odbcConnection.isEmpty())
        throw UsageError{"give exactly one of --sqlite FILE and --odbc CONNECTION"};
    if (o.sql.isEmpty()) throw UsageError{"--sql QUERY is required"};
    if (!o.pdf.isEmpty() && !o.printerQueue.isEmpty()) throw UsageError{"give at most one of --pdf and --printer"};
    if (o.fromPage.has_value() != o.toPage.has_value()) throw UsageError{"--from and --to go together"};
    return o;
}

QString helpText() {
    return QString::fromUtf8(R"(velmora-print: print a query result as a ruled table, without a visible window.

Usage: velmora-print (--sqlite FILE | --odbc CONNECTION) --sql QUERY [options]
       velmora-print --list-printers

Source (SQLite is read natively as the DAO kind, ODBC as the RDO kind):
  --sqlite FILE            SQLite database file, opened read-only
  --odbc CONNECTION        ODBC connection string, e.g. "Driver=SQLite3;Database=x.db;"
  --sql QUERY              the query whose rows are printed
Control properties:
  --title T                table title            --seq           sequence-number column
  --style 0|1|2            0 不分页, 1 分页单标题, 2 分页多标题
  --paper WxH              paper width and height in twips (1440 a inch)
  --margin MM              left margin in millimetres (the window's margin box)
  --font-title|--font-date|--font-body "NAME,SIZE[,bold][,underline]"
  --simple                 simple print mode      --date YYYY-MM-DD  date of the date line
Table changes after loading:
  --totals NAME[,NAME...]  tick 汇总 and total these columns
  --toggle-seq             toggle 顺序号 after loading (and after the totals)
Outputs (any combination):
  --lines                  the table lines 0..intLine on stdout, UTF-8
  --layout                 the layout figures, one name=value a line
  --preview-png FILE       picture of the window showing --page N (default 1)
Printing:
  --pdf FILE | --printer QUEUE   print to a PDF file (every ended document appended) or a CUPS queue
  --copies N  --from P --to Q  --pause   the print settings dialog's fields
  --answers LIST           yes/no/ok/cancel, comma-separated, for the job's questions in order;
                           once the list runs out every question is answered Yes/OK
Messages are written to stderr as "? TEXT [BUTTONS] -> ANSWER".
Exit status: 0 the job ran to its end; 1 refused or failed (message on stderr); 2 usage error.
)");
}

}  // namespace velmora::print_cli
