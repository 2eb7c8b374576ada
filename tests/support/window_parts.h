#pragma once
// A window's controls as a test finds them: by their objectName (the name the window gives each
// control), and for a control array by its "Index" property too.
//
//   part<QPushButton>(window, "cmd打印")->click();
//   part<QRadioButton>(window, "Option1", 2)->isChecked();
#include <QString>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace velmora::testing {

template <class W>
W* part(const QWidget* window, const char* name, int index = -1) {
    if (!window) {
        ADD_FAILURE() << "no window to find " << name << " in";
        return nullptr;
    }
    for (W* w : window->findChildren<W*>(QString::fromUtf8(name)))
        if (index < 0 || w->property("Index").toInt() == index) return w;
    ADD_FAILURE() << "the window has no " << name << (index >= 0 ? "(" + std::to_string(index) + ")" : std::string());
    return nullptr;
}

}  // namespace velmora::testing
