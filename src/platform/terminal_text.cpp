/*
 * Finds control characters in two text forms and makes them visible or blank. The QString side
 * tests whole code points through isTerminalControl(); the UTF-8 side matches the same set byte by
 * byte in controlAt(), so a change to one set must be made in the other too.
 */
#include <Velmora/platform/terminal_text.h>

#include <QStringList>

namespace velmora::platform {

bool isTerminalControl(char32_t c) noexcept {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString escapeControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Walking code points rather than UTF-16 units keeps a character beyond U+FFFF in one piece.
    for (const char32_t c : text.toUcs4()) {
        if (!isTerminalControl(c)) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        switch (c) {
            case 0x1B: out += QLatin1String("\\e"); break;
            case '\n': out += QLatin1String("\\n"); break;
            case '\r': out += QLatin1String("\\r"); break;
            case '\t': out += QLatin1String("\\t"); break;
            default:
                if (c <= 0x7F)
                    out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
                else
                    out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

QString oneLineMessage(const QString& text) {
    QString joined = text;
    joined.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = joined.split(QLatin1Char('\n'));
    // Trimming also drops tabs and a stray CR at either end of a line, so only those inside it are
    // left to escape.
    for (QString& line : lines) line = line.trimmed();
    lines.removeAll(QString());
    // Escaping comes last: done earlier, it would turn the line breaks into visible "\n" and leave
    // nothing to split at.
    return escapeControls(lines.join(QLatin1Char(' ')));
}

namespace {
// The length of the control starting at text[i] (its UTF-8 form), or 0 when none starts there.
std::size_t controlAt(const std::string& text, std::size_t i) {
    // Reading past the end gives 0, which no continuation test accepts, so a truncated sequence
    // counts as no control.
    const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned b = byte(i);
    if (b < 0x20 || b == 0x7F) return 1;
    if (b == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) return 2;  // C1
    if (b == 0xD8 && byte(i + 1) == 0x9C) return 2;                         // U+061C
    if (b == 0xE2 && byte(i + 1) == 0x80) {
        const unsigned c = byte(i + 2);
        if (c == 0x8E || c == 0x8F || (c >= 0xA8 && c <= 0xAE)) return 3;  // U+200E/F, U+2028–U+202E
    }
    if (b == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) >= 0xA6 && byte(i + 2) <= 0xA9) return 3;  // U+2066–U+2069
    return 0;
}

bool hasControls(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // Only these lead bytes can begin a control, so other bytes skip the call.
        if ((b < 0x20 || b == 0x7F || b == 0xC2 || b == 0xD8 || b == 0xE2) && controlAt(text, i)) return true;
    }
    return false;
}
}  // namespace

void blankControls(std::string& utf8) {
    // Text without controls returns here, with no copy made.
    if (!hasControls(utf8)) return;
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        if (const std::size_t n = controlAt(utf8, i)) {
            out += ' ';
            i += n;
        } else {
            out += utf8[i++];
        }
    }
    utf8.swap(out);
}

}  // namespace velmora::platform
