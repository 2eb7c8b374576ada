#include <Velmora/platform/odbc_connection_string.h>

#include <QStringList>

#include <libpq-fe.h>
#include <odbcinst.h>

#include <QByteArray>
#include <QRegularExpression>

#include <algorithm>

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
    return scrubPasswordList(std::move(text), passwordsIn(connectionString));
}

std::string scrubPasswordList(std::string text, QStringList passwords) {
    passwords.removeAll(QString());
    passwords.removeDuplicates();
    // Longest first: a password that holds another is replaced whole.
    std::sort(passwords.begin(), passwords.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& password : passwords) {
        const std::string p = password.toStdString();
        for (std::size_t at = text.find(p); at != std::string::npos; at = text.find(p, at + 3))
            text.replace(at, p.size(), "***");
    }
    return text;
}

namespace {

// A libpq URI taken apart as a person reads it: [scheme://][userinfo@]rest.
struct UriParts {
    bool isUri = false;
    qsizetype start = 0;    // just after "://"
    qsizetype at = -1;      // the '@' ending the user information, -1 without one
    qsizetype colon = -1;   // the ':' before the password, -1 without one
};

UriParts uriParts(const QString& s) {
    UriParts parts;
    // scheme "://": a letter, then letters, digits, '+', '-', '.'
    const qsizetype separator = s.indexOf(QLatin1String("://"));
    if (separator <= 0 || !s[0].isLetter()) return parts;
    for (qsizetype i = 1; i < separator; ++i)
        if (!(s[i].isLetterOrNumber() || s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-') || s[i] == QLatin1Char('.')))
            return parts;
    parts.isUri = true;
    parts.start = separator + 3;
    const qsizetype at = s.lastIndexOf(QLatin1Char('@'));
    if (at < parts.start) return parts;
    // An '@' in a query parameter (?options=a@b) ends no user information.
    const QString before = s.mid(parts.start, at - parts.start);
    const qsizetype query = before.indexOf(QLatin1Char('?'));
    if (query >= 0 && before.indexOf(QLatin1Char('='), query) > query) return parts;
    parts.at = at;
    const qsizetype colon = before.indexOf(QLatin1Char(':'));
    if (colon >= 0) parts.colon = parts.start + colon;
    return parts;
}

QString percentDecoded(const QString& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8())); }

// The [from, to) ranges of the values of "password" query parameters of a URI.
QList<std::pair<qsizetype, qsizetype>> passwordParameters(const QString& s, qsizetype from) {
    QList<std::pair<qsizetype, qsizetype>> out;
    const qsizetype query = s.indexOf(QLatin1Char('?'), from);
    if (query < 0) return out;
    qsizetype i = query + 1;
    while (i <= s.size()) {
        qsizetype end = s.indexOf(QLatin1Char('&'), i);
        if (end < 0) end = s.size();
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq >= 0 && eq < end && percentDecoded(s.mid(i, eq - i)).trimmed() == QLatin1String("password"))
            out.append({eq + 1, end});
        i = end + 1;
    }
    return out;
}

const QRegularExpression& passwordKeyword() {
    static const QRegularExpression re(QStringLiteral("(\\bpassword\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'?|[^\\s']\\S*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

}  // namespace

namespace {
// The passwords to scrub from a masked connection string: where the string was read otherwise
// than written (libpq's "p" of "p@ss@host"), a short piece would blot out the rest of the text.
QStringList passwordsToScrub(const QString& connection) {
    QStringList out = postgresPasswordsIn(connection);
    out.removeIf([](const QString& p) { return p.size() < 4; });
    return out;
}
}  // namespace

QString maskPostgresConnection(const QString& connection) {
    const UriParts parts = uriParts(connection);
    if (!parts.isUri) {
        QString out = connection;
        out.replace(passwordKeyword(), QStringLiteral("\\1***"));
        return QString::fromStdString(scrubPasswordList(out.toStdString(), passwordsToScrub(connection)));
    }
    QString out = connection;
    const auto parameters = passwordParameters(connection, parts.at >= 0 ? parts.at : parts.start);
    for (auto it = parameters.crbegin(); it != parameters.crend(); ++it)
        if (it->second > it->first) out.replace(it->first, it->second - it->first, QStringLiteral("***"));
    if (parts.colon >= 0 && parts.at > parts.colon + 1) out.replace(parts.colon + 1, parts.at - parts.colon - 1, QStringLiteral("***"));
    // A password written once more elsewhere in the URL goes too.
    return QString::fromStdString(scrubPasswordList(out.toStdString(), passwordsToScrub(connection)));
}

QStringList postgresPasswordsIn(const QString& connection) {
    QStringList out;
    const auto add = [&out](const QString& password) {
        if (!password.isEmpty()) out << password << percentDecoded(password);
    };
    const UriParts parts = uriParts(connection);
    if (parts.isUri) {
        if (parts.colon >= 0) add(connection.mid(parts.colon + 1, parts.at - parts.colon - 1));
        for (const auto& [from, to] : passwordParameters(connection, parts.at >= 0 ? parts.at : parts.start))
            add(connection.mid(from, to - from));
    } else {
        auto matches = passwordKeyword().globalMatch(connection);
        while (matches.hasNext()) {
            QString value = matches.next().captured(2);
            add(value);
            if (value.startsWith(QLatin1Char('\''))) {
                value = value.mid(1);
                if (value.endsWith(QLatin1Char('\''))) value.chop(1);
                add(value);
                value.replace(QLatin1String("\\'"), QLatin1String("'"));
                value.replace(QLatin1String("\\\\"), QLatin1String("\\"));
                add(value);
            }
        }
    }
    char* error = nullptr;
    if (PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &error)) {
        for (const PQconninfoOption* o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, "password") == 0 && o->val) add(QString::fromUtf8(o->val));
        PQconninfoFree(options);
    }
    PQfreemem(error);
    out.removeDuplicates();
    return out;
}

QString postgresUriProblem(const QString& connection) {
    const UriParts parts = uriParts(connection);
    if (!parts.isUri || parts.at < 0) return {};
    const QString userInfo = connection.mid(parts.start, parts.at - parts.start);
    for (const QChar c : userInfo)
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('@'))
            return QStringLiteral("the user name or password holds a \"%1\", which a URL must write percent-encoded "
                                  "(%2F for /, %3F for ?, %23 for #, %40 for @)")
                .arg(c);
    return {};
}

QString postgresConnectionProblem(const QString& connection) {
    const QString problem = postgresUriProblem(connection);
    if (!problem.isEmpty()) return problem;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &error);
    QString words;
    if (!options) {
        std::string text = error ? error : "libpq cannot read it";
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
        words = QString::fromStdString(scrubPasswordList(std::move(text), postgresPasswordsIn(connection)));
    }
    PQconninfoFree(options);
    PQfreemem(error);
    return words;
}

}  // namespace velmora::platform
