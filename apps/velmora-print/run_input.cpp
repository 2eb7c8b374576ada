/*
 * Gathers a run's input: the query's text, the password and the open result set. The two readers
 * report a problem through fail() and return nullopt, while openResultSet throws, so a caller has
 * to handle both. Text and password reach openResultSet as plain arguments; the functions keep no
 * state between them.
 */
#include "run_input.h"

#include "cli_output.h"

#include <Velmora/platform/error.h>
#include <Velmora/platform/input_file.h>
#include <Velmora/platform/resultset.h>
#include <Velmora/platform/standard_streams.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace velmora::print_cli {

namespace {
// A query larger than this is no query a person wrote; reading it whole would be the risk.
constexpr qint64 kMaxQueryBytes = 1 << 20;
}  // namespace

std::optional<QString> queryText(const Options& o) {
    // A query typed on the command line goes back as it stands; the size, encoding and emptiness
    // checks below are for bytes from stdin or a file.
    if (o.sqlSource == SqlSource::Text) return o.sql;
    QFile in;
    const QString from = o.sqlSource == SqlSource::File ? QStringLiteral("--sql-file %1").arg(o.sql) : QStringLiteral("--sql - (stdin)");
    if (o.sqlSource == SqlSource::File) {
        if (const auto problem = platform::inputFileProblem(o.sql, platform::InputKind::QueryFile)) {
            fail("--sql-file: " + QString::fromUtf8(problem->what()));
            return std::nullopt;
        }
        in.setFileName(o.sql);
        if (!QFileInfo::exists(o.sql)) {
            fail(from + QStringLiteral(": there is no such file"));
            return std::nullopt;
        }
        if (!in.open(QIODevice::ReadOnly)) {
            fail(QStringLiteral("%1: %2").arg(from, in.errorString()));
            return std::nullopt;
        }
    }
    QByteArray bytes;
    if (o.sqlSource == SqlSource::File) {
        // Asking for one byte past the limit makes an oversized file show itself without reading
        // it whole: 1048576 bytes pass the size test below, 1048577 are refused.
        bytes = in.read(kMaxQueryBytes + 1);
    } else if (const int error = platform::readAllGivingWayToStop(STDIN_FILENO, bytes, kMaxQueryBytes); error != 0) {
        fail(QStringLiteral("%1: %2").arg(from, QString::fromLocal8Bit(std::strerror(error))));
        return std::nullopt;
    }
    if (bytes.size() > kMaxQueryBytes) {
        fail(QStringLiteral("%1: the query is larger than %2 bytes").arg(from).arg(kMaxQueryBytes));
        return std::nullopt;
    }
    // Stateless takes the bytes as one complete text, so a character cut off at the end counts as
    // an error instead of waiting for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        fail(from + ": the query is not UTF-8 text");
        return std::nullopt;
    }
    // The mark goes before the emptiness test because trimmed() does not count it as space; a file
    // holding nothing else is thus refused.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (text.trimmed().isEmpty()) {
        fail(from + ": there is no query in it");
        return std::nullopt;
    }
    return text;
}

std::optional<QString> passwordFromFile(const QString& path) {
    QFile f(path);
    if (const auto problem = platform::inputFileProblem(path, platform::InputKind::PasswordFile)) {
        fail("--password-file: " + QString::fromUtf8(problem->what()));
        return std::nullopt;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("--password-file: %1: %2").arg(path, f.errorString()));
        return std::nullopt;
    }
    // As libpq says of a ~/.pgpass others can read, though libpq then ignores the file.
    struct stat status {};
    // The mode is asked of the open descriptor, so it belongs to the very file being read. This
    // only warns, and the password is still used: 0640 warns, 0600 does not.
    if (::fstat(f.handle(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        fail(QStringLiteral("warning: the password file %1 has group or world access; permissions should be u=rw (0600) "
                            "or less").arg(path));
    // At most 4096 bytes are taken. The loop turns "abc\r\n" into "abc" and leaves spaces alone;
    // an empty file gives an empty password, not nullopt.
    QString line = QString::fromUtf8(f.readLine(4096));
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    return line;
}

std::unique_ptr<platform::ResultSet> openResultSet(const Options& o, const QString& sql, const std::optional<DatabaseUrl>& url,
                                                   const std::optional<QString>& password) {
    if (!url) throw platform::Error(platform::ErrorCode::NoDatabasePath, {});
    return openDatabaseUrl(*url, {sql, password, o.busyTimeoutMs});
}

}  // namespace velmora::print_cli
