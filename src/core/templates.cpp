/*
 * Turns a column's type code and declared size into its cell template. templateShape picks the
 * rule table for the given kind, shapeFrom finds the type's rule there and works out a shape and
 * width, and templateText writes that shape out as text; rdoTemplate and daoTemplate chain these
 * steps. The only shared data are two constant tables, so calls do not depend on each other.
 */
#include <Velmora/core/templates.h>

#include <Velmora/core/cells.h>

#include <algorithm>
#include <array>

namespace velmora::core {
namespace {

// How one type code turns into a width.
struct TypeRule {
    std::int16_t type;
    // SizeRule and Boolean rows ignore n and carry 0 there.
    enum Kind { Fixed, SizeRule, SizeRuleCapped, Boolean } kind;
    std::int16_t n;  // Fixed: the width; SizeRuleCapped: the cap, taken when size >= n
};

constexpr std::array kRdoRules{
    TypeRule{1, TypeRule::SizeRule, 0},         // CHAR
    TypeRule{2, TypeRule::SizeRuleCapped, 12},  // NUMERIC
    TypeRule{3, TypeRule::SizeRuleCapped, 12},  // DECIMAL
    TypeRule{4, TypeRule::Fixed, 10},           // INTEGER
    TypeRule{5, TypeRule::Fixed, 6},            // SMALLINT
    TypeRule{6, TypeRule::Fixed, 8},            // FLOAT
    TypeRule{7, TypeRule::Fixed, 8},            // REAL
    TypeRule{8, TypeRule::Fixed, 8},            // DOUBLE
    TypeRule{9, TypeRule::Fixed, 10},           // DATE
    TypeRule{10, TypeRule::Fixed, 8},           // TIME
    TypeRule{11, TypeRule::Fixed, 10},          // TIMESTAMP
    TypeRule{12, TypeRule::SizeRule, 0},        // VARCHAR
    TypeRule{-1, TypeRule::SizeRuleCapped, 16}, // LONGVARCHAR
    TypeRule{-2, TypeRule::Fixed, 4},           // BINARY
    TypeRule{-3, TypeRule::Fixed, 4},           // VARBINARY
    TypeRule{-4, TypeRule::Fixed, 4},           // LONGVARBINARY
    TypeRule{-5, TypeRule::Fixed, 12},          // BIGINT
    TypeRule{-6, TypeRule::Fixed, 4},           // TINYINT
    TypeRule{-7, TypeRule::Boolean, 0},         // BIT
};

// A code means something only together with its table: 1 is Boolean here but a SizeRule in the RDO
// table, and 10 is capped at 40 here but fixed at 8 there. Codes 13 and 14 have no row, so they
// end in an empty template.
constexpr std::array kDaoRules{
    TypeRule{1, TypeRule::Boolean, 0},          // Boolean
    TypeRule{2, TypeRule::Fixed, 4},            // Byte
    TypeRule{3, TypeRule::Fixed, 6},            // Integer
    TypeRule{4, TypeRule::Fixed, 10},           // Long
    TypeRule{5, TypeRule::Fixed, 10},           // Currency
    TypeRule{6, TypeRule::Fixed, 10},           // Single
    TypeRule{7, TypeRule::Fixed, 10},           // Double
    TypeRule{8, TypeRule::Fixed, 10},           // Date
    TypeRule{9, TypeRule::Fixed, 4},            // Binary
    TypeRule{10, TypeRule::SizeRuleCapped, 40}, // Text
    TypeRule{11, TypeRule::Fixed, 4},           // LongBinary
    TypeRule{12, TypeRule::Fixed, 16},          // Memo
    TypeRule{15, TypeRule::Fixed, 4},           // GUID
    TypeRule{16, TypeRule::Fixed, 10},          // BigInt
    TypeRule{17, TypeRule::Fixed, 4},           // VarBinary
    TypeRule{18, TypeRule::SizeRule, 0},        // Char
    TypeRule{19, TypeRule::SizeRule, 0},        // Numeric
    TypeRule{20, TypeRule::SizeRule, 0},        // Decimal
    TypeRule{21, TypeRule::Fixed, 10},          // Float
    TypeRule{22, TypeRule::Fixed, 8},           // Time
    TypeRule{23, TypeRule::Fixed, 10},          // TimeStamp
};

// N is a parameter because the two tables differ in length.
template <std::size_t N>
TemplateShape shapeFrom(const std::array<TypeRule, N>& rules, std::int16_t type, std::int32_t size) {
    const auto rule = std::find_if(rules.begin(), rules.end(), [type](const TypeRule& r) { return r.type == type; });
    if (rule == rules.end()) return {};
    switch (rule->kind) {
    case TypeRule::Fixed:
        return {TemplateShape::Kind::Run, rule->n};
    case TypeRule::SizeRuleCapped:
        // A size below the cap falls through to the size rule. Rounding there cannot pass the cap:
        // with n = 12, size 11 gives 12 and size 9 gives 8.
        if (size >= rule->n) return {TemplateShape::Kind::Run, rule->n};
        [[fallthrough]];
    case TypeRule::SizeRule: {
        // Sizes below 2, negative ones included, give 0 here and so an Empty shape, not a run of
        // width 0.
        const std::int64_t n = sizeRule(size);
        return n > 0 ? TemplateShape{TemplateShape::Kind::Run, n} : TemplateShape{};
    }
    case TypeRule::Boolean:
        return {TemplateShape::Kind::Boolean, 4};
    }
    return {};
}

}  // namespace

std::int64_t sizeRule(std::int32_t size) {
    if (size < 2) return 0;
    // 64 bits because the rounded result can leave the int32 range: for size 2147483647 half is
    // 1073741823, which is odd, so the result is 2147483648.
    const std::int64_t half = size / 2;
    if (size % 2 == 0) return size;
    // size / 2 is half + 0.5: the even one of half and half + 1
    return 2 * (half % 2 == 0 ? half : half + 1);
}

TemplateShape templateShape(TemplateTable table, std::int16_t type, std::int32_t size) {
    return table == TemplateTable::Rdo ? shapeFrom(kRdoRules, type, size) : shapeFrom(kDaoRules, type, size);
}

std::string booleanTemplate(std::int64_t width) {
    // A width of 0 or less is treated like 1: no blanks, which leaves "\0;\1".
    const auto blanks = repeat("\\ ", std::size_t(std::max<std::int64_t>(width - 1, 0)));
    return blanks + "\\0;" + blanks + "\\1";
}

std::string templateText(const TemplateShape& shape) {
    switch (shape.kind) {
    case TemplateShape::Kind::Run:
        // The cast needs a width of 0 or more; templateShape gives runs positive widths only.
        return std::string(std::size_t(shape.width), '@');
    case TemplateShape::Kind::Boolean:
        return booleanTemplate(shape.width);
    case TemplateShape::Kind::Empty:
        break;
    }
    return {};
}

std::string rdoTemplate(std::int16_t type, std::int32_t size) {
    return templateText(templateShape(TemplateTable::Rdo, type, size));
}

std::string daoTemplate(std::int16_t type, std::int32_t size) {
    return templateText(templateShape(TemplateTable::Dao, type, size));
}

}  // namespace velmora::core
