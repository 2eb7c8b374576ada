// The progress window of a long print: which page of how many, passed on to the sink that was
// there before, and gone with the print.
#include <Velmora/widgets/print_progress.h>

#include <Velmora/platform/progress.h>
#include <Velmora/session/print_job.h>

#include <QProgressDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::widgets {
namespace {

// Two page reports go through one PrintProgress, which must both show them and hand them to the
// sink installed earlier, then give that sink back when it is destroyed.
TEST(PrintProgress, SaysThePageOfAllAndPassesReportsOn) {
    std::vector<std::string> before;
    // The call returns the sink it replaces, which is kept so that the test can put it back at the
    // end.
    const platform::ProgressSink outer = platform::setProgressSink(
        [&](const char* task, std::int64_t done, std::int64_t total) {
            before.push_back(std::string(task) + " " + std::to_string(done) + "/" + std::to_string(total));
        });
    QWidget window;
    {
        // The inner scope ends the life of progress while window still exists, so the checks after
        // it see what destruction leaves behind.
        PrintProgress progress(&window);
        EXPECT_EQ(progress.dialog(), nullptr) << "nothing is shown before a page is printed";
        platform::reportProgress(session::kPagesProgressTask, 3, 12);
        ASSERT_NE(progress.dialog(), nullptr);
        EXPECT_EQ(progress.dialog()->labelText(), QStringLiteral("正在打印：第 3/12 页"));
        EXPECT_EQ(progress.dialog()->parentWidget(), &window);
        platform::reportProgress(session::kPagesProgressTask, 12, 12);
        EXPECT_EQ(progress.dialog()->labelText(), QStringLiteral("正在打印：第 12/12 页"));
    }
    EXPECT_EQ(before, (std::vector<std::string>{"打印页 3/12", "打印页 12/12"}));
    EXPECT_TRUE(window.findChildren<QProgressDialog*>().isEmpty()) << "the window goes with the print";
    platform::reportProgress("读取数据", 1, 1);
    EXPECT_EQ(before.back(), "读取数据 1/1") << "the sink from before is back";
    // The lambda holds a reference to the local vector before, so it must not stay installed once
    // this test returns.
    platform::setProgressSink(outer);
}

// A total of 0 stands for an unknown page count, so 7 of 0 gives the page alone and 1 of 3 gives
// "1/3".
TEST(PrintProgress, WithoutATotalSaysThePageAlone) {
    EXPECT_EQ(printProgressText(7, 0), QStringLiteral("正在打印：第 7 页"));
    EXPECT_EQ(printProgressText(1, 3), QStringLiteral("正在打印：第 1/3 页"));
}

}  // namespace
}  // namespace velmora::widgets
