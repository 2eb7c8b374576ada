/*
 * Turns the argument list into a CommandLine: a request for help or the version, a refusal with
 * its message, or the options of a run. One table of entries feeds the Qt parser and the help
 * text; parseCommandLine then reads the options by name, first checking each value alone and then,
 * in checkCombinations, the values against each other. Bad values throw nothing: the helpers
 * report them to one shared Usage, which parseCommandLine asks after each of the two stages.
 */
#include "options.h"

#include "descriptor_outputs.h"

#include <Velmora/platform/units.h>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <vector>

#if __has_include(<Velmora/version.h>)
#include <Velmora/version.h>
#endif
#ifndef VELMORA_VERSION_STRING
#ifdef VELMORA_VERSION
// versionText pastes this into QStringLiteral, so VELMORA_VERSION has to expand to a string
// literal; a bare number or a variable would not compile.
#define VELMORA_VERSION_STRING VELMORA_VERSION
#else
// With neither macro defined the build still works, and --version prints "velmora-print unknown".
#define VELMORA_VERSION_STRING "unknown"
#endif
#endif

namespace velmora::print_cli {

namespace {

// The same bound limits --paper and --margin, so no margin can be wider than the widest paper
// accepted.
constexpr int kMaxPaperTwips = platform::kMaxPageTwips;
constexpr double kTwipsPerMm = platform::kTwipsPerMillimetre;

// Both ends of the range are allowed. A failure is reported here, so nullopt means `usage` already
// holds the refusal and the caller need not add one. Spaces around the number are accepted; "2.5",
// an empty text or a number too large for int clears `ok` and is refused like one out of range.
std::optional<int> parseInt(const QString& option, const QString& value, int min, int max, Usage& usage) {
    bool ok = false;
    const int v = value.trimmed().toInt(&ok);
    if (!ok || v < min || v > max) {
        // The user's text is filled in last: put in earlier, a "%1" typed in it would be taken as
        // a place for the next arg().
        usage.refuse(QStringLiteral("%1 needs a whole number from %2 to %3, not \"%4\"").arg(option).arg(min).arg(max).arg(value));
        return std::nullopt;
    }
    return v;
}

// A finite decimal number in [min, max]; nullopt when the text is none.
std::optional<double> number(const QString& text, double min, double max) {
    // Nothing is reported from here, unlike parseInt: each caller words its own refusal, and
    // parsePaper needs one message for two numbers.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < min || v > max) return std::nullopt;
    return v;
}

// One row serves three readers: the parser, the help text and the check in parseCommandLine for
// options given with an empty value.
struct OptionEntry {
    const char* name;
    const char* valueName;  // nullptr for a switch
    const char* description;
};

// Every option, in the order --help lists them. The descriptions name the defaults.
const std::vector<OptionEntry>& optionEntries() {
    // A new option needs a row here and a line in parseCommandLine that reads it. The two are tied
    // only by the name's spelling: a name read there but absent here counts as not given, with no
    // more than a Qt warning.
    static const std::vector<OptionEntry> entries = {
        {"sqlite", "FILE", "SQLite database file, opened read-only (read as the DAO kind)."},
        {"odbc", "CONNECTION", "ODBC connection string, e.g. \"Driver=SQLite3;Database=x.db;\" (read as the RDO kind)."},
        {"db", "URL", "A database by URL (the RDO kind): postgresql://... or postgres://... (libpq: any URI "
                      "psql takes), mysql://user@host:port/dbname or mariadb://... (the MariaDB client library), "
                      "sqlite:PATH (as --sqlite) or odbc:CONNECTION (as --odbc). The password comes from --password-file, else the driver's own places "
                      "(PGPASSWORD and ~/.pgpass for PostgreSQL, MYSQL_PWD for MySQL); one written in the URL "
                      "works but shows in the process list."},
        {"password-file", "FILE", "With --db: the password is the first line of FILE."},
        {"sql", "QUERY", "The query whose rows are printed (one statement that only reads); \"-\" reads it "
                         "from stdin."},
        {"sql-file", "FILE", "Read the query from FILE (UTF-8, one statement) instead of --sql."},
        {"busy-timeout", "SECONDS", "How long to wait for another program's lock on the SQLite database. Default 5."},
        {"title", "TEXT", "Table title. Default: none."},
        {"seq", nullptr, "Sequence-number column (顺序号)."},
        {"style", "0|1|2", "0 不分页, 1 分页单标题, 2 分页多标题. Default: the control's, 0 (不分页)."},
        {"paper", "SIZE", "Paper: A4, A3, B5, Letter, Legal, WxHmm in millimetres or WxH in twips (1440 an inch). "
                          "Default: the control's."},
        {"margin", "MM", "Left margin in millimetres, 0 to 5080 (the window's margin box). Default: the window's."},
        {"font-title", "NAME,SIZE[,bold][,underline]", "Title font; SIZE in points from 1 to 1000."},
        {"font-date", "NAME,SIZE[,bold][,underline]", "Date-line font."},
        {"font-body", "NAME,SIZE[,bold][,underline]", "Table font. Default for all three: 宋体."},
        {"simple", nullptr, "Simple print mode."},
        {"date", "YYYY-MM-DD", "Date of the date line. Default: today."},
        {"totals", "NAME[,NAME...]", "Tick 汇总 and total these columns."},
        {"toggle-seq", nullptr, "Toggle 顺序号 after loading (and after the totals)."},
        {"lines", nullptr, "Write the table lines 0..intLine to stdout, UTF-8."},
        {"layout", nullptr, "Write the layout figures to stdout, one name=value a line."},
        {"preview-png", "FILE", "Save a picture of page --page as the preview shows it, one paper large."},
        {"page", "N", "Page shown in the --preview-png picture, 1 to 32767. Default 1."},
        {"pdf", "FILE|-", "Print to a PDF file; it replaces FILE only when complete. \"-\" writes the PDF to "
                          "stdout, once it is complete (nothing else goes to stdout then)."},
        {"printer", "QUEUE", "Print to a CUPS queue."},
        {"text-mode", nullptr, "Text mode for dot-matrix printers: the table goes to the --printer queue as the printer's "
                               "own text (ESC/P-K, 15 cpi, solid rules) in its own fonts, one raw job (lp -o raw) a document."},
        {"text-file", "FILE|-", "Write the text-mode byte stream to FILE (it replaces FILE only when complete), or to "
                                "stdout for \"-\" (written when complete). Implies --text-mode."},
        {"carriage", "80|136", "Text mode: the printer's carriage in columns of 10 cpi (8 or 13.6 inches); every line "
                               "is cut at it or at the paper, whichever is narrower. Default: 136 on paper wider than "
                               "10 inches, else 80."},
        {"charset", "gb2312|gb18030", "Text mode: the characters the printer's Chinese font holds. A character "
                                      "outside them prints as 〓 and is counted in a warning. Default: gb2312."},
        {"copies", "N", "Copies, 1 to 32767. Default 1."},
        {"from", "P", "First page to print (with --to). Default: the first."},
        {"to", "Q", "Last page to print (with --from). Default: the last."},
        {"pause", nullptr, "Pause after every page (逐页暂停)."},
        {"answers", "LIST", "yes, no, ok or cancel, comma-separated: the job's questions in order; once the list "
                            "runs out every question is answered Yes/OK."},
        {"list-printers", nullptr, "List the CUPS queues and exit."},
        {"progress", nullptr, "Show progress on stderr (读取数据 N/M, 第 N/M 页) even when it is not a terminal."},
        {"quiet", nullptr, "Show no progress, not even on a terminal."},
    };
    return entries;
}

// parseCommandLine and helpText both build their parser through this function, so the help cannot
// list an option that the parser does not know.
void addOptions(QCommandLineParser& parser) {
    for (const OptionEntry& entry : optionEntries()) {
        QCommandLineOption option(QString::fromLatin1(entry.name), QString::fromUtf8(entry.description));
        // The value name is what makes Qt take the next word as the option's value. Without one
        // the option is a switch, and a word after it becomes a positional argument, which
        // parseCommandLine refuses.
        if (entry.valueName) option.setValueName(QString::fromUtf8(entry.valueName));
        parser.addOption(option);
    }
    // These two stay out of the table because they have short forms and because parseCommandLine
    // answers them before it reads any other option.
    parser.addOption(QCommandLineOption({"h", "help"}, "Show this help and exit."));
    parser.addOption(QCommandLineOption({"v", "version"}, "Show the version and exit."));
}

// Case and outer spaces are ignored for the comparison only; the caller's list keeps the words as
// typed. Each wrong word gets its own refusal, with the whole list quoted so the user can find it.
void checkAnswers(const QString& value, const QStringList& words, Usage& usage) {
    for (const QString& word : words) {
        const QString w = word.trimmed().toLower();
        if (w != "yes" && w != "no" && w != "ok" && w != "cancel")
            usage.refuse(QStringLiteral("--answers: \"%1\" is not an answer (allowed: yes, no, ok, cancel), in \"%2\"")
                             .arg(word, value));
    }
}

// What the options say together: one source, one query, outputs that can stand side by side.
void checkCombinations(const Options& o, bool twoQueries, bool busyTimeoutSet, Usage& usage) {
    // An option that was not given is an empty string here, so counting the non-empty ones catches
    // both no source and several.
    const int sources = int(!o.sqliteFile.isEmpty()) + int(!o.odbcConnection.isEmpty()) + int(!o.databaseUrl.isEmpty());
    if (sources != 1) usage.refuse("give exactly one of --sqlite FILE, --odbc CONNECTION and --db URL");
    // This has to come in as a flag: o.sql holds only one of the two texts by now, so the clash no
    // longer shows in the options.
    if (twoQueries) usage.refuse("give one of --sql QUERY and --sql-file FILE, not both");
    // o.sql holds the query, "-" or the name of the query file, so this one test covers all three
    // ways of giving a query.
    if (o.sql.isEmpty()) usage.refuse("--sql QUERY (or --sql - or --sql-file FILE) is required");
    if (o.passwordFile && o.databaseUrl.isEmpty()) usage.refuse("--password-file goes with --db URL");
    // The pictures and listings are not counted: only the three places a print job can go to
    // exclude each other.
    if (int(!o.pdf.isEmpty()) + int(!o.printerQueue.isEmpty()) + int(!o.textFile.isEmpty()) > 1)
        usage.refuse(o.textFile.isEmpty() ? "give at most one of --pdf and --printer"
                                          : "give at most one of --pdf, --printer and --text-file");
    // --text-file switches textMode on as well, so --pdf together with --text-file meets this rule
    // in addition to the one above.
    if (o.textMode && !o.pdf.isEmpty())
        usage.refuse("--text-mode sends the printer's own text, not PDF: give --printer QUEUE or --text-file FILE instead of --pdf");
    // Only gb18030 leaves a trace in the options. An explicit "--charset gb2312" looks like the
    // default here, so parseCommandLine checks that case itself.
    if ((o.carriage || o.gb18030) && !o.textMode)
        usage.refuse(QStringLiteral("%1 applies to text mode: give --text-mode --printer QUEUE or --text-file FILE|-")
                         .arg(o.carriage ? QStringLiteral("--carriage") : QStringLiteral("--charset")));
    if (o.textMode && o.printerQueue.isEmpty() && o.textFile.isEmpty())
        usage.refuse("--text-mode needs --printer QUEUE (a raw queue) or --text-file FILE|-");
    // One rule for both outputs that can take over stdout, where listing lines would be mixed into
    // the PDF or the printer's bytes. chopped(2) drops the " -" from the name, so "--pdf -" is
    // refused with the advice to give --pdf a file name.
    for (const auto& [toStdout, name] : {std::pair{o.pdfToStdout(), "--pdf -"}, std::pair{o.textToStdout(), "--text-file -"}})
        if (toStdout && (o.lines || o.layout))
            usage.refuse(QStringLiteral("%1 writes to stdout, and so would --lines or --layout: give %2 a file name")
                             .arg(QLatin1String(name), QLatin1String(name).chopped(2)));
    // With one end alone the range would be open, and no default is assumed for the other. Equal
    // ends are fine: --from 3 --to 3 is one page.
    if (o.fromPage.has_value() != o.toPage.has_value()) usage.refuse("--from and --to go together");
    if (o.fromPage && o.toPage && *o.fromPage > *o.toPage)
        usage.refuse(QStringLiteral("--from %1 is after --to %2").arg(*o.fromPage).arg(*o.toPage));
    // Style 0 is one long page: a page range would be passed over without a word.
    if (o.fromPage && o.style.value_or(0) == 0)
        usage.refuse(QStringLiteral("--from and --to choose pages, but style 0 (不分页, %1) prints one long page: "
                                    "give --style 1 or 2 to print a range")
                         .arg(o.style ? QStringLiteral("--style 0") : QStringLiteral("the control's default")));
    // The test is on --sqlite itself, so --busy-timeout with --db sqlite:PATH is refused too.
    if (busyTimeoutSet && o.sqliteFile.isEmpty()) usage.refuse("--busy-timeout applies to --sqlite only");
    if (!o.printing() && !o.lines && !o.layout && o.previewPng.isEmpty())
        usage.refuse("nothing to do: give at least one output (--pdf FILE, --printer QUEUE, --text-file FILE, --lines, "
                     "--layout, --preview-png FILE)");
}

}  // namespace

// Reads "宋体,10.5,bold" as the name 宋体, 10.5 points and bold. The text is split at every comma, so
// a font name cannot contain one. The result is all or nothing: a bad part gives nullopt, never a
// font with some of its settings. Whether the font is installed is not asked here.
std::optional<FontOption> parseFont(const QString& option, const QString& value, Usage& usage) {
    const QStringList parts = value.split(',');
    if (parts.size() < 2 || parts[0].trimmed().isEmpty()) {
        usage.refuse(option + " needs \"NAME,SIZE[,bold][,underline]\", not \"" + value + "\"");
        return std::nullopt;
    }
    FontOption f;
    f.name = parts[0].trimmed();
    const auto size = number(parts[1], 1, 1000);
    if (!size) {
        usage.refuse(option + ": the size must be a number of points from 1 to 1000, not \"" + parts[1] + "\"");
        return std::nullopt;
    }
    f.size = *size;
    // Flags may come in any order and may repeat. An empty one is refused as unknown, so a
    // trailing comma as in "Arial,10," is an error.
    for (int i = 2; i < parts.size(); ++i) {
        const QString flag = parts[i].trimmed().toLower();
        if (flag == "bold") {
            f.bold = true;
        } else if (flag == "underline") {
            f.underline = true;
        } else {
            usage.refuse(option + ": unknown style \"" + parts[i] + "\" (allowed: bold, underline)");
            return std::nullopt;
        }
    }
    return f;
}

// Gives width and height in twips whichever form was typed. Named sizes are tried first, then two
// numbers with or without "mm". The order of the numbers is kept, so 297x210mm gives a wide sheet.
std::optional<std::pair<int, int>> parsePaper(const QString& value, Usage& usage) {
    struct Named {
        const char* name;
        double widthMm, heightMm;
        // Zero here marks a size defined in millimetres. Letter is 8.5 by 11 inches, at 1440 twips
        // an inch exactly 12240 by 15840, so it needs no rounding.
        int widthTwips, heightTwips;  // inch sizes, exact in twips
    };
    static const Named named[] = {
        {"A4", 210, 297, 0, 0},     {"A3", 297, 420, 0, 0},         {"B5", 176, 250, 0, 0},
        {"Letter", 0, 0, 12240, 15840}, {"Legal", 0, 0, 12240, 20160},
    };
    const QString v = value.trimmed();
    for (const Named& n : named) {
        if (v.compare(QLatin1String(n.name), Qt::CaseInsensitive) != 0) continue;
        if (n.widthTwips) return std::pair{n.widthTwips, n.heightTwips};
        // Millimetres rarely fall on whole twips: the 210 by 297 of A4 are about 11905.5 by
        // 16837.8 and become 11906 by 16838.
        return std::pair{int(std::lround(n.widthMm * kTwipsPerMm)), int(std::lround(n.heightMm * kTwipsPerMm))};
    }
    const QString allowed = QStringLiteral("A4, A3, B5, Letter, Legal, WxHmm (millimetres) or WxH (twips)");
    // The unit is written once, at the end, and holds for both numbers. "210x297mm" leaves "210"
    // and "297", while "210mmx297mm" leaves "210mm", which is no number and is refused.
    const bool mm = v.endsWith(QLatin1String("mm"), Qt::CaseInsensitive);
    const QStringList wh = (mm ? v.chopped(2) : v).split(QRegularExpression("[xX×]"));
    const double max = mm ? kMaxPaperTwips / kTwipsPerMm : kMaxPaperTwips;
    // The size test comes first so that wh[1] is read only when it exists: "210" gives one part
    // and "1x2x3" gives three, and both end in the refusal below.
    const auto w = wh.size() == 2 ? number(wh[0], 0, 1e12) : std::nullopt;
    const auto h = wh.size() == 2 ? number(wh[1], 0, 1e12) : std::nullopt;
    if (!w || !h) {
        usage.refuse(QStringLiteral("--paper needs %1, not \"%2\"").arg(allowed, value));
        return std::nullopt;
    }
    const int tw = int(std::lround(mm ? *w * kTwipsPerMm : *w)), th = int(std::lround(mm ? *h * kTwipsPerMm : *h));
    // The range is tested on the rounded twips, the figures that are returned, so a side that
    // rounds to 0 is refused.
    if (tw < 1 || th < 1 || tw > kMaxPaperTwips || th > kMaxPaperTwips) {
        usage.refuse(QStringLiteral("--paper \"%1\": width and height must each be from 1 to %2 %3 (200 inches)")
                         .arg(value, QString::number(std::lround(max)), mm ? QStringLiteral("mm") : QStringLiteral("twips")));
        return std::nullopt;
    }
    return std::pair{tw, th};
}

// The stages run in a fixed order: the syntax, help and version, each value alone, then the
// combinations. A refused value does not stop the reading; its option mostly stays unset and the
// rest is still checked. The caller must look at `request` before using `options`, which may be
// half filled after a refusal.
CommandLine parseCommandLine(const QStringList& args) {
    CommandLine line;
    Usage usage;
    // Returns a copy of `line` as it stands, so the options read so far travel along with the
    // refusal.
    const auto refused = [&] {
        line.request = Request::Refused;
        line.refusal = usage.message();
        return line;
    };
    QCommandLineParser parser;
    // A single dash works like two: -pdf is read as --pdf, not as the short options p, d and f.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addOptions(parser);
    // QCommandLineParser takes the first entry for the program's name and skips it. `args` comes
    // without one, so without this entry the first real option would be lost.
    if (!parser.parse(QStringList{QStringLiteral("velmora-print")} + args)) {
        usage.refuse(parser.errorText() + " (see --help)");
        return refused();
    }
    // Help wins over version, and both win over bad values, which have not been looked at yet. An
    // unknown option has already been refused above, even beside --help.
    if (parser.isSet("help")) {
        line.request = Request::Help;
        return line;
    }
    if (parser.isSet("version")) {
        line.request = Request::Version;
        return line;
    }
    if (!parser.positionalArguments().isEmpty())
        usage.refuse("unexpected argument \"" + parser.positionalArguments().first() + "\" (options start with --; see --help)");

    Options& o = line.options;
    // An option not given yields an empty string, and one given several times yields its last
    // value.
    const auto value = [&](const char* name) { return parser.value(QString::fromLatin1(name)); };
    const auto set = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    // A value option given as the last word, or empty, says nothing: refuse it with its name.
    for (const OptionEntry& entry : optionEntries())
        if (entry.valueName && set(entry.name) && value(entry.name).isEmpty() && std::string_view(entry.name) != "title")
            usage.refuse(QStringLiteral("--%1 needs a value (%2)").arg(QLatin1String(entry.name), QString::fromUtf8(entry.valueName)));

    o.sqliteFile = value("sqlite");
    o.odbcConnection = value("odbc");
    o.databaseUrl = value("db");
    // Kept unset when not given, since checkCombinations asks whether the option was there at all.
    if (set("password-file")) o.passwordFile = value("password-file");
    // For --sql-file the file's name is stored, and sqlSource tells the reader that it is not the
    // query itself. "-" means stdin only after --sql; after --sql-file it stays a file name. With
    // both given the file wins here, and checkCombinations refuses the pair.
    if (set("sql-file")) {
        o.sql = value("sql-file");
        o.sqlSource = SqlSource::File;
    } else {
        o.sql = value("sql");
        if (o.sql == QLatin1String("-")) o.sqlSource = SqlSource::StandardInput;
    }
    if (set("busy-timeout")) {
        // Fractions are allowed: 2.5 seconds become 2500 ms. The upper limit of an hour is
        // 3,600,000 ms, well within int.
        const auto seconds = number(value("busy-timeout"), 0, 3600);
        if (seconds)
            o.busyTimeoutMs = int(std::lround(*seconds * 1000));
        else
            usage.refuse("--busy-timeout needs a number of seconds from 0 to 3600, not \"" + value("busy-timeout") + "\"");
    }
    if (set("title")) o.title = value("title");
    o.seq = set("seq");
    if (set("style")) o.style = parseInt("--style", value("style"), 0, 2, usage);
    if (set("date")) {
        const QString d = value("date");
        // The format alone is not enough: 2023-02-30 has the right shape but is no day of the
        // calendar, so isValid is false and it is refused.
        if (QDate::fromString(d, "yyyy-MM-dd").isValid())
            o.date = d;
        else
            usage.refuse("--date needs a date as YYYY-MM-DD, not \"" + d + "\"");
    }
    if (set("paper")) o.paper = parsePaper(value("paper"), usage);
    if (set("margin")) {
        const QString mm = value("margin");
        // The number is only checked, then dropped: the margin is passed on as the text the user
        // typed.
        if (number(mm, 0, kMaxPaperTwips / kTwipsPerMm))
            o.margin = mm;
        else
            usage.refuse("--margin needs a number of millimetres from 0 to 5080, not \"" + mm + "\"");
    }
    if (set("font-title")) o.fontTitle = parseFont("--font-title", value("font-title"), usage);
    if (set("font-date")) o.fontDate = parseFont("--font-date", value("font-date"), usage);
    if (set("font-body")) o.fontBody = parseFont("--font-body", value("font-body"), usage);
    o.simple = set("simple");
    o.lines = set("lines");
    o.layout = set("layout");
    // False because a picture is written to a file only, so a path leading to stdout is refused
    // here, while the PDF and the text stream below may go there.
    o.previewPng = outputThroughDescriptor("--preview-png", value("preview-png"), false, usage);
    if (set("page")) {
        if (const auto page = parseInt("--page", value("page"), 1, 32767, usage)) o.page = QString::number(*page);
    }
    o.pdf = outputThroughDescriptor("--pdf", value("pdf"), true, usage);
    o.printerQueue = value("printer");
    o.textFile = outputThroughDescriptor("--text-file", value("text-file"), true, usage);
    // Set before --charset is read, because the check there already depends on it.
    o.textMode = set("text-mode") || set("text-file");
    if (set("carriage")) {
        const QString columns = value("carriage");
        if (columns == QLatin1String("80") || columns == QLatin1String("136"))
            o.carriage = columns.toInt();
        else
            usage.refuse("--carriage needs 80 or 136 (columns of 10 cpi), not \"" + columns + "\"");
    }
    if (set("charset")) {
        const QString name = value("charset").toLower();
        if (name == QLatin1String("gb2312") || name == QLatin1String("gb18030"))
            o.gb18030 = name == QLatin1String("gb18030");
        else
            usage.refuse("--charset needs gb2312 or gb18030, not \"" + value("charset") + "\"");
        // "--charset gb2312" given is still a text-mode option.
        if (!o.gb18030 && !o.textMode)
            usage.refuse("--charset applies to text mode: give --text-mode --printer QUEUE or --text-file FILE|-");
    }
    // The 1 after a refused value never reaches a job: the refusal ends the parse below.
    if (set("copies")) o.copies = parseInt("--copies", value("copies"), 1, 32767, usage).value_or(1);
    if (set("from")) o.fromPage = parseInt("--from", value("from"), 1, 32767, usage);
    if (set("to")) o.toPage = parseInt("--to", value("to"), 1, 32767, usage);
    o.pause = set("pause");
    if (set("answers")) {
        // Empty parts are dropped, so "yes,,no" is two answers and the second question gets "no".
        o.answers = value("answers").split(',', Qt::SkipEmptyParts);
        checkAnswers(value("answers"), o.answers, usage);
    }
    o.listPrinters = set("list-printers");
    // The names are taken as typed, with any spaces around them. Whether such columns exist cannot
    // be told before the query has run.
    if (set("totals")) o.totals = value("totals").split(',', Qt::SkipEmptyParts);
    o.toggleSeq = set("toggle-seq");
    if (set("progress") && set("quiet")) usage.refuse("give at most one of --progress and --quiet");
    // Auto stands for neither switch given, which is different from both On and Off.
    o.progress = set("progress") ? Options::Progress::On : set("quiet") ? Options::Progress::Off : Options::Progress::Auto;

    // Combinations are judged only on good values. A refused --style, for example, leaves o.style
    // empty, which checkCombinations would read as style 0 and then blame --from and --to as well.
    if (usage.refused()) return refused();
    // Listing the queues needs no source, query or output, so it leaves before the checks that
    // demand them. Malformed values beside it were still refused above.
    if (o.listPrinters) return line;
    checkCombinations(o, set("sql") && set("sql-file"), set("busy-timeout"), usage);
    if (usage.refused()) return refused();
    return line;
}

// Needs no parsed arguments and no application object, so main can print it before it creates one.
QString helpText() {
    QCommandLineParser parser;
    addOptions(parser);
    parser.setApplicationDescription(
        "velmora-print: print a query result as a ruled table, without a visible window.\n\n"
        "  velmora-print (--sqlite FILE | --odbc CONNECTION | --db URL) (--sql QUERY | --sql - | --sql-file FILE) [options]\n"
        "  velmora-print --list-printers\n\n"
        "Options take their value as \"--opt value\" or \"--opt=value\". Outputs (--lines, --layout,\n"
        "--preview-png, --pdf, --printer or --text-file) combine freely; none of them may be the database or another output.");
    QString text = parser.helpText();
    // The parser's own usage line names no program before QCoreApplication exists; ours is above.
    text.remove(0, text.indexOf('\n') + 1);
    text += QString::fromUtf8(
        "\nMessages of the job are written to stderr as \"? TEXT [BUTTONS] -> ANSWER\".\n"
        "Exit status: 0 printed (the job ran to its end); 1 cancelled by an answer, or nothing printed because\n"
        "every document was answered No; 2 bad input (an option, the database, the query, the fonts or the\n"
        "layout; nothing was printed); 3 printer or output error (a CUPS queue, a PDF or picture file, stdout,\n"
        "a full disk, or no print service reachable); 129, 130, 131 or 143 stopped by SIGHUP, SIGINT, SIGQUIT\n"
        "or SIGTERM (no partial file is left). A job cancelled at a paper or copies prompt keeps what was\n"
        "already confirmed: the PDF file holds the documents ended before the Cancel.\n"
        "/dev/stdout, /dev/fd/1 and /proc/self/fd/1 as --pdf or --text-file mean \"-\"; other descriptors\n"
        "are refused. A PDF or text-mode stream is not written to a terminal.\n");
    return text;
}

QString versionText() { return QStringLiteral("velmora-print %1\n").arg(QStringLiteral(VELMORA_VERSION_STRING)); }

}  // namespace velmora::print_cli
