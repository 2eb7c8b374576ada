#include "core/surface.h"

namespace velmora::platform {
TextSurface::~TextSurface() = default;
}
