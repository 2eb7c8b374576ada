// Hosts that link the widgets get the Qt seam by default, and Enter in a box moves the focus the
// way Tab does, whatever seam is installed.
#include "session/ui.h"
#include "widgets/focus.h"
#include "widgets/qt_ui.h"

namespace velmora::platform {

namespace {
[[maybe_unused]] const bool registered = [] {
    setDefaultUi([] { return std::unique_ptr<Ui>(std::make_unique<QtUi>()); });
    setFocusMover([](QWidget* from) { focusNext(from); });
    return true;
}();
}  // namespace

}  // namespace velmora::platform
