#pragma once
// A window's form as a table: one row a control, in the order the window creates them, each with
// its name, kind, parent, place in twips and text, and the few settings every kind shares (font,
// hidden, disabled, selected). buildForm (form_builder.h) makes the widgets from it; what is
// particular to one control (a buddy box, a validator, a colour of the window's own) stays with
// the window, which finds the control by its name.
#include <Velmora/core/window_geometry.h>

#include <cstdint>

namespace velmora::widgets {

enum class ControlKind : std::uint8_t {
    Label,          // QLabel
    Button,         // QPushButton
    PictureButton,  // QToolButton: picture above the caption
    OptionButton,   // QRadioButton
    CheckBox,       // QCheckBox
    TextBox,        // QLineEdit
    Frame,          // QGroupBox, the text its caption
    PlainFrame,     // QFrame without border
    HorizontalLine, // QFrame filled in its background colour, placed by the window at run time
    VerticalLine,
    VerticalScrollBar,
    HorizontalScrollBar,
    PictureBox,  // Canvas
    List,        // QListWidget
    UpDown,      // UpDown
};

// A font of the form; no family: the control keeps the font it inherits.
struct FormFont {
    const char* family = nullptr;
    double points = 0;
    bool bold = false;
};

namespace form {
// Row flags.
inline constexpr std::uint8_t kHidden = 1;
inline constexpr std::uint8_t kDisabled = 2;
inline constexpr std::uint8_t kSelected = 4;    // an option button or check box checked at design
inline constexpr std::uint8_t kSizeOnly = 8;    // only the size is designed; the window moves it
inline constexpr std::uint8_t kPlacedLater = 16;  // the window places it (lines, on every resize)
}  // namespace form

struct FormRow {
    // The control's name in the form; a member of a control array carries its index, "Option1(0)".
    const char* name;
    ControlKind kind;
    const char* parent;  // the frame it sits in; nullptr: the window
    core::TwipsRect place;  // relative to the parent
    const char* text = nullptr;  // caption or text, UTF-8
    FormFont font = {};
    std::uint8_t look = 0;  // a look of the window's own (colours, borders); 0: none
    std::uint8_t flags = 0;
};

// How a window names the members of its control arrays as objects: "Option1" with the property
// "Index" 0, or "Option1_0".
enum class ArrayNaming : std::uint8_t { IndexProperty, Suffix };

}  // namespace velmora::widgets
