#pragma once
// Private state of the preview window shared by its two source files.
#include <Velmora/widgets/preview_window.h>
#include <Velmora/core/window_geometry.h>
#include <Velmora/widgets/about_box.h>
#include <Velmora/widgets/font_settings_dialog.h>

#include <QPointer>

namespace velmora::widgets {

struct PreviewWindow::Private {
    core::TwipsRect canvas{30, 60, 7935, 2655};  // Picture1's place, twips
    bool closing = false;
    QPointer<FontSettingsDialog> fontDialog;
    QPointer<AboutBox> aboutBox;
};

}  // namespace velmora::widgets
