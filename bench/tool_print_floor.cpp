// tool_print_floor: the least work that prints a ruled table to a paginated PDF, the floor the
// print job is measured against. It reads ready-made table lines (velmora-print --lines output),
// and draws with one QPainter on one QPdfWriter exactly the lines a style-2 job draws: on every
// page the title block (lines 0 to 4), a rule line and a row per record, the bottom line and a
// page-number line. Nothing is measured, fitted or checked.
//
//   tool_print_floor --lines FILE --rows-per-page N --paper WxH --font NAME,SIZE --pdf OUT
//
// WxH in twips, NAME one of the table font names (mapped to its installed family as the product
// maps it). Prints "pages=N" on success.
#include <Velmora/output/fonts.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <cstdio>

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "tool_print_floor: %s\nusage: tool_print_floor --lines FILE --rows-per-page N --paper WxH"
                         " --font NAME,SIZE --pdf OUT\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString linesPath, pdfPath, fontName = QStringLiteral("宋体");
    int rowsPerPage = 0, paperW = 0, paperH = 0;
    double fontSize = 10;
    const QStringList args = QGuiApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& a = args[i];
        const QString& v = args[i + 1];
        if (a == "--lines") linesPath = v;
        else if (a == "--pdf") pdfPath = v;
        else if (a == "--rows-per-page") rowsPerPage = v.toInt();
        else if (a == "--paper") {
            paperW = v.section('x', 0, 0).toInt();
            paperH = v.section('x', 1, 1).toInt();
        } else if (a == "--font") {
            fontName = v.section(',', 0, 0);
            fontSize = v.section(',', 1, 1).toDouble();
        } else return usage("unknown option");
    }
    if (linesPath.isEmpty() || pdfPath.isEmpty() || rowsPerPage < 1 || paperW <= 0 || paperH <= 0 || fontSize <= 0)
        return usage("every option is needed");

    QFile in(linesPath);
    if (!in.open(QIODevice::ReadOnly)) return usage("cannot read the lines file");
    QStringList lines = QString::fromUtf8(in.readAll()).split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // Lines 0..5 head the table, the last line is its bottom rule, the records lie between.
    if (lines.size() < 8) return usage("the lines file holds no table");
    const int bottom = int(lines.size()) - 1;
    const int records = bottom - 6;
    const int pages = (records + rowsPerPage - 1) / rowsPerPage;

    QPdfWriter writer(pdfPath);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QSizeF(paperW / 20.0, paperH / 20.0), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QString family = velmora::output::mappedFamily(fontName);
    QFont font(family.isEmpty() ? fontName : family);
    font.setPointSizeF(fontSize);
    painter.setFont(font);
    const QFontMetricsF fm(font, &writer);
    const int linesPerPage = 6 + 2 * rowsPerPage + 2;
    const qreal step = std::min(fm.height(), qreal(writer.height()) / linesPerPage);
    qreal y = 0;
    auto line = [&](const QString& text) {
        painter.drawText(QPointF(0, y + fm.ascent()), text);
        y += step;
    };
    const QString footer = QStringLiteral("共%1页  第%2页");
    for (int page = 1, record = 0; page <= pages; ++page) {
        if (page > 1) writer.newPage();
        y = 0;
        for (int i = 0; i < 5; ++i) line(lines[i]);
        for (int n = 0; n < rowsPerPage && record < records; ++n, ++record) {
            line(lines[5]);
            line(lines[6 + record]);
        }
        line(lines[bottom]);
        line(footer.arg(pages).arg(page));
    }
    painter.end();
    std::printf("pages=%d\n", pages);
    return 0;
}
