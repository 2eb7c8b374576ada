#pragma once
#include <Velmora/velmora_platform_export.h>

#include <QString>

class QObject;

namespace velmora::platform {
// Tells the kinds of result set apart: "RDO" for ODBC result sets, "DAO" for SQLite recordsets,
// empty for no object or an object of neither kind.
VELMORA_PLATFORM_EXPORT QString resultSetKind(const QObject* object);
}  // namespace velmora::platform
