// 字体设置: the form of the font settings dialog. Places are twips relative to the parent. The
// three font frames hold the same labels, those of the table frame 15 lower; the caption labels
// are 240 high, not 210, for the CJK fonts' line height, and the "改 变" buttons 360, not 270,
// their size hint.
#include <Velmora/widgets/window_forms.h>

#include <QLabel>
#include <QPalette>

#include <cstdint>

namespace velmora::widgets {

namespace {

using K = ControlKind;

constexpr FormFont kButtonFont{"宋体", 10.5, true};

enum Look : std::uint8_t {
    kTitleFrame = 1,
    kDateFrame,
    kTableFrame,
    kSampleFrame,
    kCaption,  // a caption label: the window's text colour, not its frame's
    kTitleValue,
    kDateValue,
    kTableValue,
};

constexpr FormRow kForm[] = {
    {"Frame1", K::Frame, nullptr, {165, 165, 3645, 1065}, "标题", {}, kTitleFrame},
    {"Frame2", K::Frame, nullptr, {165, 1365, 3645, 1065}, "日期", {}, kDateFrame},
    {"Frame3", K::Frame, nullptr, {165, 2565, 3645, 1065}, "表格", {}, kTableFrame},
    {"Frame4", K::Frame, nullptr, {3930, 165, 3645, 2955}, "字体例示表样", {}, kSampleFrame},
    {"Picture1", K::PictureBox, "Frame4", {150, 255, 3375, 2595}},
    {"Command3(0)", K::Button, "Frame1", {2250, 645, 1245, 360}, "改 变"},
    {"Command3(1)", K::Button, "Frame2", {2250, 645, 1245, 360}, "改 变"},
    {"Command3(2)", K::Button, "Frame3", {2250, 660, 1245, 360}, "改 变"},
    {"Command1", K::Button, nullptr, {4095, 3255, 1680, 375}, "缺 省 值", kButtonFont},
    {"Command2", K::Button, nullptr, {5895, 3255, 1680, 375}, "确   定", kButtonFont},
    // Each font frame's captions, then its name, size and style.
    {"Label3(0)", K::Label, "Frame1", {195, 315, 630, 240}, "字体:", {}, kCaption},
    {"Label3(2)", K::Label, "Frame1", {2250, 315, 585, 240}, "大小:", {}, kCaption},
    {"Label3(4)", K::Label, "Frame1", {195, 690, 630, 240}, "样式:", {}, kCaption},
    {"Label3(1)", K::Label, "Frame1", {705, 255, 1260, 270}, nullptr, {}, kTitleValue},
    {"Label3(3)", K::Label, "Frame1", {2745, 270, 750, 270}, nullptr, {}, kTitleValue},
    {"Label3(5)", K::Label, "Frame1", {705, 645, 1260, 270}, nullptr, {}, kTitleValue},
    {"Label3(11)", K::Label, "Frame2", {195, 315, 630, 240}, "字体:", {}, kCaption},
    {"Label3(9)", K::Label, "Frame2", {2250, 315, 585, 240}, "大小:", {}, kCaption},
    {"Label3(7)", K::Label, "Frame2", {195, 690, 630, 240}, "样式:", {}, kCaption},
    {"Label3(10)", K::Label, "Frame2", {705, 255, 1260, 270}, nullptr, {}, kDateValue},
    {"Label3(8)", K::Label, "Frame2", {2745, 270, 750, 270}, nullptr, {}, kDateValue},
    {"Label3(6)", K::Label, "Frame2", {705, 645, 1260, 270}, nullptr, {}, kDateValue},
    {"Label3(17)", K::Label, "Frame3", {195, 330, 630, 240}, "字体:", {}, kCaption},
    {"Label3(15)", K::Label, "Frame3", {2250, 330, 585, 240}, "大小:", {}, kCaption},
    {"Label3(13)", K::Label, "Frame3", {195, 705, 630, 240}, "样式:", {}, kCaption},
    {"Label3(16)", K::Label, "Frame3", {705, 270, 1260, 270}, nullptr, {}, kTableValue},
    {"Label3(14)", K::Label, "Frame3", {2745, 285, 750, 270}, nullptr, {}, kTableValue},
    {"Label3(12)", K::Label, "Frame3", {705, 660, 1260, 270}, nullptr, {}, kTableValue},
};

// Colours are written 0x00BBGGRR.
QColor fromBgr(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void setTextColour(QWidget& w, const QColor& c) {
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, c);
    w.setPalette(p);
}

// A value label: boxed, black on the frame's light shade.
void valueLabel(QWidget& w, std::uint32_t background) {
    auto& l = static_cast<QLabel&>(w);
    l.setFrameShape(QFrame::Box);
    l.setLineWidth(1);
    l.setAutoFillBackground(true);
    QPalette p = l.palette();
    p.setColor(QPalette::Window, fromBgr(background));
    p.setColor(QPalette::WindowText, Qt::black);
    l.setPalette(p);
}

void dress(QWidget& w, std::uint8_t look) {
    switch (Look(look)) {
    case kTitleFrame: setTextColour(w, fromBgr(0x00C00000)); break;
    case kDateFrame: setTextColour(w, fromBgr(0x0000FFFF)); break;
    case kTableFrame: setTextColour(w, fromBgr(0x0000FF00)); break;
    case kSampleFrame: setTextColour(w, fromBgr(0x000000C0)); break;
    case kCaption: setTextColour(w, w.window()->palette().color(QPalette::WindowText)); break;
    case kTitleValue: valueLabel(w, 0x00FFF0F0); break;
    case kDateValue: valueLabel(w, 0x00F0FFFF); break;
    case kTableValue: valueLabel(w, 0x00F0FFF0); break;
    }
}

}  // namespace

FormControls buildFontSettingsForm(QWidget& dialog) { return buildForm(dialog, kForm, ArrayNaming::Suffix, dress); }

}  // namespace velmora::widgets
