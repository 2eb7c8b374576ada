#pragma once
// Whether the fonts named on the command line exist, checked before anything is read.
#include "options.h"

namespace velmora::print_cli {

// Why the fonts cannot be used, naming the option and the font with the installed families
// closest to it, when a --font-* option names a family that is neither a mapped Chinese name nor
// installed; empty when all can. Needs a QGuiApplication.
QString uninstalledFont(const Options& options);

// Up to `count` installed families (and mapped names) closest to `name`, closest first.
QStringList closeFontMatches(const QString& name, int count = 5);

}  // namespace velmora::print_cli
