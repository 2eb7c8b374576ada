#include "core/surface.h"

#include "platform/error.h"
#include "output/printer.h"

namespace velmora::platform {
TextSurface::~TextSurface() = default;

void Printer::runSetupDialog(QWidget*) { throw Error("this printer has no setup dialog"); }
}
