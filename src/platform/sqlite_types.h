#pragma once
// How an SQLite column's declared type becomes a DAO field type code and declared size.
// SQLite keeps the declared type only as text; DAO callers need one of the DAO codes
// (1 Boolean ... 23 TimeStamp). Names match case-insensitively, blanks inside a name are
// collapsed, and n is the first number in parentheses ("DECIMAL(10,2)" has n = 10).
#include <Velmora/velmora_platform_export.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora::platform {

struct DaoType {
    std::int16_t code = 0;
    std::int32_t size = 0;
    friend bool operator==(const DaoType&, const DaoType&) = default;
};

namespace dao {
constexpr std::int16_t Boolean = 1, Byte = 2, Integer = 3, Long = 4, Currency = 5, Single = 6,
                       Double = 7, Date = 8, Binary = 9, Text = 10, LongBinary = 11, Memo = 12,
                       Guid = 15, BigInt = 16, VarBinary = 17, Char = 18, Numeric = 19, Decimal = 20,
                       Float = 21, Time = 22, TimeStamp = 23;
}

// The DAO type of a declared column type, or nullopt when the name is not one the table knows
// (the caller then falls back to the storage class of the first row).
VELMORA_PLATFORM_EXPORT std::optional<DaoType> daoTypeForDeclared(std::string_view declared);

// The fallback for unknown or missing declared types, from an SQLite storage class
// (SQLITE_INTEGER 1, SQLITE_FLOAT 2, SQLITE_TEXT 3, SQLITE_BLOB 4, SQLITE_NULL 5; 0 = no rows).
VELMORA_PLATFORM_EXPORT DaoType daoTypeForStorageClass(int storageClass);

// Columns whose values are raw bytes (Binary, LongBinary, VarBinary).
constexpr bool isBinaryDaoType(std::int16_t code) {
    return code == dao::Binary || code == dao::LongBinary || code == dao::VarBinary;
}

}  // namespace velmora::platform
