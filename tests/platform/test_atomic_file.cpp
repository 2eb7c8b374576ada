// AtomicFile: the target changes only by a complete rename, never shows half a file, keeps its
// permission bits, is followed through a link, and leaves no temporary file whatever happens.
#include <Velmora/platform/atomic_file.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::platform {
namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    // A file that cannot be opened reads as "(missing)", so a lost target does not pass for an
    // empty one.
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        // ASSERT_TRUE needs a void function and returns only from write, not from the calling
        // test. The bytes reach the file at the latest when f closes at the end of the scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Temporary files are hidden names beside the target.
    QStringList temporaries() const {
        // QDir leaves dot names out unless Hidden is given; the filter then drops visible files
        // such as out.pdf.
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
    }
    static mode_t mode(const QString& file) {
        struct stat st {};
        ::stat(QFile::encodeName(file).constData(), &st);
        // The mask drops the file type bits. stat follows links, so a link gives the mode of the
        // file it points to.
        return st.st_mode & 07777;
    }

    QTemporaryDir dir_;
};

TEST_F(AtomicFileTest, TheOldFileStaysUntilCommitReplacesItWhole) {
    write(path("out.pdf"), "old");
    AtomicFile out(path("out.pdf"));
    ASSERT_TRUE(out.open()) << out.errorString().toStdString();
    out.device()->write("new content");
    // Without the flush the new bytes could sit in a buffer, and the check for "old" would pass
    // even if the target itself were being written.
    out.device()->flush();
    EXPECT_EQ(read(path("out.pdf")), "old") << "written bytes must not show before the commit";
    // A rename cannot cross file systems, so the temporary file has to share the target's
    // directory.
    EXPECT_EQ(QFileInfo(out.temporaryPath()).absolutePath(), dir_.path()) << "the temporary file is beside the target";
    ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
    EXPECT_EQ(read(path("out.pdf")), "new content");
    EXPECT_EQ(temporaries(), QStringList());
}

// Each way of not committing leaves the old file as it was and no temporary file.
enum class GiveUp { Discard, Destroy, RemovedByTheStop };
// AtomicFileTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AtomicFileGivingUp : public AtomicFileTest, public ::testing::WithParamInterface<GiveUp> {};

TEST_P(AtomicFileGivingUp, LeavesTheOldFileAndNoTemporary) {
    write(path("out.pdf"), "old");
    {
        // The block destroys this object before the last checks. For Destroy nothing else happens,
        // so the destructor alone must clean up; in the other two cases it runs after the
        // temporary file is gone.
        AtomicFile out(path("out.pdf"));
        ASSERT_TRUE(out.open());
        out.device()->write("half");
        out.device()->flush();
        ASSERT_EQ(temporaries().size(), 1);
        if (GetParam() == GiveUp::Discard) out.discard();
        if (GetParam() == GiveUp::RemovedByTheStop) {
            EXPECT_EQ(removePendingTemporaryFiles(), 1);
            EXPECT_EQ(temporaries(), QStringList()) << "a signal's clean-up removes the temporary file at once";
        }
    }
    EXPECT_EQ(read(path("out.pdf")), "old");
    EXPECT_EQ(temporaries(), QStringList());
    EXPECT_EQ(removePendingTemporaryFiles(), 0) << "a finished file is no longer pending";
}

INSTANTIATE_TEST_SUITE_P(Platform, AtomicFileGivingUp,
                         ::testing::Values(GiveUp::Discard, GiveUp::Destroy, GiveUp::RemovedByTheStop),
                         [](const auto& info) {
                             switch (info.param) {
                                 case GiveUp::Discard: return std::string("Discard");
                                 case GiveUp::Destroy: return std::string("Destroy");
                                 case GiveUp::RemovedByTheStop: return std::string("RemovedByTheStop");
                             }
                             return std::string();
                         });

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask) {
    write(path("kept.pdf"), "old");
    ::chmod(QFile::encodeName(path("kept.pdf")).constData(), 0640);
    // 0640 differs from the 0644 that a new file gets under the common umask 022, so a commit that
    // ignored the old bits would show here.
    AtomicFile kept(path("kept.pdf"));
    ASSERT_TRUE(kept.open());
    ASSERT_TRUE(kept.commit());
    EXPECT_EQ(mode(path("kept.pdf")), mode_t(0640));

    // A new file starts from 0666, and 0666 without the bits of 022 is 0644. The mask belongs to
    // the whole process, so the former one is kept and put back for later tests.
    const mode_t mask = ::umask(022);
    AtomicFile fresh(path("fresh.pdf"));
    ASSERT_TRUE(fresh.open());
    ASSERT_TRUE(fresh.commit());
    ::umask(mask);
    EXPECT_EQ(mode(path("fresh.pdf")), mode_t(0644));
}

