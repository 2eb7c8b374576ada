#include <Velmora/core/dialect.h>

#include <array>

namespace velmora::core {
namespace {

// RDO: ODBC SQL type codes.
constexpr std::array<std::int16_t, 3> kRdoBinary{-2, -3, -4};  // BINARY, VARBINARY, LONGVARBINARY
constexpr std::array<std::int16_t, 2> kRdoLeft{1, 12};      // CHAR, VARCHAR
constexpr std::array<std::int16_t, 1> kRdoFitted{-1};       // LONGVARCHAR
// NUMERIC, DECIMAL, INTEGER, SMALLINT, FLOAT, REAL, DOUBLE, TINYINT, BIGINT
constexpr std::array<std::int16_t, 9> kRdoTotals{2, 3, 4, 5, 6, 7, 8, -6, -5};

// DAO field type codes.
constexpr std::array<std::int16_t, 3> kDaoBinary{9, 11, 17};  // Binary, LongBinary, VarBinary
constexpr std::array<std::int16_t, 1> kDaoLeft{18};        // Char
constexpr std::array<std::int16_t, 2> kDaoFitted{10, 12};  // Text, Memo
// Integer, Long, Currency, Single, Double, Numeric, Decimal, Float (not Byte, not BigInt)
constexpr std::array<std::int16_t, 8> kDaoTotals{3, 4, 5, 6, 7, 19, 20, 21};

}  // namespace

const Dialect kRdoDialect{"RDO", TemplateTable::Rdo, kRdoBinary, -7, kRdoLeft, kRdoFitted, kRdoTotals};
const Dialect kDaoDialect{"DAO", TemplateTable::Dao, kDaoBinary, 1, kDaoLeft, kDaoFitted, kDaoTotals};

const Dialect& dialectFor(platform::ResultSet::Kind kind) {
    return kind == platform::ResultSet::Kind::Rdo ? kRdoDialect : kDaoDialect;
}

}  // namespace velmora::core
