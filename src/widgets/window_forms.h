#pragma once
// The forms of the windows, each declared in its own file (*_form.cpp) and built by buildForm:
// the controls created, named, placed and dressed in the window's looks, ready for the window to
// keep and connect.
#include <Velmora/widgets/form_builder.h>

class QWidget;

namespace velmora::widgets {

FormControls buildPreviewWindowForm(QWidget& window);   // 打印
FormControls buildPrintSettingsForm(QWidget& dialog);   // 打印设置
FormControls buildPropertyPageForm(QWidget& page);      // 属性
FormControls buildFontSettingsForm(QWidget& dialog);    // 字体设置

}  // namespace velmora::widgets
