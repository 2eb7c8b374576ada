// The helper programs (lp, lpstat, cancel) run in the C locale whatever the user's, so that the
// words this program reads from them (lp's "request id is ...") are the same under zh_CN.UTF-8:
// CUPS's own catalogue says "请求 ID 为 ..." there.
#include <Velmora/platform/child_process.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace velmora::platform {
namespace {

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ChildLocale, HelpersRunInTheCLocaleWhateverTheUsers) {
    const ScopedEnv lang("LANG", "zh_CN.UTF-8"), all("LC_ALL", "zh_CN.UTF-8"), language("LANGUAGE", "zh_CN");
    const ChildRun run = runChild(QStringLiteral("/bin/sh"),
                                  {QStringLiteral("-c"), QStringLiteral("echo \"$LC_ALL|$LANG|${LANGUAGE-unset}\"")}, 10000);
    ASSERT_TRUE(run.succeeded()) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed().toStdString(), "C|C|unset");
}

}  // namespace
}  // namespace velmora::platform
