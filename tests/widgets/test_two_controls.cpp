// Two controls on one host window, each with its preview window open: each works on its own print
// state record and printer, so neither sees the other's paper, fonts, title or table, also when
// one window lays out again after the other opened.
#include <Velmora/widgets/velmora.h>

#include <Velmora/core/print_state.h>
#include <Velmora/output/fonts.h>
#include <Velmora/output/printer.h>
#include <Velmora/widgets/preview_window.h>
#include "support/scripted_ui.h"
#include "support/sqlite_fixture.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace velmora {
namespace {

QFont font(const char* family, int points) {
    QFont f(QString::fromUtf8(family));
    f.setPointSize(points);
    return f;
}

class TwoControls : public ::testing::Test {
protected:
    void SetUp() override {
        output::ensureFonts();
        ui->setLenient(true);
        // The first: wide fanfold paper, 宋体, a table of goods.
        first->setAboutEnable(true);
        first->setLonYW(21000);
        first->setLonYH(16032);
        first->setFntBT(font("宋体", 16));
        first->setFntBB(font("宋体", 10));
        first->setStrBgBT(QStringLiteral("商品表"));
        first->setIntBYS(1);
        ASSERT_TRUE(first->openSqlite(goods.path(), QStringLiteral("SELECT * FROM 商品")));
        // The second: a small single sheet, 黑体, a table of staff.
        second->setAboutEnable(true);
        second->setLonYW(11906);
        second->setLonYH(8000);
        second->setFntBT(font("黑体", 20));
        second->setFntBB(font("黑体", 12));
        second->setStrBgBT(QStringLiteral("职工表"));
        second->setIntBYS(2);
        ASSERT_TRUE(second->openSqlite(staff.path(), QStringLiteral("SELECT * FROM 职工")));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("打印")) delete w;
    }
    static widgets::PreviewWindow* show(widgets::Velmora& control) {
        control.FormShow();
        EXPECT_TRUE(control.isValid()) << control.lastError().toStdString();
        return control.previewWindow();
    }

    testing::ScopedScriptedUi ui;
    testing::SqliteFixture goods{"CREATE TABLE 商品(名称 VARCHAR(6), 数量 INTEGER); INSERT INTO 商品 VALUES('铅笔', 12);"};
    testing::SqliteFixture staff{"CREATE TABLE 职工(姓名 VARCHAR(4), 部门 VARCHAR(6)); INSERT INTO 职工 VALUES('张三', '财务科');"};
    QWidget host;
    std::unique_ptr<widgets::Velmora> first = std::make_unique<widgets::Velmora>(&host);
    std::unique_ptr<widgets::Velmora> second = std::make_unique<widgets::Velmora>(&host);
};

TEST_F(TwoControls, TwoOpenPreviewsNeverSeeEachOthersRecord) {
    widgets::PreviewWindow* one = show(*first);
    ASSERT_NE(one, nullptr);
    const core::PageLayout layoutBefore = one->document().layout();
    const std::int32_t paperBefore = first->printer().pageWidth();
    widgets::PreviewWindow* two = show(*second);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(one, two);

    const core::打印专用& a = one->document().state();
    const core::打印专用& b = two->document().state();
    EXPECT_EQ(&a, &first->printState());
    EXPECT_EQ(&b, &second->printState());
    EXPECT_EQ(a.strTitle, QStringLiteral("商品表"));
    EXPECT_EQ(b.strTitle, QStringLiteral("职工表"));
    EXPECT_EQ(a.lonPaperW, 21000);
    EXPECT_EQ(a.lonPaperH, 16032);
    EXPECT_EQ(b.lonPaperW, 11906);
    EXPECT_EQ(b.lonPaperH, 8000);
    EXPECT_EQ(a.bolFanfold, core::kTrue);
    EXPECT_EQ(b.bolFanfold, core::kFalse);
    EXPECT_EQ(a.strBtName, QStringLiteral("宋体"));
    EXPECT_EQ(a.intBtSize, 16);
    EXPECT_EQ(a.intBbSize, 10);
    EXPECT_EQ(b.strBtName, QStringLiteral("黑体"));
    EXPECT_EQ(b.intBtSize, 20);
    EXPECT_EQ(b.intBbSize, 12);
    EXPECT_EQ(a.intStyle, 1);
    EXPECT_EQ(b.intStyle, 2);
    EXPECT_EQ(a.objDaoSet.data(), first->DyReslutset());
    EXPECT_EQ(b.objDaoSet.data(), second->DyReslutset());

    // Each window's table is its own result set's.
    EXPECT_NE(one->document().table().strLines[6].find("铅笔"), std::string::npos);
    EXPECT_NE(two->document().table().strLines[6].find("张三"), std::string::npos);
    EXPECT_EQ(one->document().table().strLines[6].find("张三"), std::string::npos);

    // The first window lays out again on its own printer's paper, not on the second's.
    EXPECT_EQ(first->printer().pageWidth(), paperBefore);
    EXPECT_NE(&first->printer(), &second->printer());
    one->document().layOut();
    EXPECT_EQ(one->document().layout().lonRows1, layoutBefore.lonRows1);
    EXPECT_EQ(one->document().layout().lonUsableH, layoutBefore.lonUsableH);
    ASSERT_TRUE(one->document().setMargin(QStringLiteral("10")));
    EXPECT_EQ(a.lonPaperW, paperBefore + a.lonLeft) << "the margin widens the first window's own paper";
    EXPECT_EQ(b.lonPaperW, 11906);
    EXPECT_EQ(b.lonLeft, 0);
}

// A window outlives its control: it keeps the record and printer it works on until it closes.
TEST_F(TwoControls, AWindowWhoseControlIsGoneKeepsWorking) {
    QPointer<widgets::PreviewWindow> one = show(*first);
    ASSERT_FALSE(one.isNull());
    first.reset();
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(one->document().state().strTitle, QStringLiteral("商品表"));
    one->document().layOut();
    EXPECT_TRUE(one->document().layout().fits);
    ASSERT_TRUE(one->document().setMargin(QStringLiteral("5")));
    one->close();
    delete one.data();
}

}  // namespace
}  // namespace velmora
