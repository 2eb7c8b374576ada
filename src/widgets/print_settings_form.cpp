// 打印设置: the form of the print settings dialog. Places are twips relative to the parent. Some
// controls are larger than first designed where the CJK fonts need more room: the option buttons
// at their size hint (the range caption up to "全部32767页"; the two mode buttons moved 60 and 90
// left to stay inside their frame), the page labels and the copies label widened to their texts
// and moved left so that the fields keep their places.
#include <Velmora/widgets/window_forms.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace velmora::widgets {

namespace {

using K = ControlKind;

constexpr FormFont kFrameFont{"宋体", 10.5};
constexpr FormFont kButtonFont{"宋体", 10.5, true};

enum Look : std::uint8_t {
    kBlueCaption = 1,  // a frame's caption in blue
    kPlainText,        // inside a blue-captioned frame, the normal text colour
};

constexpr FormRow kForm[] = {
    {"Frame1", K::Frame, nullptr, {120, 60, 1785, 1875}, "打印范围", kFrameFont, kBlueCaption},
    {"Option1(0)", K::OptionButton, "Frame1", {240, 360, 1530, 300}, "全部", {}, kPlainText},
    {"Option1(1)", K::OptionButton, "Frame1", {240, 720, 855, 300}, "页数", {}, kPlainText},
    {"Label2(0)", K::Label, "Frame1", {420, 1140, 540, 210}, "从:第", {}, kPlainText},
    {"Text2(0)", K::TextBox, "Frame1", {960, 1080, 450, 270}, "1"},
    {"Label3(0)", K::Label, "Frame1", {1450, 1140, 240, 270}, "页", {}, kPlainText},
    {"Label2(1)", K::Label, "Frame1", {420, 1500, 540, 210}, "到:第", {}, kPlainText},
    {"Text2(1)", K::TextBox, "Frame1", {960, 1440, 450, 270}, "1"},
    {"Label3(1)", K::Label, "Frame1", {1450, 1500, 240, 270}, "页", {}, kPlainText},
    {"Frame2", K::Frame, nullptr, {2040, 60, 2595, 735}, "打印方式", kFrameFont, kBlueCaption},
    {"Option2(0)", K::OptionButton, "Frame2", {120, 360, 1215, 300}, "连续打印", {}, kPlainText},
    {"Option2(1)", K::OptionButton, "Frame2", {1350, 360, 1215, 300}, "页间暂停", {}, kPlainText},
    {"Frame3", K::Frame, nullptr, {2040, 810, 2595, 645}, nullptr, kFrameFont},
    {"Label1", K::Label, "Frame3", {225, 300, 1365, 255}, "打 印 份 数：", {}, kPlainText},
    {"Text1", K::TextBox, "Frame3", {1600, 240, 450, 270}, "1"},
    {"Label4", K::Label, "Frame3", {2165, 300, 285, 255}, "份", {}, kPlainText},
    {"cmd取消", K::Button, nullptr, {2040, 1590, 1215, 345}, "取 消", kButtonFont},
    {"cmd确定", K::Button, nullptr, {3420, 1590, 1215, 345}, "确 定", kButtonFont},
};

void setWindowText(QWidget& w, const QColor& c) {
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, c);
    w.setPalette(p);
}

void dress(QWidget& w, std::uint8_t look) {
    switch (Look(look)) {
    case kBlueCaption: setWindowText(w, QColor(0, 0, 255)); break;
    case kPlainText: setWindowText(w, QApplication::palette().color(QPalette::WindowText)); break;
    }
}

}  // namespace

FormControls buildPrintSettingsForm(QWidget& dialog) { return buildForm(dialog, kForm, ArrayNaming::Suffix, dress); }

}  // namespace velmora::widgets
