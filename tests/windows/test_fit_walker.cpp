// The walker itself, on small windows built to show one fault each, and on one that has none.
#include "windows/widget_fit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace velmora::testing {
namespace {

// One window per case: build places the controls, and problem is matched as a substring, so an
// expectation can stop before the pixel sizes, which depend on the installed fonts.
struct WalkerCase {
    const char* name;
    std::function<void(QWidget& window)> build;  // puts controls on a 300x200 window
    const char* problem;                          // part of the one expected line; "" for none
};
// GoogleTest finds this through argument-dependent lookup and prints the case's name when a test
// fails, instead of the struct's raw bytes.
void PrintTo(const WalkerCase& c, std::ostream* os) { *os << c.name; }

template <class W>
W* make(QWidget& parent, const char* name, const QRect& r) {
    // The parent owns the new widget, so the controls are deleted with the window that the test
    // keeps on its stack.
    auto* w = new W(&parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    return w;
}

QLabel* label(QWidget& parent, const char* name, const QString& text, const QRect& r) {
    auto* l = make<QLabel>(parent, name, r);
    l->setText(text);
    return l;
}

class FitWalker : public ::testing::TestWithParam<WalkerCase> {};

TEST_P(FitWalker, FindsTheFaultOfTheWindow) {
    const WalkerCase& c = GetParam();
    QWidget window;
    window.resize(300, 200);
    c.build(window);
    // Showing comes after build on purpose: a child added to a window already visible stays hidden
    // until shown itself, and the walker skips hidden widgets.
    window.show();
    const QStringList problems = unfitTexts(window);
    if (QLatin1String(c.problem).isEmpty()) {
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    } else {
        EXPECT_TRUE(problems.join('\n').contains(QString::fromUtf8(c.problem))) << problems.join('\n').toStdString();
    }
}

const WalkerCase kWalkerCases[] = {
    {"RoomyControlsPass",
     [](QWidget& w) {
         label(w, "roomy", QStringLiteral("页数"), {10, 10, 120, 30});
         make<QPushButton>(w, "button", {10, 50, 120, 40})->setText(QStringLiteral("确 定"));
         make<QCheckBox>(w, "check", {10, 100, 150, 30})->setText(QStringLiteral("顺序号"));
     },
     ""},
    {"ALabelTooNarrow", [](QWidget& w) { label(w, "narrow", QStringLiteral("打 印 份 数："), {10, 10, 30, 30}); },
     "narrow \"打 印 份 数：\": sizeHint"},
    {"AnOptionButtonTooLow",
     [](QWidget& w) { make<QRadioButton>(w, "low", {10, 10, 150, 8})->setText(QStringLiteral("连续打印")); },
     "low \"连续打印\": sizeHint"},
    {"ALabelUnderAFieldPlacedAfterIt",
     [](QWidget& w) {
         label(w, "from", QStringLiteral("从:第第第"), {10, 10, 120, 30});
         // The label's text starts near x = 10 and runs past 40, where the field begins. The field
         // is created later, so it is painted above the label and its whole rectangle counts.
         make<QLineEdit>(w, "field", {40, 10, 60, 30});
     },
     "from \"从:第第第\": text overlaps field"},
    {"TwoTextsOverlapping",
     [](QWidget& w) {
         label(w, "first", QStringLiteral("第一个标签"), {10, 10, 150, 30});
         label(w, "second", QStringLiteral("第二个"), {30, 10, 150, 30});
     },
     "text overlaps second"},
    {"AGroupTitleCoveredByItsChild",
     [](QWidget& w) {
         auto* g = make<QGroupBox>(w, "group", {10, 10, 200, 100});
         g->setTitle(QStringLiteral("选项"));
         auto* c = new QCheckBox(QStringLiteral("自动顺序号"), g);
         c->setObjectName("child");
         c->setGeometry(0, 0, 150, 30);
     },
     "group \"选项\": title covered by child"},
    {"ATextCutByItsFrame",
     [](QWidget& w) {
         auto* g = make<QGroupBox>(w, "frame", {10, 10, 100, 100});
         auto* l = new QLabel(QStringLiteral("很长的一段文字"), g);
         l->setObjectName("inside");
         // The label is 200 wide, so its own size is ample, but from x = 50 the text has 50 pixels
         // left before the 100-wide frame ends.
         l->setGeometry(50, 40, 200, 30);
     },
     "inside \"很长的一段文字\": text is cut by frame"},
    {"ADisabledControlMayBeCovered",
     [](QWidget& w) {
         // Without setEnabled(false) this would be reported as overlapped by "panel", which covers
         // x = 20 to 119.
         label(w, "covered", QStringLiteral("左边距"), {10, 10, 120, 30})->setEnabled(false);
         make<QLineEdit>(w, "panel", {20, 10, 100, 30});
     },
     ""},
};
INSTANTIATE_TEST_SUITE_P(Windows, FitWalker, ::testing::ValuesIn(kWalkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
