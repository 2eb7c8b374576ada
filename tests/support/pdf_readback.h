#pragma once
// Reading PDF output back with poppler's command-line tools.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace velmora::testing {

inline QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdftotext -layout with runs of blanks collapsed to one and trailing blanks dropped (pdftotext
// never keeps blank runs exactly); pages separated by "\f".
inline QString pdfText(const QString& path) {
    QString text = runTool("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    text.replace(QRegularExpression(" +"), " ");
    text.replace(QRegularExpression(" +\n"), "\n");
    text.replace(QRegularExpression("\n +"), "\n");
    return text;
}

// The non-empty lines of every page, blanks collapsed; pages separated by "--- page".
inline std::string pdfLines(const QString& path) {
    std::string out;
    for (const QString& page : pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts)) {
        if (page.trimmed().isEmpty()) continue;
        out += "--- page\n";
        for (const QString& line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) out += line.trimmed().toStdString() + "\n";
    }
    return out;
}

inline int pdfPages(const QString& path) {
    const QString info = runTool("pdfinfo", {path});
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline QString pdfPageSize(const QString& path) {
    const QString info = runTool("pdfinfo", {path});
    const auto m = QRegularExpression("Page size:\\s+([0-9.]+ x [0-9.]+) pts").match(info);
    return m.hasMatch() ? m.captured(1) : QString();
}

struct PdfWord {
    double xMin, yMin, xMax, yMax;
    QString text;
};

// Words with their boxes, in points, in reading order.
inline std::vector<PdfWord> pdfWords(const QString& path) {
    const QString html = runTool("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"});
    std::vector<PdfWord> words;
    static const QRegularExpression re(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble(), m.captured(5)});
    }
    return words;
}

}  // namespace velmora::testing
