/*
 * Checks the functions that pick passwords and file names out of ODBC connection strings. Two
 * tables drive parameterized tests, one comparing masked strings and one comparing lists of files;
 * separate tests cover passwords echoed in messages and a data source looked up in odbc.ini. The
 * last one points ODBCINI at its own file for a single call and then restores the variable,
 * because the environment is shared by the whole process.
 */
#include <Velmora/platform/odbc_connection_string.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora::platform;

namespace {

struct MaskCase {
    // GoogleTest uses the label as the test's name suffix, so it must be unique in its table and
    // hold only ASCII letters, digits or underscores.
    const char* label;
    const char* connection;
    const char* masked;
};

class MaskPassword : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskPassword, HidesEveryPasswordValue) {
    EXPECT_EQ(maskPassword(QString::fromUtf8(GetParam().connection)).toStdString(), GetParam().masked);
}

// A value in braces runs to the first single closing brace, and a doubled one stands for a literal
// brace: in {a;b}};c} the value is a;b};c, so neither inner semicolon ends it. Keys match whole,
// in any case and with blanks around them; text outside the password value stays as written, and
// an empty value gets no stars.
const MaskCase kMasks[] = {
    {"Pwd", "Driver={PostgreSQL Unicode};Uid=shop;Pwd=s3cret;Port=5432;",
     "Driver={PostgreSQL Unicode};Uid=shop;Pwd=***;Port=5432;"},
    {"UpperCase", "UID=shop;PWD=s3cret", "UID=shop;PWD=***"},
    {"LowerCasePassword", "uid=shop;password=s3cret;", "uid=shop;password=***;"},
    {"BlanksAroundKey", "Uid=shop; Pwd =s3cret;", "Uid=shop; Pwd =***;"},
    {"BracedWithSemicolon", "Pwd={a;b}};c};Server=x", "Pwd=***;Server=x"},
    {"TwoPasswords", "Pwd=one;Password=two", "Pwd=***;Password=***"},
    {"EmptyPasswordStaysEmpty", "Uid=shop;Pwd=;", "Uid=shop;Pwd=;"},
    {"NoPassword", "Driver=SQLite3;Database=/tmp/a.db;", "Driver=SQLite3;Database=/tmp/a.db;"},
    {"PwdInsideAnotherValueIsNotAKey", "Database={x;Pwd=y};Uid=u", "Database={x;Pwd=y};Uid=u"},
    {"SimilarKeysUntouched", "PwdHint=abc;OldPassword=z;", "PwdHint=abc;OldPassword=z;"},
    {"ChinesePassword", "Uid=店;Pwd=口令123", "Uid=店;Pwd=***"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MaskPassword, ::testing::ValuesIn(kMasks),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ScrubPasswords, RemovesPasswordsEchoedInAMessage) {
    const QString connection = "Uid=shop;Pwd={p;w}}d};Password=plain";
    // A braced password is listed twice, first unescaped and then as written with its braces,
    // since a message may echo either form. The plain one is listed once.
    EXPECT_EQ(passwordsIn(connection), (QStringList{"p;w}d", "{p;w}}d}", "plain"}));
    EXPECT_EQ(scrubPasswords("bad login shop/p;w}d and plain and {p;w}}d}", connection),
              "bad login shop/*** and *** and ***");
    EXPECT_EQ(scrubPasswords("nothing to hide", "Driver=SQLite3;"), "nothing to hide");
}

}  // namespace

// ---- The database files a connection string names (outputs must never overwrite them).

struct FilesCase {
    const char* label;
    const char* connection;
    std::vector<std::string> files;
};

class DatabaseFiles : public ::testing::TestWithParam<FilesCase> {};

TEST_P(DatabaseFiles, AreTheValuesOfTheFileKeys) {
    std::vector<std::string> got;
    for (const QString& f : databaseFilesIn(QString::fromUtf8(GetParam().connection))) got.push_back(f.toStdString());
    EXPECT_EQ(got, GetParam().files);
}

// The key decides, not the driver: a server's Database=shop is listed just like an SQLite path. A
// data source that cannot be found gives an empty list, not an error.
const FilesCase kFiles[] = {
    {"SqliteDatabase", "Driver=SQLite3;Database=/tmp/shop.db;", {"/tmp/shop.db"}},
    {"AnyCaseAndBlanks", "driver=SQLite3; DATABASE = shop.db", {"shop.db"}},
    {"BracedWithSemicolon", "Driver=SQLite3;Database={/tmp/a;b.db};", {"/tmp/a;b.db"}},
    {"AccessDbq", "Driver={Microsoft Access Driver (*.mdb)};DBQ=/srv/店.mdb", {"/srv/店.mdb"}},
    {"ServerDatabaseName", "Driver={PostgreSQL Unicode};Server=h;Database=shop;Uid=u", {"shop"}},
    {"NoFile", "Driver={PostgreSQL Unicode};Server=h;Uid=u;Pwd=x", {}},
    {"UnknownDsn", "DSN=velmora-no-such-source", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DatabaseFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.label); });

// A data source names its file in odbc.ini: the file counts as the connection's.
TEST(DatabaseFilesOfDsn, ComeFromTheDataSourceInOdbcIni) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("odbc.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[velmora-shop]\nDriver=SQLite3\nDatabase=/tmp/velmora-dsn-shop.db\n");
    // Closing writes out the buffered text, so the lookup below finds the complete section.
    file.close();
    const QByteArray saved = qgetenv("ODBCINI");
    qputenv("ODBCINI", ini.toLocal8Bit());
    const QStringList files = databaseFilesIn(QStringLiteral("DSN=velmora-shop;Uid=u"));
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; the two are restored differently. This comes before the check so that the variable
    // is back whatever the result.
    if (saved.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", saved);
    EXPECT_EQ(files, QStringList{QStringLiteral("/tmp/velmora-dsn-shop.db")});
}
