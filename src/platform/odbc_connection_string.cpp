/*
 * Splits a connection string into offset ranges and builds the helpers on that one split. Offsets
 * instead of copied text let maskPassword replace a value in place and leave the rest as written.
 * passwordsIn feeds scrubPasswords, which works on any other text, and databaseFilesIn also looks
 * up a DSN in odbc.ini.
 */
#include <Velmora/platform/odbc_connection_string.h>

#include <QStringList>

#include <odbcinst.h>

namespace velmora::platform {
namespace {

struct Attribute {
    qsizetype keyStart, keyEnd;      // [keyStart, keyEnd) is the key as written
    qsizetype valueStart, valueEnd;  // [valueStart, valueEnd) is the value as written (with braces)
};

// Splits "k1=v1;k2={v;2};..." into attributes; a braced value runs to the closing brace, where
// "}}" stands for one "}". An attribute without "=" has an empty value.
QList<Attribute> attributes(const QString& s) {
    QList<Attribute> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        Attribute a{i, i, i, i};
        while (i < n && s[i] != '=' && s[i] != ';') ++i;
        a.keyEnd = i;
        if (i < n && s[i] == '=') {
            ++i;
            a.valueStart = i;
            // A separate index looks past blanks for the brace, so the value range still covers
            // those blanks.
            qsizetype j = i;
            while (j < n && s[j].isSpace()) ++j;
            if (j < n && s[j] == '{') {
                i = j + 1;
                while (i < n) {
                    if (s[i] == '}') {
                        // For {a;b}}};X=1 the scan passes the semicolon, skips the first two
                        // closing braces as a pair and ends at the third; without a closing brace
                        // the value runs to the end of the string.
                        if (i + 1 < n && s[i + 1] == '}') {
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    ++i;
                }
            }
            while (i < n && s[i] != ';') ++i;
            // Text between the closing brace and the next semicolon still counts as part of the
            // value, so masking covers it too.
            a.valueEnd = i;
        } else {
            a.valueStart = a.valueEnd = i;
        }
        out.append(a);
        if (i < n) ++i;  // the ';'
    }
    return out;
}

bool isPasswordKey(const QString& s, const Attribute& a) {
    const QString key = s.mid(a.keyStart, a.keyEnd - a.keyStart).trimmed();
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0;
}

// Only a value that starts with a brace is unescaped; a plain a}}b keeps both braces.
QString unbraced(QString value) {
    value = value.trimmed();
    if (value.startsWith('{')) {
        value = value.mid(1);
        if (value.endsWith('}')) value.chop(1);
        value.replace(QLatin1String("}}"), QLatin1String("}"));
    }
    return value;
}

}  // namespace

QString maskPassword(const QString& connectionString) {
    QString out = connectionString;
    const auto list = attributes(connectionString);
    for (auto it = list.crbegin(); it != list.crend(); ++it)  // from the end: earlier offsets stay valid
        if (isPasswordKey(connectionString, *it) && it->valueEnd > it->valueStart)
            out.replace(it->valueStart, it->valueEnd - it->valueStart, QStringLiteral("***"));
    return out;
}

QStringList passwordsIn(const QString& connectionString) {
    QStringList out;
    for (const Attribute& a : attributes(connectionString)) {
        if (!isPasswordKey(connectionString, a)) continue;
        const QString value = unbraced(connectionString.mid(a.valueStart, a.valueEnd - a.valueStart));
        if (!value.isEmpty()) out.append(value);
        // The form as written is listed too, because a driver may echo it with its braces or
        // blanks.
        const QString raw = connectionString.mid(a.valueStart, a.valueEnd - a.valueStart);
        if (!raw.isEmpty() && raw != value) out.append(raw);
    }
    return out;
}

QStringList databaseFilesIn(const QString& connectionString) {
    QStringList out;
    // Keeps the order of first appearance and drops repeats, as when Database and DBQ name the
    // same path.
    auto add = [&out](const QString& path) {
        if (!path.isEmpty() && !out.contains(path)) out.append(path);
    };
    for (const Attribute& a : attributes(connectionString)) {
        const QString key = connectionString.mid(a.keyStart, a.keyEnd - a.keyStart).trimmed().toUpper();
        const QString value = unbraced(connectionString.mid(a.valueStart, a.valueEnd - a.valueStart));
        if (key == QLatin1String("DATABASE") || key == QLatin1String("DBQ")) {
            add(value);
        } else if (key == QLatin1String("DSN") && !value.isEmpty()) {
            const QByteArray dsn = value.toUtf8();
            for (const char* entry : {"Database", "DBQ"}) {
                char buffer[4096] = {};
                // The buffer is used only for a positive count, and qstrnlen ends the text at its
                // terminator or at the end of the buffer.
                const int n = SQLGetPrivateProfileString(dsn.constData(), entry, "", buffer, int(sizeof buffer), "odbc.ini");
                if (n > 0) add(QString::fromUtf8(buffer, qstrnlen(buffer, sizeof buffer)).trimmed());
            }
        }
    }
    return out;
}

std::string scrubPasswords(std::string text, const QString& connectionString) {
    for (const QString& password : passwordsIn(connectionString)) {
        const std::string p = password.toStdString();
        // The search resumes after the three asterisks just written; with the password * it would
        // otherwise find its own replacement and never end. passwordsIn leaves out empty texts,
        // which find would match everywhere.
        for (std::size_t at = text.find(p); at != std::string::npos; at = text.find(p, at + 3))
            text.replace(at, p.size(), "***");
    }
    return text;
}

}  // namespace velmora::platform
