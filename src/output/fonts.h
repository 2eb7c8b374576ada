#pragma once
// The Chinese family names the tables ask for ("宋体", "仿宋_GB2312", ...) mapped to installed
// families in which the table lines up: an ASCII digit exactly half as wide as "田" and every
// box-drawing character of the table exactly as wide as "田". Chosen by measurement, not assumed.
#include <Velmora/velmora_output_export.h>

#include <QString>
#include <QStringList>

#include <vector>

class QPaintDevice;

namespace velmora::output {

// The resolution the printer measures, lays out and draws text at.
inline constexpr int kPrinterDpi = 1200;
// A PDF device at kPrinterDpi that never writes anything: the device printer text is measured on.
const QPaintDevice& printerMeasuringDevice();

// Installs the substitutions (QFont::insertSubstitution) the first time it is called; later calls
// do nothing. Needs a QGuiApplication. Warns once when no installed family passes.
VELMORA_OUTPUT_EXPORT void ensureFonts();

struct FontMapping {
    QString name;    // the name a table asks for
    QString family;  // the installed family drawn for it; empty when none passes
};
// The mapping in force (calls ensureFonts()), in the order of gridFontNames().
VELMORA_OUTPUT_EXPORT std::vector<FontMapping> fontMapping();
// The family drawn for `name` when it is one of the mapped names, else empty.
VELMORA_OUTPUT_EXPORT QString mappedFamily(const QString& name);

// The eight names that are mapped.
VELMORA_OUTPUT_EXPORT const QStringList& gridFontNames();
// The thirteen box-drawing characters of the table builder.
VELMORA_OUTPUT_EXPORT const QString& boxDrawingCharacters();
// Point sizes at which a family is measured.
VELMORA_OUTPUT_EXPORT const std::vector<double>& gridCheckSizes();

// Why `family` fails the measurement on the 1200-dpi printer device at gridCheckSizes(), or an empty
// text when it passes. A family that is not installed fails.
VELMORA_OUTPUT_EXPORT QString gridFontFault(const QString& family);
inline bool fitsCellGrid(const QString& family) { return gridFontFault(family).isEmpty(); }

}  // namespace velmora::output
