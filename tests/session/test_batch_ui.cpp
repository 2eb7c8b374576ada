#include <Velmora/session/batch_ui.h>

#include <Velmora/platform/error.h>

#include <gtest/gtest.h>

using namespace velmora::platform; using namespace velmora::session;

// The two words go to the first two questions. The list is then empty, so the last two get the
// defaults, Yes and OK.
TEST(BatchUi, AnswersQuestionsInOrderThenDefaults) {
    BatchUi ui({"no", "cancel"}, nullptr);
    EXPECT_EQ(ui.msgBox("info", mb::Information, {}), answer::Ok);  // not a question: consumes nothing
    EXPECT_EQ(ui.msgBox("现在就进行打印吗？", mb::YesNo + mb::Question, {}), answer::No);
    EXPECT_EQ(ui.msgBox("load paper", mb::OkCancel + mb::Question, {}), answer::Cancel);
    EXPECT_EQ(ui.msgBox("again?", mb::YesNo, {}), answer::Yes);
    EXPECT_EQ(ui.msgBox("paper", mb::OkCancel, {}), answer::Ok);
}

TEST(BatchUi, AffirmativeWordsFitEitherButtonSet) {
    BatchUi ui({"ok", "yes"}, nullptr);
    EXPECT_EQ(ui.msgBox("q", mb::YesNo, {}), answer::Yes);
    EXPECT_EQ(ui.msgBox("p", mb::OkCancel, {}), answer::Ok);
}

TEST(BatchUi, WritesOneLinePerMessageWithLineFeedsEscaped) {
    BatchUi ui({"cancel"}, nullptr);
    ui.msgBox("请把打印机、纸张准备好，按‘确定’打印第6页\n或者按‘取消’结束打印。", mb::OkCancel + mb::Question, {});
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].toStdString(),
              "? 请把打印机、纸张准备好，按‘确定’打印第6页\\n或者按‘取消’结束打印。 [OK/Cancel] -> Cancel");
}

// The word is refused on construction, before any question is asked.
TEST(BatchUi, RefusesUnknownAnswerWords) {
    EXPECT_THROW(BatchUi({"maybe"}, nullptr), Error);
}
