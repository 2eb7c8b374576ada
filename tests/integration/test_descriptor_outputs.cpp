// Output paths that name a descriptor (/dev/stdout, /dev/fd/N, /proc/self/fd/N, a link to one) are
// written through the descriptor, as "-" is, or refused: never replaced by renaming a file over
// whatever the descriptor has open. The runs go through a real shell, so that `>`, `>>` and a pipe
// open the descriptors as a user's would; the file behind stays byte for byte, or receives exactly
// the PDF (after its own bytes, for `>>`).
#include "support/run_folder.h"
#include "support/velmora_print_runner.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using ::testing::HasSubstr;

const QByteArray kLog = "the user's log, which no run may destroy\n";

class Folder : public RunFolder {
public:
    Folder() : RunFolder("CREATE TABLE t(a INTEGER, b VARCHAR(10)); INSERT INTO t VALUES(1, '甲'), (2, '乙');", "") {
        QFile log(path("log.txt"));
        log.open(QIODevice::WriteOnly);
        log.write(kLog);
        QFile::link(QStringLiteral("/dev/stdout"), path("to-stdout"));
        QFile::link(QStringLiteral("/proc/self/fd/1"), path("to-fd-1"));
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
};

struct ShellRun {
    int exitCode = -1;
    QString err;
};

// Runs `script` with sh in the folder; "$VP" is velmora-print, "$DB" the database.
ShellRun shell(const Folder& f, const QString& script) {
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LC_ALL", "C.UTF-8");
    env.insert("VP", velmoraPrintPath());
    env.insert("DB", f.db());
    sh.setProcessEnvironment(env);
    sh.setWorkingDirectory(f.path("."));
    sh.start("/bin/sh", {"-c", script});
    ShellRun run;
    if (!sh.waitForFinished(120000)) {
        sh.kill();
        sh.waitForFinished();
        return run;
    }
    run.exitCode = sh.exitCode();
    run.err = QString::fromUtf8(sh.readAllStandardError());
    return run;
}

bool isWholePdf(const QByteArray& bytes) { return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"); }

struct AliasCase {
    const char* name;
    const char* option;  // "--pdf" or "--text-file"
    const char* path;    // the alias, relative to the folder for a link
    const char* redirect;  // "> log.txt", ">> log.txt", "| cat > log.txt"
};
void PrintTo(const AliasCase& c, std::ostream* os) { *os << c.name; }

class DescriptorAlias : public ::testing::TestWithParam<AliasCase> {};

TEST_P(DescriptorAlias, WritesThroughTheDescriptorAndReplacesNoFile) {
    const AliasCase& c = GetParam();
    Folder f;
    const QString script = QStringLiteral("exec \"$VP\" --sqlite \"$DB\" --sql 'SELECT * FROM t' --quiet %1 %2 %3")
                               .arg(QLatin1String(c.option), QLatin1String(c.path), QLatin1String(c.redirect));
    const ShellRun run = shell(f, script);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray log = f.read("log.txt");
    const std::string redirect = c.redirect;
    QByteArray output = log;
    if (redirect.starts_with(">>")) {
        ASSERT_TRUE(log.startsWith(kLog)) << "the log's own bytes were replaced";
        output = log.mid(kLog.size());
    }
    if (std::string_view(c.option) == "--pdf")
        EXPECT_TRUE(isWholePdf(output)) << "not exactly one PDF: " << output.left(40).toStdString();
    else
        EXPECT_TRUE(output.contains("\x1b@")) << "not the printer's byte stream";  // ESC @ resets the printer
    EXPECT_EQ(f.temporaries(), QStringList()) << "a temporary file was left";
}

// The same with the links, for both outputs.
#define VELMORA_ALIAS_CASES(name, option, path)                                      \
    AliasCase{name "_Truncate", option, path, "> log.txt"},                      \
        AliasCase{name "_Append", option, path, ">> log.txt"}, \
        AliasCase{name "_Pipe", option, path, "| cat > log.txt"}

const AliasCase kAliases[] = {
    VELMORA_ALIAS_CASES("PdfDevStdout", "--pdf", "/dev/stdout"),
    VELMORA_ALIAS_CASES("PdfDevFd1", "--pdf", "/dev/fd/1"),
    VELMORA_ALIAS_CASES("PdfProcSelfFd1", "--pdf", "/proc/self/fd/1"),
    // exec keeps the shell's process id (in a pipeline the program runs in a process of its own)
    AliasCase{"PdfProcPidFd1_Truncate", "--pdf", "/proc/$$/fd/1", "> log.txt"},
    AliasCase{"PdfProcPidFd1_Append", "--pdf", "/proc/$$/fd/1", ">> log.txt"},
    VELMORA_ALIAS_CASES("PdfLinkToDevStdout", "--pdf", "to-stdout"),
    VELMORA_ALIAS_CASES("PdfLinkToProcSelfFd1", "--pdf", "to-fd-1"),
    VELMORA_ALIAS_CASES("TextDevStdout", "--text-file", "/dev/stdout"),
    VELMORA_ALIAS_CASES("TextDevFd1", "--text-file", "/dev/fd/1"),
    VELMORA_ALIAS_CASES("TextLinkToProcSelfFd1", "--text-file", "to-fd-1"),
};
#undef VELMORA_ALIAS_CASES

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, DescriptorAlias, ::testing::ValuesIn(kAliases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    const char* arguments;  // after the source and query
    const char* refusal;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class DescriptorRefused : public ::testing::TestWithParam<RefusedCase> {};

// A descriptor other than stdout is refused at once; whatever it has open stays as it was.
TEST_P(DescriptorRefused, LeavesTheFileBehindItAsItWas) {
    const RefusedCase& c = GetParam();
    Folder f;
    const ShellRun run = shell(f, QStringLiteral("exec \"$VP\" --sqlite \"$DB\" --sql 'SELECT * FROM t' --quiet %1")
                                      .arg(QLatin1String(c.arguments)));
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr(c.refusal));
    EXPECT_EQ(f.read("log.txt"), kLog);
    EXPECT_EQ(f.temporaries(), QStringList());
}

const RefusedCase kRefused[] = {
    {"PdfFd3Append", "--pdf /dev/fd/3 3>>log.txt", "names descriptor 3, not a file"},
    {"PdfProcSelfFd3", "--pdf /proc/self/fd/3 3<>log.txt", "names descriptor 3, not a file"},
    {"PdfStderr", "--pdf /dev/stderr >>log.txt", "names standard error"},
    {"TextFd4", "--text-file /dev/fd/4 4>>log.txt", "names descriptor 4, not a file"},
    {"PictureStdout", "--preview-png /dev/stdout >>log.txt", "names standard output; --preview-png writes to a file only"},
    {"PdfOfAnotherProcess", "--pdf /proc/1/fd/1 >>log.txt", "names a descriptor of another process"},
};

INSTANTIATE_TEST_SUITE_P(VelmoraPrint, DescriptorRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// With --lines, /dev/stdout is stdout twice over: refused like --pdf - --lines.
TEST(DescriptorOutputs, StdoutAliasWithLinesIsRefusedLikeDash) {
    Folder f;
    const ShellRun run = shell(f, "exec \"$VP\" --sqlite \"$DB\" --sql 'SELECT * FROM t' --lines --pdf /dev/stdout >>log.txt");
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_THAT(run.err.toStdString(), HasSubstr("--pdf - writes to stdout, and so would --lines"));
    EXPECT_EQ(f.read("log.txt"), kLog);
}

}  // namespace
}  // namespace velmora::testing
