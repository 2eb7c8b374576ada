// 打印: the form of the preview window. Places are twips relative to the parent; a few controls
// are taller than first designed so that the CJK fonts' line height fits (the option buttons 330,
// not 300, overlapping by design while their texts do not; the check boxes 270, not 255).
#include <Velmora/widgets/window_forms.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>

namespace velmora::widgets {

namespace {

using K = ControlKind;
using namespace form;

// These constants are for the rows that name a font; a row with {} in that place leaves the font
// unset, as the option buttons do.
constexpr FormFont kSong9{"宋体", 9};
constexpr FormFont kSong10_5{"宋体", 10.5};
constexpr FormFont kSong10_5Bold{"宋体", 10.5, true};
constexpr FormFont kKai10_5Bold{"楷体_GB2312", 10.5, true};

// Each row of kForm carries one of these as a plain number, which dress turns back into a Look.
// Counting starts at 1 so that 0 can mean no special look, as in the rows of cmd设置 and Command2. A
// new look needs both an enumerator here and a case in dress.
enum Look : std::uint8_t {
    kBlueCaption = 1,  // a frame's caption in blue
    kBlack,            // text black
    kDarkBlue,         // text dark blue, RGB(0, 0, 128)
    kRed,              // text red
    kHelpText,         // wrapped from the top left
    kWindowColourLine,
    kInactiveCaptionLine,
};

// A row gives name, kind, parent, place (left, top, width, height), text, font, look and flags. A
// parent is named by the first field of an earlier row, so a frame stands before its children.
// Option1(0) runs from 225 to 555 and Option1(1) starts at 480, an overlap of 75 twips. Command2's
// width must stay equal to the 3840 with which Check2_Click centres the panel; Frame5 is put 165
// right of and 75 below its corner, which leaves 180 twips of backdrop at the right (3840 - 165 -
// 3495) and at the bottom (3640 - 75 - 3385).
constexpr FormRow kForm[] = {
    {"Picture1", K::PictureBox, nullptr, {30, 60, 7935, 2655}},
    {"VScroll1", K::VerticalScrollBar, nullptr, {8280, 120, 255, 2595}},
    {"HScroll1", K::HorizontalScrollBar, nullptr, {-180, 2700, 7815, 255}},
    {"Frame1", K::Frame, nullptr, {90, 3990, 1545, 1065}, "表格样式", kSong9, kBlueCaption},
    {"Option1(0)", K::OptionButton, "Frame1", {135, 225, 1345, 330}, "不分页", {}, kBlack, kSelected},
    {"Option1(1)", K::OptionButton, "Frame1", {135, 480, 1345, 330}, "分页单标题", {}, kBlack},
    {"Option1(2)", K::OptionButton, "Frame1", {135, 735, 1345, 330}, "分页多标题", {}, kBlack},
    {"Frame3", K::Frame, nullptr, {1830, 4080, 3735, 645}, "表格标题", kSong9, kBlueCaption},
    {"Text2", K::TextBox, "Frame3", {105, 255, 3525, 285}, nullptr, kSong9},
    {"Frame6", K::Frame, nullptr, {5685, 4140, 1140, 645}, "左边距", kSong9, kBlueCaption},
    {"Text1", K::TextBox, "Frame6", {105, 240, 450, 300}, "0", kSong10_5},
    {"UpDown1", K::UpDown, "Frame6", {540, 240, 270, 300}},
    {"Label1", K::Label, "Frame6", {855, 285, 300, 255}, "mm", kSong10_5, kDarkBlue},
    {"Frame7", K::Frame, nullptr, {6855, 4140, 1965, 645}, "预览页号", kSong9, kBlueCaption},
    {"Label4(0)", K::Label, "Frame7", {90, 315, 255, 210}, "第", kSong9, kDarkBlue},
    {"Text3", K::TextBox, "Frame7", {285, 240, 405, 300}, "1", kSong10_5},
    {"UpDown2", K::UpDown, "Frame7", {675, 240, 270, 300}},
    {"Label4(1)", K::Label, "Frame7", {960, 330, 960, 210}, "页/共 1页", kSong9, kDarkBlue},
    {"Frame4", K::Frame, nullptr, {1815, 4740, 1965, 450}, nullptr, kKai10_5Bold, kBlueCaption},
    {"Check2", K::CheckBox, "Frame4", {105, 165, 765, 270}, "汇总", kSong9, kDarkBlue},
    {"Check1", K::CheckBox, "Frame4", {975, 165, 930, 270}, "顺序号", kSong9, kDarkBlue},
    {"Frame2", K::PlainFrame, nullptr, {3900, 4830, 5415, 555}},
    {"cmd打印", K::Button, "Frame2", {0, 105, 1215, 345}, "打 印", kSong10_5Bold},
    {"cmd字体", K::Button, "Frame2", {1230, 105, 1215, 345}, "字 体", kSong10_5Bold},
    {"cmd纸张", K::Button, "Frame2", {2460, 105, 1215, 345}, "纸 张", kSong10_5Bold},
    {"cmd返回", K::Button, "Frame2", {3690, 105, 1215, 345}, "返 回", kSong10_5Bold},
    {"cmd设置", K::Button, "Frame2", {4305, 345, 1290, 345}, "打印设置", kSong10_5Bold, 0, kHidden},
    {"cmd预览", K::Button, "Frame2", {1260, 600, 1065, 345}, "预 览", kSong10_5Bold, 0, kHidden | kDisabled},
    {"Frame8", K::Frame, nullptr, {1125, 5010, 660, 645}, nullptr, kSong9, kBlueCaption, kHidden},
    {"Label5", K::Label, "Frame8", {90, 300, 540, 240}, "左边距", kSong9, kDarkBlue},
    // The totals panel: the frame over a raised backdrop, both moved into place when shown.
    {"Frame5", K::Frame, nullptr, {0, 0, 3495, 3385}, nullptr, kSong10_5Bold, kRed, kHidden | kSizeOnly},
    {"Label3", K::Label, "Frame5", {270, 270, 1590, 255}, "选择汇总项目：", kSong10_5Bold, kRed},
    {"List1", K::List, "Frame5", {225, 670, 1605, 2580}, nullptr, kSong10_5},
    {"Label2", K::Label, "Frame5", {2025, 570, 1260, 2160},
     "    用鼠标左键单击欲选项目、或用光标键移动到欲选项目上按空格键可以选取查询项目，在已经选择的项目上重复以上操作"
     "可以取消选择，选择完毕后确认。",
     kSong9, kHelpText},
    {"cmd确认", K::Button, "Frame5", {2070, 2890, 1215, 360}, "确 认", kSong10_5Bold},
    {"Command2", K::Button, nullptr, {0, 0, 3840, 3640}, nullptr, {}, 0, kHidden | kSizeOnly},
    // The frame lines around the scroll bars, placed on every resize.
    {"Line1", K::HorizontalLine, nullptr, {}, nullptr, {}, kWindowColourLine, kPlacedLater},
    {"Line5", K::HorizontalLine, nullptr, {}, nullptr, {}, kInactiveCaptionLine, kPlacedLater},
    {"Line2", K::VerticalLine, nullptr, {}, nullptr, {}, kWindowColourLine, kPlacedLater},
    {"Line3", K::VerticalLine, nullptr, {}, nullptr, {}, kInactiveCaptionLine, kPlacedLater},
    {"Line4(0)", K::VerticalLine, nullptr, {}, nullptr, {}, kInactiveCaptionLine, kPlacedLater},
    {"Line4(1)", K::HorizontalLine, nullptr, {}, nullptr, {}, kWindowColourLine, kPlacedLater},
    {"Line4(2)", K::VerticalLine, nullptr, {}, nullptr, {}, kInactiveCaptionLine, kPlacedLater},
    {"Line4(3)", K::HorizontalLine, nullptr, {}, nullptr, {}, kWindowColourLine, kPlacedLater},
};

// Works on a copy of the palette, so the roles not named here keep their colours. Child widgets
// inherit the roles set on their parent, which is why alsoText matters for a frame: QPalette::Text
// is also the role in which lists and text boxes draw their contents.
void setTextColour(QWidget& w, const QColor& c, bool alsoText) {
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, c);
    if (alsoText) p.setColor(QPalette::Text, c);
    w.setPalette(p);
}

// Changes only the Window role, with which Qt fills a widget's background; the two line looks get
// their colour this way.
void setBackground(QWidget& w, const QColor& c) {
    QPalette p = w.palette();
    p.setColor(QPalette::Window, c);
    w.setPalette(p);
}

// Called back by buildForm with a control and the look number of its row. A number without a case,
// 0 included, leaves the control as it is.
void dress(QWidget& w, std::uint8_t look) {
    switch (Look(look)) {
    // The selector limits the blue to group boxes. A palette colour set on the frame would pass to
    // the labels and boxes inside it as well.
    case kBlueCaption: w.setStyleSheet(QStringLiteral("QGroupBox { color: rgb(0, 0, 255); }")); break;
    case kBlack: setTextColour(w, Qt::black, true); break;
    case kDarkBlue: setTextColour(w, QColor(0, 0, 128), true); break;
    // Text is left out because this look is used on Frame5, the parent of List1: with it the
    // list's items would inherit the red.
    case kRed: setTextColour(w, QColor(255, 0, 0), false); break;
    // The casts are unchecked, so this look may be given only to rows of kind Label; Label2 is the
    // one that has it. A QLabel otherwise keeps its text on one line, centred vertically.
    case kHelpText:
        static_cast<QLabel&>(w).setWordWrap(true);
        static_cast<QLabel&>(w).setAlignment(Qt::AlignLeft | Qt::AlignTop);
        break;
    // The colour is read once, while the form is being built; a later change of the application
    // palette does not reach the line.
    case kWindowColourLine: setBackground(w, QApplication::palette().color(QPalette::Base)); break;
    case kInactiveCaptionLine:
        setBackground(w, QApplication::palette().color(QPalette::Inactive, QPalette::Mid));
        break;
    }
}

}  // namespace

// The controls come back in the FormControls, to be fetched by name; the rows hold the data, and
// dress does the colouring that needs a live widget.
FormControls buildPreviewWindowForm(QWidget& window) {
    return buildForm(window, kForm, ArrayNaming::IndexProperty, dress);
}

}  // namespace velmora::widgets
