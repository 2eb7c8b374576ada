/*
 * Turns the text of a declared column type into a DAO code and size. The text is read twice, once
 * for a normalised name and once for a number in the parentheses; the name is then matched exactly
 * against a constant table, and the rule of the matching entry decides whether the number or the
 * table's size counts. An unknown name gives nullopt, while the separate mapping from a storage
 * class has an answer for every input. Nothing is kept between calls.
 */
#include <Velmora/platform/sqlite_types.h>

#include <array>
#include <string>

namespace velmora::platform {
namespace {

// How a name's size is found: a fixed size, or n from the parentheses with a default when absent.
enum class SizeRule { Fixed, FromN };

// The name must be spelled as normalisedName() returns it, upper-case with single blanks, or the
// entry can never match.
struct Entry {
    std::string_view name;
    std::int16_t code;
    SizeRule rule;
    std::int32_t size;  // the fixed size, or the size when there is no n
};

// TEXT without n is a Memo, TEXT(n) a Text field: handled before the table lookup.
constexpr std::array kTable{
    Entry{"BOOLEAN", dao::Boolean, SizeRule::Fixed, 1},
    Entry{"BOOL", dao::Boolean, SizeRule::Fixed, 1},
    Entry{"BIT", dao::Boolean, SizeRule::Fixed, 1},
    Entry{"LOGICAL", dao::Boolean, SizeRule::Fixed, 1},
    Entry{"YESNO", dao::Boolean, SizeRule::Fixed, 1},
    Entry{"TINYINT", dao::Byte, SizeRule::Fixed, 1},
    Entry{"BYTE", dao::Byte, SizeRule::Fixed, 1},
    Entry{"SMALLINT", dao::Integer, SizeRule::Fixed, 2},
    Entry{"INT2", dao::Integer, SizeRule::Fixed, 2},
    Entry{"SHORT", dao::Integer, SizeRule::Fixed, 2},
    Entry{"INTEGER", dao::Long, SizeRule::Fixed, 4},
    Entry{"INT", dao::Long, SizeRule::Fixed, 4},
    Entry{"INT4", dao::Long, SizeRule::Fixed, 4},
    Entry{"MEDIUMINT", dao::Long, SizeRule::Fixed, 4},
    Entry{"LONG", dao::Long, SizeRule::Fixed, 4},
    Entry{"MONEY", dao::Currency, SizeRule::Fixed, 8},
    Entry{"CURRENCY", dao::Currency, SizeRule::Fixed, 8},
    Entry{"REAL", dao::Single, SizeRule::Fixed, 4},
    Entry{"FLOAT4", dao::Single, SizeRule::Fixed, 4},
    Entry{"SINGLE", dao::Single, SizeRule::Fixed, 4},
    Entry{"DOUBLE", dao::Double, SizeRule::Fixed, 8},
    Entry{"DOUBLE PRECISION", dao::Double, SizeRule::Fixed, 8},
    Entry{"FLOAT8", dao::Double, SizeRule::Fixed, 8},
    Entry{"DATE", dao::Date, SizeRule::Fixed, 8},
    Entry{"DATETIME", dao::Date, SizeRule::Fixed, 8},
    Entry{"BINARY", dao::Binary, SizeRule::FromN, 0},
    Entry{"VARCHAR", dao::Text, SizeRule::FromN, 255},
    Entry{"NVARCHAR", dao::Text, SizeRule::FromN, 255},
    Entry{"VARYING CHARACTER", dao::Text, SizeRule::FromN, 255},
    Entry{"CHARACTER VARYING", dao::Text, SizeRule::FromN, 255},
    Entry{"NATIONAL VARCHAR", dao::Text, SizeRule::FromN, 255},
    Entry{"BLOB", dao::LongBinary, SizeRule::Fixed, 0},
    Entry{"LONGBLOB", dao::LongBinary, SizeRule::Fixed, 0},
    Entry{"IMAGE", dao::LongBinary, SizeRule::Fixed, 0},
    Entry{"LONGBINARY", dao::LongBinary, SizeRule::Fixed, 0},
    Entry{"CLOB", dao::Memo, SizeRule::Fixed, 0},
    Entry{"MEMO", dao::Memo, SizeRule::Fixed, 0},
    Entry{"LONGTEXT", dao::Memo, SizeRule::Fixed, 0},
    Entry{"NTEXT", dao::Memo, SizeRule::Fixed, 0},
    Entry{"GUID", dao::Guid, SizeRule::Fixed, 16},
    Entry{"UUID", dao::Guid, SizeRule::Fixed, 16},
    Entry{"UNIQUEIDENTIFIER", dao::Guid, SizeRule::Fixed, 16},
    Entry{"BIGINT", dao::BigInt, SizeRule::Fixed, 8},
    Entry{"INT8", dao::BigInt, SizeRule::Fixed, 8},
    Entry{"VARBINARY", dao::VarBinary, SizeRule::FromN, 0},
    Entry{"CHAR", dao::Char, SizeRule::FromN, 1},
    Entry{"NCHAR", dao::Char, SizeRule::FromN, 1},
    Entry{"CHARACTER", dao::Char, SizeRule::FromN, 1},
    Entry{"NATIONAL CHARACTER", dao::Char, SizeRule::FromN, 1},
    Entry{"NUMERIC", dao::Numeric, SizeRule::FromN, 18},
    Entry{"DECIMAL", dao::Decimal, SizeRule::FromN, 18},
    Entry{"DEC", dao::Decimal, SizeRule::FromN, 18},
    Entry{"FLOAT", dao::Float, SizeRule::Fixed, 8},
    Entry{"TIME", dao::Time, SizeRule::Fixed, 8},
    Entry{"TIMESTAMP", dao::TimeStamp, SizeRule::Fixed, 8},
};

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
// Changes ASCII letters only, whatever the locale; other bytes pass through as they are.
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The name before the parentheses, upper-cased, blanks trimmed and collapsed to one.
std::string normalisedName(std::string_view declared) {
    std::string name;
    bool pendingBlank = false;
    // Without a parenthesis find() returns npos and the whole text is taken. Whatever follows the
    // parentheses is dropped too, so "INT(11) UNSIGNED" gives "INT".
    for (char c : declared.substr(0, declared.find('('))) {
        if (isBlank(c)) {
            // A blank is only remembered here and written before the next other character, so
            // leading blanks (name still empty) and trailing ones disappear: "  double   precision
            // " becomes "DOUBLE PRECISION".
            pendingBlank = !name.empty();
            continue;
        }
        if (pendingBlank) name += ' ';
        pendingBlank = false;
        name += upper(c);
    }
    return name;
}

// The first run of digits inside the parentheses, if any (saturated at the 32-bit range).
std::optional<std::int32_t> firstNumber(std::string_view declared) {
    const auto open = declared.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    const auto inside = declared.substr(open + 1);
    const auto start = inside.find_first_of("0123456789");
    // Digits after the closing parenthesis do not count. When that parenthesis is absent, find()
    // returns npos, which no position exceeds, so "VARCHAR(20" still gives 20.
    if (start == std::string_view::npos || start > inside.find(')')) return std::nullopt;
    auto end = inside.find_first_not_of("0123456789", start);
    if (end == std::string_view::npos) end = inside.size();
    std::int64_t n = 0;
    for (char c : inside.substr(start, end - start)) {
        n = n * 10 + (c - '0');
        // Testing after each digit keeps n within 32 bits before the next multiplication, so the
        // 64-bit sum cannot overflow however long the run of digits is.
        if (n > INT32_MAX) return INT32_MAX;
    }
    return static_cast<std::int32_t>(n);
}

}  // namespace

std::optional<DaoType> daoTypeForDeclared(std::string_view declared) {
    const std::string name = normalisedName(declared);
    const auto n = firstNumber(declared);
    // The test is for the presence of a number, not its value: "TEXT(0)" is a Text field of size
    // 0, while "TEXT()" is a Memo.
    if (name == "TEXT") return n ? DaoType{dao::Text, *n} : DaoType{dao::Memo, 0};
    for (const Entry& e : kTable) {
        if (e.name != name) continue;
        // "VARCHAR(40)" takes 40 and plain "VARCHAR" the table's 255; "INT(11)" stays at 4 because
        // a Fixed entry ignores the number.
        if (e.rule == SizeRule::FromN && n) return DaoType{e.code, *n};
        return DaoType{e.code, e.size};
    }
    // An empty declaration ends here as well, since its empty name equals no entry.
    return std::nullopt;
}

DaoType daoTypeForStorageClass(int storageClass) {
    switch (storageClass) {
        case 1: return {dao::Long, 4};         // INTEGER
        case 2: return {dao::Double, 8};       // REAL
        case 4: return {dao::LongBinary, 0};   // BLOB
        default: return {dao::Text, 255};      // TEXT, NULL, no rows
    }
}

}  // namespace velmora::platform
