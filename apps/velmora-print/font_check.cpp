/*
 * Looks up the font names chosen in the options and words the refusal for the first one that is
 * neither mapped nor listed. A failed lookup leads to a ranking of the same combined list of
 * installed and grid font names, by containment first and edit distance second. The list is
 * fetched anew at each use, so nothing is kept between calls.
 */
#include "font_check.h"

#include <Velmora/output/fonts.h>

#include <QFontDatabase>

#include <algorithm>
#include <vector>

namespace velmora::print_cli {

namespace {

QStringList knownNames() {
    QStringList names = QFontDatabase::families();
    names += output::gridFontNames();
    names.removeDuplicates();
    return names;
}

bool known(const QString& name) {
    if (!output::mappedFamily(name).isEmpty()) return true;
    return knownNames().contains(name, Qt::CaseInsensitive);
}

// Edit distance over case-folded characters.
int distance(const QString& a, const QString& b) {
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    // One row of the table is enough: row[j] is the cost of turning the part of x read so far into
    // the first j characters of y.
    std::vector<int> row(std::size_t(y.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const int above = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j - 1)] + 1,
                                            diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            // The old row[j] is the next column's diagonal, so it must be saved before the
            // following step. Swapped letters cost two: "Arail" to "Arial" scores 2.
            diagonal = above;
        }
    }
    return row.back();
}

}  // namespace

QStringList closeFontMatches(const QString& name, int count) {
    struct Scored {
        int score;
        QString family;
    };
    std::vector<Scored> scored;
    for (const QString& family : knownNames()) {
        // A family that contains the name (or is contained in it) is closer than any misspelling.
        const bool contains = family.contains(name, Qt::CaseInsensitive) || name.contains(family, Qt::CaseInsensitive);
        const int d = contains ? 0 : distance(name, family);
        // The limit grows with the name: 5 characters allow 2 edits, 12 allow 6.
        if (contains || d <= std::max<qsizetype>(2, name.size() / 2)) scored.push_back({d, family});
    }
    // Stable, so equal scores keep the order of knownNames().
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score < b.score; });
    QStringList out;
    for (const Scored& s : scored) {
        if (out.size() >= count) break;
        out << s.family;
    }
    return out;
}

QString uninstalledFont(const Options& o) {
    const std::pair<const char*, const std::optional<FontOption>*> fonts[] = {
        {"--font-title", &o.fontTitle}, {"--font-date", &o.fontDate}, {"--font-body", &o.fontBody}};
    for (const auto& [option, font] : fonts) {
        if (!*font || known((*font)->name)) continue;
        const QStringList close = closeFontMatches((*font)->name);
        return QStringLiteral("%1: no font named \"%2\" is installed; %3")
            .arg(QLatin1String(option), (*font)->name,
                 close.isEmpty() ? QStringLiteral("no installed family is close to it (fc-list lists them)")
                                 : "close matches: " + close.join(", "));
    }
    return {};
}

}  // namespace velmora::print_cli
