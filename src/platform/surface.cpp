/*
 * Keeps TextSurface's destructor out of line and makes Printer::runSetupDialog throw an Error.
 */
#include "platform/surface.h"

#include "platform/error.h"
#include "platform/printer.h"

namespace velmora::platform {
TextSurface::~TextSurface() = default;

void Printer::runSetupDialog(QWidget*) { throw Error("this printer has no setup dialog"); }
}