TEST_F(AtomicFileTest, ALinkIsFollowedAndStaysALink) {
    write(path("real.pdf"), "old");
    ASSERT_TRUE(QFile::link(path("real.pdf"), path("link.pdf")));
    AtomicFile out(path("link.pdf"));
    // The link is resolved before open. canonicalFilePath also resolves links in the directory
    // part, which a plain path comparison would miss.
    EXPECT_EQ(out.target(), QFileInfo(path("real.pdf")).canonicalFilePath());
    ASSERT_TRUE(out.open());
    out.device()->write("through the link");
    ASSERT_TRUE(out.commit());
    // A rename onto link.pdf itself would have put a regular file in place of the link and left
    // real.pdf with "old".
    EXPECT_TRUE(QFileInfo(path("link.pdf")).isSymLink());
    EXPECT_EQ(read(path("real.pdf")), "through the link");
}

TEST_F(AtomicFileTest, RefusalsNameTheFileAndTheReason) {
    AtomicFile noFolder(path("missing/out.pdf"));
    EXPECT_FALSE(noFolder.open());
    EXPECT_TRUE(noFolder.errorString().contains(path("missing/out.pdf"))) << noFolder.errorString().toStdString();
    EXPECT_TRUE(noFolder.errorString().contains("No such file or directory")) << noFolder.errorString().toStdString();

    AtomicFile device(QStringLiteral("/dev/null"));
    EXPECT_FALSE(device.open()) << "a device is never replaced by a file";
    EXPECT_TRUE(device.errorString().contains("not a regular file")) << device.errorString().toStdString();

    // A commit without a successful open has nothing to rename: it returns false and creates no
    // target.
    AtomicFile unopened(path("never.pdf"));
    EXPECT_FALSE(unopened.commit());
    EXPECT_FALSE(QFile::exists(path("never.pdf")));
}

// A descriptor's name (here the test's own descriptor on a file of the folder) leads to the file
// the descriptor has open; that file was not named, and is never replaced.
TEST_F(AtomicFileTest, ADescriptorsNameIsRefusedAndTheFileBehindItStays) {
    write(path("log.txt"), "the log");
    const int fd = ::open(QFile::encodeName(path("log.txt")).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    QFile::link(QStringLiteral("/proc/self/fd/%1").arg(fd), path("link"));
    for (const QString& name : {QStringLiteral("/proc/self/fd/%1").arg(fd), QStringLiteral("/dev/fd/%1").arg(fd), path("link")}) {
        AtomicFile out(name);
        EXPECT_FALSE(out.open()) << name.toStdString();
        EXPECT_NE(out.errorString().indexOf(QStringLiteral("names the open descriptor %1").arg(fd)), -1) << out.errorString().toStdString();
        EXPECT_EQ(out.device(), nullptr);
        EXPECT_FALSE(out.commit());
    }
    ::close(fd);
    EXPECT_EQ(read(path("log.txt")), "the log");
    EXPECT_EQ(temporaries(), QStringList());
}

// NAME_MAX is 255 bytes: the temporary file's name fits beside any legal name, a Chinese one cut
// by the limit included.
class AtomicFileNameLength : public AtomicFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(AtomicFileNameLength, AnyLegalNameIsWritten) {
    const int bytes = GetParam();
    QString name = QString(std::max(0, bytes / 3 - 1), QChar(0x8868)) + ".p";  // 表 is three bytes
    while (name.toUtf8().size() < bytes) name.prepend(QLatin1Char('a'));
    ASSERT_EQ(name.toUtf8().size(), bytes);
    write(path(name), "old");
    AtomicFile out(path(name));
    ASSERT_TRUE(out.open()) << out.errorString().toStdString();
    EXPECT_LE(QFileInfo(out.temporaryPath()).fileName().toUtf8().size(), 255);
    out.device()->write("new");
    ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
    EXPECT_EQ(read(path(name)), "new");
    EXPECT_EQ(temporaries(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Platform, AtomicFileNameLength, ::testing::Values(3, 200, 247, 248, 250, 254, 255),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

}  // namespace
}  // namespace velmora::platform
