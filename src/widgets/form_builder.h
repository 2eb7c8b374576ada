#pragma once
// Builds a window's controls from its form table (form_table.h): creates each row's widget in the
// row's order under its parent, names it, gives it its text and font, places it by the screen's
// twips (screen_twips.h) and sets its flags. The window then takes the controls it keeps by name
// and connects them.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/widgets/form_table.h>

#include <QHash>
#include <QString>

#include <functional>
#include <span>

class QWidget;

namespace velmora::widgets {

// The controls of one built form under their names in the table.
class VELMORA_WIDGETS_EXPORT FormControls {
public:
    // The control named `name` ("Text1", "Option1(0)"); a name the table does not have, or a
    // control of another class, is a fault of the window's code and stops the program.
    template <class W>
    W* get(const char* name) const {
        return checked<W>(widget(name), name);
    }
    template <class W>
    W* get(const char* arrayName, int index) const {
        const QString name = QStringLiteral("%1(%2)").arg(QString::fromUtf8(arrayName)).arg(index);
        return checked<W>(widget(name), arrayName);
    }
    QWidget* widget(const QString& name) const;
    QWidget* widget(const char* name) const { return widget(QString::fromUtf8(name)); }

    // The place the row of `name` designs, twips relative to its parent.
    core::TwipsRect designedPlace(const char* name) const { return places_.value(QString::fromUtf8(name)); }

    void add(const QString& name, QWidget* w, const core::TwipsRect& place) {
        controls_.insert(name, w);
        places_.insert(name, place);
    }

private:
    template <class W>
    static W* checked(QWidget* w, const char* name) {
        W* typed = dynamic_cast<W*>(w);
        if (!typed) missing(name);
        return typed;
    }
    [[noreturn]] static void missing(const char* name);
    QHash<QString, QWidget*> controls_;
    QHash<QString, core::TwipsRect> places_;
};

// Dresses a control in one of the window's own looks (the row's `look`, never 0).
using FormLook = std::function<void(QWidget& control, std::uint8_t look)>;

// Creates the rows' controls on `window`, in order; a row's parent must come before it.
VELMORA_WIDGETS_EXPORT FormControls buildForm(QWidget& window, std::span<const FormRow> rows,
                                              ArrayNaming naming = ArrayNaming::IndexProperty,
                                              const FormLook& look = {});

}  // namespace velmora::widgets
