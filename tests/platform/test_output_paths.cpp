// outputConflict: an output is refused when it is the database (by any of its names: a link, a
// hard link, "..", a companion file of SQLite's) or another output of the run, and only then.
#include <Velmora/platform/output_paths.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace velmora::platform {
namespace {

using ::testing::HasSubstr;

struct Folder {
    QTemporaryDir dir;
    Folder() {
        QDir(dir.path()).mkpath("sub");
        touch("shop.db");
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void touch(const QString& name) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
    }
};

struct ConflictCase {
    const char* name;
    // The outputs of the run, made in the folder (which holds shop.db); the database is shop.db.
    std::function<std::vector<NamedPath>(const Folder&)> outputs;
    const char* conflict;  // a piece of the message; nullptr when there is none
};
void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }

class OutputConflict : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(OutputConflict, RefusesExactlyTheOutputsThatAreAnInputOrEachOther) {
    const ConflictCase& c = GetParam();
    Folder f;
    const QString found = outputConflict({f.path("shop.db")}, c.outputs(f));
    if (c.conflict)
        EXPECT_THAT(found.toStdString(), HasSubstr(c.conflict));
    else
        EXPECT_EQ(found, QString());
}

const ConflictCase kConflicts[] = {
    {"OtherFile", [](const Folder& f) { return std::vector<NamedPath>{{"--pdf", f.path("out.pdf")}}; }, nullptr},
    {"NoOutputs", [](const Folder&) { return std::vector<NamedPath>{{"--pdf", ""}}; }, nullptr},
    {"TheDatabase", [](const Folder& f) { return std::vector<NamedPath>{{"--pdf", f.path("shop.db")}}; },
     "is the database"},
    {"TheDatabaseThroughDotDot",
     [](const Folder& f) { return std::vector<NamedPath>{{"--pdf", f.path("sub/../shop.db")}}; }, "is the database"},
    {"ALinkToTheDatabase",
     [](const Folder& f) {
         QFile::link(f.path("shop.db"), f.path("link.pdf"));
         return std::vector<NamedPath>{{"--pdf", f.path("link.pdf")}};
     },
     "is the database"},
    {"AHardLinkToTheDatabase",
     [](const Folder& f) {
         [[maybe_unused]] const int linked = ::link(QFile::encodeName(f.path("shop.db")).constData(), QFile::encodeName(f.path("hard.pdf")).constData());
         return std::vector<NamedPath>{{"--pdf", f.path("hard.pdf")}};
     },
     "is the database"},
    // SQLite writes these beside the database; they do not need to exist yet.
    {"TheJournalNotYetThere", [](const Folder& f) { return std::vector<NamedPath>{{"--pdf", f.path("shop.db-journal")}}; },
     "the database's -journal file"},
    {"TheWriteAheadLog", [](const Folder& f) { return std::vector<NamedPath>{{"--pdf", f.path("shop.db-wal")}}; },
     "the database's -wal file"},
    {"TwoOutputsOneFile",
     [](const Folder& f) { return std::vector<NamedPath>{{"--pdf", f.path("a.png")}, {"--preview-png", f.path("sub/../a.png")}}; },
     "are the same file"},
    {"TwoOutputsTwoFiles",
     [](const Folder& f) { return std::vector<NamedPath>{{"--pdf", f.path("a.pdf")}, {"--preview-png", f.path("a.png")}}; },
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Platform, OutputConflict, ::testing::ValuesIn(kConflicts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputConflictMessage, NamesTheOptionBothPathsAndWhatToDo) {
    Folder f;
    EXPECT_EQ(outputConflict({f.path("shop.db")}, {{"--pdf", f.path("shop.db")}}),
              QStringLiteral("--pdf %1 is the database (%1); the output would destroy it, choose another file")
                  .arg(f.path("shop.db")));
}

TEST(OutputConflictMessage, AServersDatabaseIsNoFile) {
    Folder f;
    EXPECT_EQ(outputConflict({QString()}, {{"--pdf", f.path("shop.db")}}), QString());
}

// Names that lead to an open descriptor, by themselves or through links; and names that do not.
struct DescriptorCase {
    const char* name;
    std::function<QString(const Folder&)> path;
    bool isDescriptor;
    int descriptor;
    bool ofThisProcess;
};
void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class DescriptorNames : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(DescriptorNames, AreFoundWithoutFollowingTheDescriptor) {
    const DescriptorCase& c = GetParam();
    Folder f;
    QFile::link(QStringLiteral("/dev/stdout"), f.path("to-stdout"));
    QFile::link(f.path("to-stdout"), f.path("to-link"));
    QFile::link(QStringLiteral("/proc/self/fd/7"), f.path("to-fd-7"));
    QFile::link(f.path("shop.db"), f.path("to-db"));
    const DescriptorPath found = descriptorBehind(c.path(f));
    EXPECT_EQ(found.isDescriptor, c.isDescriptor);
    if (!c.isDescriptor) return;
    EXPECT_EQ(found.descriptor, c.descriptor);
    EXPECT_EQ(found.ofThisProcess, c.ofThisProcess);
}

QString fixed(const char* path) { return QString::fromLatin1(path); }

const DescriptorCase kDescriptorNames[] = {
    {"DevStdout", [](const Folder&) { return fixed("/dev/stdout"); }, true, 1, true},
    {"DevStderr", [](const Folder&) { return fixed("/dev/stderr"); }, true, 2, true},
    {"DevStdin", [](const Folder&) { return fixed("/dev/stdin"); }, true, 0, true},
    {"DevFd", [](const Folder&) { return fixed("/dev/fd/5"); }, true, 5, true},
    {"ProcSelfFd", [](const Folder&) { return fixed("/proc/self/fd/1"); }, true, 1, true},
    {"ProcThreadSelfFd", [](const Folder&) { return fixed("/proc/thread-self/fd/3"); }, true, 3, true},
    {"ProcOwnPidFd", [](const Folder&) { return QStringLiteral("/proc/%1/fd/4").arg(::getpid()); }, true, 4, true},
    {"ProcOtherPidFd", [](const Folder&) { return fixed("/proc/1/fd/1"); }, true, 1, false},
    {"DotDotIntoProc", [](const Folder&) { return fixed("/proc/self/fdinfo/../fd/1"); }, true, 1, true},
    {"LinkToDevStdout", [](const Folder& f) { return f.path("to-stdout"); }, true, 1, true},
    {"LinkToLink", [](const Folder& f) { return f.path("to-link"); }, true, 1, true},
    {"LinkToAnUnopenedDescriptor", [](const Folder& f) { return f.path("to-fd-7"); }, true, 7, true},
    {"RegularFile", [](const Folder& f) { return f.path("shop.db"); }, false, -1, false},
    {"LinkToRegularFile", [](const Folder& f) { return f.path("to-db"); }, false, -1, false},
    {"NewFile", [](const Folder& f) { return f.path("sub/new.pdf"); }, false, -1, false},
    {"Dash", [](const Folder&) { return fixed("-"); }, false, -1, false},
    {"FdInfo", [](const Folder&) { return fixed("/proc/self/fdinfo/1"); }, false, -1, false},
    {"DevNull", [](const Folder&) { return fixed("/dev/null"); }, false, -1, false},
};

INSTANTIATE_TEST_SUITE_P(Platform, DescriptorNames, ::testing::ValuesIn(kDescriptorNames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::platform
