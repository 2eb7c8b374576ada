// tool_qtextdocument_print: the hand-written Qt way of printing a query result, the reference
// the print job is measured against. Reads the rows with the SQLite C API, writes them as one
// HTML table (title, header row, one row per record) into a QTextDocument and prints it with
// QTextDocument::print to a PDF through QPrinter.
//
//   tool_qtextdocument_print --sqlite FILE --sql QUERY --paper WxH --font NAME,SIZE --pdf OUT
//
// WxH in twips. Prints "pages=N" on success.
#include <Velmora/output/fonts.h>

#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>
#include <QTextDocument>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Returns 2, so main can end with a single return for bad options, a database that does not open
// and a query that does not prepare.
int usage(const char* why) {
    std::fprintf(stderr, "tool_qtextdocument_print: %s\nusage: tool_qtextdocument_print --sqlite FILE --sql QUERY"
                         " --paper WxH --font NAME,SIZE --pdf OUT\n", why);
    return 2;
}

QString cell(const unsigned char* text) {
    // SQL NULL arrives as a null pointer and becomes an empty cell. Other text is escaped because
    // it goes into HTML: a value such as a<b would otherwise open a tag.
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)).toHtmlEscaped() : QString();
}

}  // namespace

int main(int argc, char** argv) {
    // The platform is read when QGuiApplication is constructed, so the default has to be set
    // first; a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString dbPath, sql, pdfPath, fontName = QStringLiteral("宋体");
    int paperW = 0, paperH = 0;
    double fontSize = 10;
    const QStringList args = QGuiApplication::arguments();
    // Options are taken in pairs, so a last option without a value is not looked at and its
    // variable keeps its default.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& a = args[i];
        const QString& v = args[i + 1];
        if (a == "--sqlite") dbPath = v;
        else if (a == "--sql") sql = v;
        else if (a == "--pdf") pdfPath = v;
        else if (a == "--paper") {
            // Without an x the second part is empty and toInt() gives 0, which the check after the
            // loop refuses; a --font value without a size is refused the same way.
            paperW = v.section('x', 0, 0).toInt();
            paperH = v.section('x', 1, 1).toInt();
        } else if (a == "--font") {
            fontName = v.section(',', 0, 0);
            fontSize = v.section(',', 1, 1).toDouble();
        } else return usage("unknown option");
    }
    if (dbPath.isEmpty() || sql.isEmpty() || pdfPath.isEmpty() || paperW <= 0 || paperH <= 0 || fontSize <= 0)
        return usage("every option is needed");

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return usage("cannot open the database");
    sqlite3_stmt* stmt = nullptr;
    // Text holding no statement, such as a lone comment, prepares with SQLITE_OK but leaves stmt
    // null, hence the second test.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK || !stmt) {
        sqlite3_close(db);
        return usage("cannot prepare the query");
    }
    const int columns = sqlite3_column_count(stmt);
    QString html;
    // Room for 16,777,216 UTF-16 units, 32 MiB, taken once so that appending rows does not keep
    // reallocating.
    html.reserve(1 << 24);
    html += QStringLiteral("<html><body><h2 align=\"center\">商品销售表</h2>"
                           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"100%\"><thead><tr>");
    for (int i = 0; i < columns; ++i)
        html += "<th>" + QString::fromUtf8(sqlite3_column_name(stmt, i)).toHtmlEscaped() + "</th>";
    html += QStringLiteral("</tr></thead><tbody>");
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        html += QStringLiteral("<tr>");
        for (int i = 0; i < columns; ++i) html += "<td>" + cell(sqlite3_column_text(stmt, i)) + "</td>";
        html += QStringLiteral("</tr>");
        ++rows;
    }
    html += QStringLiteral("</tbody></table></body></html>");
    // SQLite will not close a connection that still has an open statement, so finalize comes
    // first.
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    QTextDocument doc;
    const QString family = velmora::output::mappedFamily(fontName);
    QFont font(family.isEmpty() ? fontName : family);
    font.setPointSizeF(fontSize);
    doc.setDefaultFont(font);
    doc.setHtml(html);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    // A point is 20 twips: 12240x15840 gives 612 by 792 points, and the 20-point margins leave 572
    // by 752.
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(paperW / 20.0, paperH / 20.0), QPageSize::Point),
                                      QPageLayout::Portrait, QMarginsF(20, 20, 20, 20)));
    doc.print(&printer);
    std::printf("rows=%d\n", rows);
    return 0;
}
