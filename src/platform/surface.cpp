#include "platform/surface.h"

namespace velmora::platform {
TextSurface::~TextSurface() = default;
}
