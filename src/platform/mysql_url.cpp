#include <Velmora/platform/mysql_url.h>

#include <QUrl>

namespace velmora::platform {
namespace {

constexpr int kMaxConnectTimeoutSeconds = 3600;

// The position of "://" after the scheme, or -1.
qsizetype schemeEnd(const QString& url) {
    for (const char* scheme : {"mysql://", "mariadb://"})
        if (url.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) return qsizetype(qstrlen(scheme));
    return -1;
}

QString decoded(const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

bool parsePositive(const QString& text, int max, int* out) {
    if (text.isEmpty() || text.size() > 9) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const int n = text.toInt();
    if (n < 1 || n > max) return false;
    *out = n;
    return true;
}

}  // namespace

bool isMysqlUrl(const QString& url) { return schemeEnd(url) > 0; }

QString maskedMysqlUrl(const QString& url) {
    const qsizetype start = schemeEnd(url);
    if (start < 0) return url;
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'));
    if (at < start) return url;
    const qsizetype colon = url.indexOf(QLatin1Char(':'), start);
    if (colon < 0 || colon > at) return url;
    return url.left(colon + 1) + QStringLiteral("***") + url.mid(at);
}

QString withoutPassword(QString text, const QString& password) {
    if (password.isEmpty()) return text;
    text.replace(password, QStringLiteral("***"));
    const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(password));
    if (encoded != password) text.replace(encoded, QStringLiteral("***"));
    return text;
}

std::optional<MysqlConnection> parseMysqlUrl(const QString& url, QString* error) {
    MysqlConnection c;
    c.shown = maskedMysqlUrl(url);
    const auto refuse = [&](const QString& why) -> std::optional<MysqlConnection> {
        if (error) *error = why;
        return std::nullopt;
    };
    const qsizetype start = schemeEnd(url);
    if (start < 0) return refuse(QStringLiteral("not a mysql:// or mariadb:// URL"));

    QString rest = url.mid(start);
    const qsizetype at = rest.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userInfo = rest.left(at);
        rest = rest.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
        c.user = decoded(colon < 0 ? userInfo : userInfo.left(colon));
        if (colon >= 0) {
            c.password = decoded(userInfo.mid(colon + 1));
            c.passwordInUrl = true;
        }
    }
    QString query;
    if (const qsizetype q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        query = rest.mid(q + 1);
        rest = rest.left(q);
    }
    if (rest.contains(QLatin1Char('#'))) return refuse(QStringLiteral("a \"#\" outside the password is not taken"));
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    QString hostPort = slash < 0 ? rest : rest.left(slash);
    c.database = slash < 0 ? QString() : decoded(rest.mid(slash + 1));
    if (c.database.contains(QLatin1Char('/'))) return refuse(QStringLiteral("the database name is not one name"));

    QString portText;
    if (hostPort.startsWith(QLatin1Char('['))) {
        const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
        if (close < 0) return refuse(QStringLiteral("the IPv6 address has no closing \"]\""));
        c.host = hostPort.mid(1, close - 1);
        const QString after = hostPort.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
            return refuse(QStringLiteral("only \":port\" may follow the IPv6 address"));
        portText = after.mid(1);
        if (after.startsWith(QLatin1Char(':')) && portText.isEmpty()) return refuse(QStringLiteral("the port is empty"));
    } else {
        const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':'));
        c.host = decoded(colon < 0 ? hostPort : hostPort.left(colon));
        if (colon >= 0) {
            portText = hostPort.mid(colon + 1);
            if (portText.isEmpty()) return refuse(QStringLiteral("the port is empty"));
        }
    }
    if (!portText.isEmpty() && !parsePositive(portText, 65535, &c.port))
        return refuse(QStringLiteral("the port \"%1\" is not a number from 1 to 65535").arg(portText));
    if (c.host.startsWith(QLatin1Char('/'))) {
        c.socket = c.host;
        c.host.clear();
    }

    for (const QString& item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString key = decoded(eq < 0 ? item : item.left(eq));
        const QString value = eq < 0 ? QString() : decoded(item.mid(eq + 1));
        if (key == QLatin1String("socket") || key == QLatin1String("unix_socket")) {
            if (!value.startsWith(QLatin1Char('/')))
                return refuse(QStringLiteral("%1 must be an absolute path to the server's socket").arg(key));
            c.socket = value;
        } else if (key == QLatin1String("connect_timeout")) {
            if (!parsePositive(value, kMaxConnectTimeoutSeconds, &c.connectTimeoutSeconds))
                return refuse(QStringLiteral("connect_timeout \"%1\" is not a number of seconds from 1 to %2")
                                  .arg(value)
                                  .arg(kMaxConnectTimeoutSeconds));
        } else {
            return refuse(QStringLiteral("the parameter \"%1\" is not known (socket, unix_socket, connect_timeout)").arg(key));
        }
    }

    if (!c.socket.isEmpty()) {
        if (c.port > 0) return refuse(QStringLiteral("give either a port (TCP) or a socket, not both"));
        if (!c.host.isEmpty() && c.host != QLatin1String("localhost"))
            return refuse(QStringLiteral("a socket is on this machine: the host must be localhost or empty"));
        c.protocol = MysqlConnection::Protocol::Socket;
    } else if (c.port > 0 || (!c.host.isEmpty() && c.host != QLatin1String("localhost"))) {
        c.protocol = MysqlConnection::Protocol::Tcp;
    }
    return c;
}

}  // namespace velmora::platform
