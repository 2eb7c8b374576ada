// Hosts that link the widgets get the Qt seam by default, and Enter in a box moves the focus the
// way Tab does, whatever seam is installed.
#include <Velmora/session/ui.h>
#include <Velmora/widgets/focus.h>
#include <Velmora/widgets/qt_ui.h>

namespace velmora::widgets {

namespace {
[[maybe_unused]] const bool registered = [] {
    session::setDefaultUi([] { return std::unique_ptr<session::Ui>(std::make_unique<QtUi>()); });
    session::setFocusMover([](QWidget* from) { focusNext(from); });
    return true;
}();
}  // namespace

}  // namespace velmora::widgets
