#pragma once
// What tests of printed output share: reading back a file the output wrote, and a test with the
// product's fonts and a folder of its own for the files it writes.
#include <Velmora/output/fonts.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::testing {

// The whole file; empty when it cannot be read, so a test fails on the contents it expected.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class OutputFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        output::ensureFonts();
        ASSERT_TRUE(dir_.isValid());
    }
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir_;
};

}  // namespace velmora::testing
