// The form builder: each kind of row becomes its widget under its parent, named as the window's
// tests and code find it, placed in twips by the screen's DPI, with its font, look and flags.
#include <Velmora/widgets/canvas.h>
#include <Velmora/widgets/form_builder.h>
#include <Velmora/widgets/screen_twips.h>
#include <Velmora/widgets/up_down.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmora::widgets {
namespace {

using K = ControlKind;

// One control kind and how to recognise its widget. For kinds that show no text, text is null and
// shownText is empty, and the test then leaves out the text check.
struct KindCase {
    const char* name;
    ControlKind kind;
    std::function<bool(QWidget*)> isRightClass;
    const char* text;  // as the widget shows it back
    std::function<QString(QWidget*)> shownText;
};
// GoogleTest looks for this function when it prints a parameter; without it a failing case would
// appear as raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// The dynamic_cast also accepts a class derived from W, so the builder is free to use a subclass
// of the plain Qt widget.
template <class W>
std::function<bool(QWidget*)> is() {
    return [](QWidget* w) { return dynamic_cast<W*>(w) != nullptr; };
}
// Turns a getter of W into a call on a plain QWidget, so that all kinds fit into one table. The
// static_cast checks nothing: the widget passed in has to be a W.
template <class W>
std::function<QString(QWidget*)> textOf(QString (W::*get)() const) {
    return [get](QWidget* w) { return (static_cast<W*>(w)->*get)(); };
}
const std::function<QString(QWidget*)> kNoText;

// HorizontalLine has no row here; the test on size and later placing below builds one.
const KindCase kKinds[] = {
    {"Label", K::Label, is<QLabel>(), "页数", textOf<QLabel>(&QLabel::text)},
    {"Button", K::Button, is<QPushButton>(), "确 定", textOf<QAbstractButton>(&QAbstractButton::text)},
    {"PictureButton", K::PictureButton, is<QToolButton>(), "重设纸张", textOf<QAbstractButton>(&QAbstractButton::text)},
    {"OptionButton", K::OptionButton, is<QRadioButton>(), "不分页", textOf<QAbstractButton>(&QAbstractButton::text)},
    {"CheckBox", K::CheckBox, is<QCheckBox>(), "汇总", textOf<QAbstractButton>(&QAbstractButton::text)},
    {"TextBox", K::TextBox, is<QLineEdit>(), "1", textOf<QLineEdit>(&QLineEdit::text)},
    {"Frame", K::Frame, is<QGroupBox>(), "表格样式", textOf<QGroupBox>(&QGroupBox::title)},
    {"PlainFrame", K::PlainFrame, [](QWidget* w) {
         // QLabel derives from QFrame and has no frame by default, so it has to be ruled out by
         // name for a plain frame to be recognised.
         auto* f = dynamic_cast<QFrame*>(w);
         return f && !dynamic_cast<QLabel*>(w) && f->frameShape() == QFrame::NoFrame;
     }, nullptr, kNoText},
    {"VerticalScrollBar", K::VerticalScrollBar,
     [](QWidget* w) { return dynamic_cast<QScrollBar*>(w) && static_cast<QScrollBar*>(w)->orientation() == Qt::Vertical; },
     nullptr, kNoText},
    {"HorizontalScrollBar", K::HorizontalScrollBar,
     [](QWidget* w) { return dynamic_cast<QScrollBar*>(w) && static_cast<QScrollBar*>(w)->orientation() == Qt::Horizontal; },
     nullptr, kNoText},
    {"PictureBox", K::PictureBox, is<Canvas>(), nullptr, kNoText},
    {"List", K::List, is<QListWidget>(), nullptr, kNoText},
    {"UpDown", K::UpDown, is<UpDown>(), nullptr, kNoText},
};

class FormBuilderKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(FormBuilderKinds, MakesTheWidgetOfTheKindWithItsTextAndPlace) {
    const KindCase& c = GetParam();
    QWidget window;
    // Four different numbers, so that swapped coordinates show up. At 96 DPI they come to 96, 48,
    // 192 and 20 pixels.
    const FormRow rows[] = {{"Control1", c.kind, nullptr, {1440, 720, 2880, 300}, c.text}};
    const FormControls form = buildForm(window, rows);
    QWidget* w = form.widget("Control1");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(c.isRightClass(w));
    EXPECT_EQ(w->parentWidget(), &window);
    EXPECT_EQ(w->objectName(), QStringLiteral("Control1"));
    // The expected values go through the same conversion as the builder's callers use, per axis,
    // so the check holds at any screen resolution.
    EXPECT_EQ(w->geometry(), QRect(twipsToPxX(1440, w), twipsToPxY(720, w), twipsToPxX(2880, w), twipsToPxY(300, w)));
    if (c.shownText) {
        EXPECT_EQ(c.shownText(w), QString::fromUtf8(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FormBuilderKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormBuilder, PlacesInTwipsByTheScreensDpiRoundingHalvesToEven) {
    QWidget window;
    // At 96 DPI 15 twips are a pixel: 1447.5 twips would be 96.5 pixels; 1455 is 97.
    const FormRow rows[] = {{"Label1", K::Label, nullptr, {15, 30, 1440, 225}, "mm"}};
    const FormControls form = buildForm(window, rows);
    const double dpi = logicalDpiX(&window);
    const QRect g = form.widget("Label1")->geometry();
    // 1440 twips make an inch, so the width must equal the DPI itself, whatever the screen.
    EXPECT_EQ(g.width(), qRound(1440 * dpi / 1440));
    // The literal pixels are true at 96 DPI only: 15, 30, 1440 and 225 twips divided by 15 give 1,
    // 2, 96 and 15.
    if (dpi == 96) {
        EXPECT_EQ(g, QRect(1, 2, 96, 15));
    }
}

TEST(FormBuilder, ControlsSitInTheirFramesPlacedRelativeToThem) {
    QWidget window;
    const FormRow rows[] = {
        {"Frame1", K::Frame, nullptr, {1500, 1500, 3000, 3000}, "表格样式"},
        {"Frame2", K::PlainFrame, "Frame1", {150, 150, 1500, 1500}},
        {"Text1", K::TextBox, "Frame2", {0, 0, 300, 300}, "0"},
    };
    // Each row names its parent by the parent's own row name, and the frames are listed ahead of
    // what they hold.
    const FormControls form = buildForm(window, rows);
    QWidget* frame2 = form.widget("Frame2");
    QWidget* text1 = form.widget("Text1");
    EXPECT_EQ(frame2->parentWidget(), form.widget("Frame1"));
    EXPECT_EQ(text1->parentWidget(), frame2);
    // Counted from Frame1's corner: at 96 DPI 150 twips are 10 pixels, where a position counted
    // from the window would be 110.
    EXPECT_EQ(frame2->pos(), QPoint(twipsToPxX(150, frame2), twipsToPxY(150, frame2)));
    EXPECT_EQ(text1->pos(), QPoint(0, 0));
}

TEST(FormBuilder, ArrayMembersAreNamedAsTheWindowFindsThem) {
    const FormRow rows[] = {
        {"Option1(0)", K::OptionButton, nullptr, {0, 0, 300, 300}, "不分页"},
        {"Option1(1)", K::OptionButton, nullptr, {0, 300, 300, 300}, "分页单标题"},
    };
    {
        QWidget window;
        // With IndexProperty both members carry the bare name Option1 and differ only in their
        // Index property, so a search by name finds two.
        const FormControls form = buildForm(window, rows, ArrayNaming::IndexProperty);
        const auto found = window.findChildren<QRadioButton*>(QStringLiteral("Option1"));
        ASSERT_EQ(found.size(), 2);
        EXPECT_EQ(form.get<QRadioButton>("Option1", 1)->property("Index").toInt(), 1);
        EXPECT_EQ(form.get<QRadioButton>("Option1", 1)->text(), QStringLiteral("分页单标题"));
        // The form answers to the row's full name as well as to base name and index, and both lead
        // to the same widget.
        EXPECT_EQ(form.get<QRadioButton>("Option1(0)"), form.get<QRadioButton>("Option1", 0));
    }
    {
        QWidget window;
        // With Suffix the index becomes part of the object name, as in Option1_1, and no Index
        // property is set. The window is a new one, so the buttons of the first half cannot be
        // found here.
        const FormControls form = buildForm(window, rows, ArrayNaming::Suffix);
        EXPECT_EQ(window.findChild<QRadioButton*>(QStringLiteral("Option1_1")), form.get<QRadioButton>("Option1", 1));
        EXPECT_FALSE(form.get<QRadioButton>("Option1", 1)->property("Index").isValid());
    }
}

TEST(FormBuilder, FontLookAndFlagsAreTheRowsOnly) {
    QWidget window;
    // Differs from the font in the first row, so an inherited font can be told from one the row
    // sets.
    window.setFont(QFont(QStringLiteral("Sans Serif"), 12));
    const FormRow rows[] = {
        {"cmd打印", K::Button, nullptr, {0, 0, 1215, 345}, "打 印", {"宋体", 10.5, true}},
        {"cmd预览", K::Button, nullptr, {0, 0, 1215, 345}, "预 览", {}, 2, form::kHidden | form::kDisabled},
        {"Check1", K::CheckBox, nullptr, {0, 0, 930, 270}, "顺序号", {}, 0, form::kSelected},
        {"Check2", K::CheckBox, nullptr, {0, 0, 765, 270}, "汇总"},
    };
    std::vector<std::pair<QString, int>> dressed;
    // The callback only records its calls, which shows for which rows the builder asks for a look.
    const FormControls form = buildForm(window, rows, ArrayNaming::IndexProperty, [&](QWidget& w, std::uint8_t look) {
        dressed.emplace_back(w.objectName(), look);
    });
    const QFont bold = form.widget("cmd打印")->font();
    EXPECT_EQ(bold.family(), QStringLiteral("宋体"));
    EXPECT_EQ(bold.pointSizeF(), 10.5);
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(form.widget("cmd预览")->font().pointSizeF(), 12);  // inherited

    // Just one entry: the other three rows have look 0, and for those the callback must not be
    // called.
    EXPECT_EQ(dressed, (std::vector<std::pair<QString, int>>{{QStringLiteral("cmd预览"), 2}}));

    // isHidden() rather than isVisible(), because the window is never shown and isVisible() would
    // be false for every control in it.
    EXPECT_TRUE(form.widget("cmd预览")->isHidden());
    EXPECT_FALSE(form.widget("cmd预览")->isEnabled());
    EXPECT_FALSE(form.widget("cmd打印")->isHidden());
    EXPECT_TRUE(form.get<QCheckBox>("Check1")->isChecked());
    EXPECT_FALSE(form.get<QCheckBox>("Check2")->isChecked());
}

TEST(FormBuilder, SizeOnlyKeepsThePositionAndPlacedLaterTheWholeGeometry) {
    QWidget window;
    const FormRow rows[] = {
        {"Command2", K::Button, nullptr, {9000, 9000, 3840, 3640}, nullptr, {}, 0, form::kSizeOnly},
        {"Line1", K::HorizontalLine, nullptr, {9000, 9000, 3840, 3640}, nullptr, {}, 0, form::kPlacedLater},
    };
    // A child nobody places shows the geometry Qt gives by default, so the expected value need not
    // be written down as numbers.
    QFrame unplaced(&window);
    const FormControls form = buildForm(window, rows);
    QWidget* backdrop = form.widget("Command2");
    // The row asks for 9000 twips both ways, which would be 600 pixels at 96 DPI; kSizeOnly must
    // leave the position alone and apply only width and height.
    EXPECT_EQ(backdrop->pos(), QPoint(0, 0));
    EXPECT_EQ(backdrop->size(), QSize(twipsToPxX(3840, backdrop), twipsToPxY(3640, backdrop)));
    EXPECT_EQ(form.widget("Line1")->geometry(), unplaced.geometry());
    EXPECT_EQ(form.widget("Line1")->property("lineShape").toInt(), int(QFrame::HLine));
    EXPECT_TRUE(form.widget("Line1")->autoFillBackground());
}

TEST(FormBuilderDeathTest, AControlTheFormDoesNotHaveStopsTheProgram) {
    // In this style the child process starts the test program afresh instead of going on from a
    // bare fork, which matters when the process may have other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QWidget window;
    const FormRow rows[] = {{"Text1", K::TextBox, nullptr, {0, 0, 450, 300}, "0"}};
    const FormControls form = buildForm(window, rows);
    EXPECT_DEATH(form.get<QLineEdit>("Text9"), "no control Text9");
    // Text1 exists but is a QLineEdit. Asking for it as another class ends the program with the
    // same message as an unknown name.
    EXPECT_DEATH(form.get<QLabel>("Text1"), "no control Text1");
}

}  // namespace
}  // namespace velmora::widgets
