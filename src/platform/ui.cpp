/*
 * Defines the defaulted Ui destructor out of line, in one translation unit.
 */
#include "platform/ui.h"

namespace velmora::platform {
Ui::~Ui() = default;
}
