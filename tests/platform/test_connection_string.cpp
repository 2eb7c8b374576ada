#include "platform/odbc_connection_string.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

struct MaskCase {
    const char* label;
    const char* connection;
    const char* masked;
};

class MaskPassword : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskPassword, HidesEveryPasswordValue) {
    EXPECT_EQ(maskPassword(QString::fromUtf8(GetParam().connection)).toStdString(), GetParam().masked);
}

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
    EXPECT_EQ(passwordsIn(connection), (QStringList{"p;w}d", "{p;w}}d}", "plain"}));
    EXPECT_EQ(scrubPasswords("bad login shop/p;w}d and plain and {p;w}}d}", connection),
              "bad login shop/*** and *** and ***");
    EXPECT_EQ(scrubPasswords("nothing to hide", "Driver=SQLite3;"), "nothing to hide");
}

}  // namespace
