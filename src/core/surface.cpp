/*
 * Keeps the interface's one non-inline member, its destructor, in this library.
 */
#include <Velmora/core/surface.h>

namespace velmora::core {
TextSurface::~TextSurface() = default;
}
