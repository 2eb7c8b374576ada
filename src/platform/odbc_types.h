#pragma once
// ODBC SQL type codes as RDO callers see them, and how a column of each is read as text.
#include <Velmora/velmora_platform_export.h>

#include <cstdint>

namespace velmora::platform {

// The driver's SQL type code with the ODBC 3 codes folded onto the older ones the table
// builder knows: 91 DATE → 9, 92 TIME → 10, 93 TIMESTAMP → 11, −8 WCHAR → 1, −9 WVARCHAR → 12,
// −10 WLONGVARCHAR → −1. Every other code stays as the driver reported it.
VELMORA_PLATFORM_EXPORT std::int16_t foldOdbcType(std::int16_t driverType);

// How a value of a (folded) type is fetched and written as text.
enum class OdbcRead {
    Bit,       // BIT: "-1" / "0"
    Integer,   // TINYINT, SMALLINT, INTEGER, BIGINT: decimal
    Floating,  // REAL, FLOAT, DOUBLE: "%.15G"
    Binary,    // BINARY, VARBINARY, LONGVARBINARY: the size in bytes
    Text,      // everything else: the driver's text, as wide characters
};
VELMORA_PLATFORM_EXPORT OdbcRead odbcReadFor(std::int16_t foldedType);

}  // namespace velmora::platform
