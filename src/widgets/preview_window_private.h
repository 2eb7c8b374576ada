#pragma once
// Private state of the preview window shared by its two source files.
#include "widgets/preview_window.h"
#include "core/window_geometry.h"
#include "widgets/about_box.h"
#include "widgets/font_settings_dialog.h"

#include <QPointer>

namespace velmora {

struct PreviewWindow::Private {
    preview::TwipsRect canvas{30, 60, 7935, 2655};  // Picture1's place, twips
    bool closing = false;
    QPointer<FontSettingsDialog> fontDialog;
    QPointer<AboutBox> aboutBox;
};

}  // namespace velmora
