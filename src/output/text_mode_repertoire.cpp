/*
 * Scans a built table line by line for characters outside a character set, totalling every
 * occurrence but describing just the first. lacks() judges each character; cellsOf() splits the
 * first offending line so that a data cell can be matched by position with its header.
 */
#include <Velmora/output/text_mode_repertoire.h>

#include <Velmora/core/table_text.h>

#include <QString>
#include <QStringList>

namespace velmora::output {

namespace {

bool isColumnBorder(QChar c) { return c == QChar(0x2503) || c == QChar(0x2502); }  // ┃ │

// A ruled line's cells, between its borders.
QStringList cellsOf(const QString& line) {
    QStringList cells;
    QString cell;
    bool inside = false;
    for (const QChar c : line) {
        if (isColumnBorder(c)) {
            // Text outside the outer borders is dropped, so a line without borders gives no cells;
            // empty cells are kept, or later positions would shift against the headers.
            if (inside) cells << cell.trimmed();
            cell.clear();
            inside = true;
        } else if (inside) {
            cell += c;
        }
    }
    return cells;
}

bool lacks(char32_t c, escp::Charset charset) { return c > 0x80 && c != U'¥' && !escp::inRepertoire(c, charset); }

}  // namespace

MissingCharacters missingCharacters(const core::TableText& table, escp::Charset charset) {
    MissingCharacters found;
    if (!table.built()) return found;
    const QStringList headers = cellsOf(QString::fromStdString(table.strLines[4]));
    const std::size_t last = std::min(table.strLines.size() - 1, std::size_t(table.intLine) + 1);
    for (std::size_t i = 0; i <= last; ++i) {
        const QString line = QString::fromStdString(table.strLines[i]);
        std::int64_t here = 0;
        for (const char32_t c : line.toUcs4()) here += lacks(c, charset) ? 1 : 0;
        if (here == 0) continue;
        if (found.count == 0) {
            // Data rows run from index 6 to just before intLine: with intLine 9, indices 6 to 8
            // are rows 1 to 3.
            const bool row = i >= 6 && i < std::size_t(table.intLine);
            found.firstRow = row ? std::int64_t(i) - 5 : 0;
            // The whole line remains the value when no cell holds the character, as in a line
            // without borders.
            found.firstValue = line.trimmed().toStdString();
            found.firstColumn = i == 0 ? "title" : i == 2 ? "date line" : i == 4 ? "header" : row ? "" : "totals row";
            const QStringList cells = cellsOf(line);
            for (qsizetype c = 0; c < cells.size(); ++c) {
                bool has = false;
                for (const char32_t ch : cells[c].toUcs4()) has = has || lacks(ch, charset);
                if (!has) continue;
                found.firstValue = cells[c].toStdString();
                if (row) found.firstColumn = (c < headers.size() ? headers[c] : QString::number(c + 1)).toStdString();
                break;
            }
        }
        found.count += here;
    }
    return found;
}

}  // namespace velmora::output
