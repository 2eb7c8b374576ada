// 属性: the form of the property page. Places are twips relative to the parent; the option
// buttons are 330 high, not 315, and the check boxes 330, not 285, for the CJK fonts' line height
// (the check boxes' size hint); "纸张高度:" is 240 high as "纸张宽度:" is, not 225.
#include <Velmora/widgets/window_forms.h>

#include <QLabel>
#include <QPalette>

namespace velmora::widgets {

namespace {

using K = ControlKind;
using namespace form;

enum Look : std::uint8_t {
    kMillimetres = 1,  // a paper size in millimetres: boxed, on light grey
};

constexpr FormFont kMillimetreFont{"MS Sans Serif", 9.75, true};

constexpr FormRow kForm[] = {
    {"Frame1", K::Frame, nullptr, {195, 105, 1860, 1770}, "表格样式"},
    {"Option1(0)", K::OptionButton, "Frame1", {315, 375, 1345, 330}, "不分页"},
    {"Option1(1)", K::OptionButton, "Frame1", {315, 810, 1345, 330}, "分页单标题"},
    {"Option1(2)", K::OptionButton, "Frame1", {315, 1245, 1345, 330}, "分页多标题"},
    {"txtintBYS", K::TextBox, nullptr, {285, 345, 2700, 330}, nullptr, {}, 0, kHidden},
    {"Frame2", K::Frame, nullptr, {2265, 105, 3420, 1770}, "纸张 (毫米)"},
    {"lbllonYW", K::Label, "Frame2", {270, 285, 1305, 240}, "纸张宽度:"},
    {"Label1(0)", K::Label, "Frame2", {480, 555, 1305, 330}, nullptr, kMillimetreFont, kMillimetres},
    {"txtlonYW", K::TextBox, "Frame2", {480, 555, 1305, 330}, nullptr, {}, 0, kHidden},
    {"lbllonYH", K::Label, "Frame2", {270, 960, 1305, 240}, "纸张高度:"},
    {"Label1(1)", K::Label, "Frame2", {480, 1215, 1305, 330}, nullptr, kMillimetreFont, kMillimetres},
    {"txtlonYH", K::TextBox, "Frame2", {480, 1215, 1305, 330}, nullptr, {}, 0, kHidden},
    {"cmd纸张", K::PictureButton, "Frame2", {2085, 420, 1125, 1125}, "重设纸张"},
    {"Frame3", K::Frame, nullptr, {195, 1905, 5490, 765}, "表格标题"},
    {"txtstrBgBT", K::TextBox, "Frame3", {210, 270, 5055, 330}},
    {"Frame4", K::Frame, nullptr, {195, 2700, 5490, 615}, "选项"},
    {"chkbolBgXH", K::CheckBox, "Frame4", {325, 225, 1305, 330}, "自动顺序号"},
    {"chkbolBgJD", K::CheckBox, "Frame4", {3000, 225, 1815, 330}, "简单打印方式"},
};

void dress(QWidget& w, std::uint8_t look) {
    if (look != kMillimetres) return;
    auto& l = static_cast<QLabel&>(w);
    l.setFrameShape(QFrame::Box);
    l.setLineWidth(1);
    l.setAutoFillBackground(true);
    QPalette pal = l.palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    l.setPalette(pal);
}

}  // namespace

FormControls buildPropertyPageForm(QWidget& page) { return buildForm(page, kForm, ArrayNaming::Suffix, dress); }

}  // namespace velmora::widgets
