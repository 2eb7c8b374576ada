/*
 * Derives each column's placing, width and cell template from its type, its name and the dialect
 * of the result set. Shapes start from the declared type and the name alone; columns whose width
 * comes from their values are then widened, either value by value or from the widths a build left
 * in the table. Width and cellTemplate have to change together.
 */
#include <Velmora/core/column_shape.h>

#include <Velmora/core/build_error.h>
#include <Velmora/core/cells.h>

namespace velmora::core {

ColumnShape columnShape(const platform::ColumnInfo& info, const Dialect& dialect) {
    ColumnShape shape;
    shape.name = info.name.toStdString();
    const std::size_t nameCells = cellWidth(shape.name);
    const TemplateShape type = dialect.templateOf(info.type, info.size);
    if (dialect.isBoolean(info.type)) {
        shape.placing = ColumnShape::Placing::Boolean;
        // The type's own width plays no part here: a name of 3 cells gives 4, one of 5 gives 6.
        shape.width = nameCells <= 4 ? 4 : roundUpEven(nameCells);
    } else {
        // A binary value's text is its size: right-aligned, the sizes line up like numbers.
        shape.widthFromValues = dialect.isBinary(info.type);
        // Reads widthFromValues, so that has to be set first; it is what makes a binary column
        // Fitted.
        shape.placing = dialect.isLeftAligned(info.type)                      ? ColumnShape::Placing::LeftAligned
                        : dialect.isFitted(info.type) || shape.widthFromValues ? ColumnShape::Placing::Fitted
                                                                               : ColumnShape::Placing::RightAligned;
        const auto typeWidth = static_cast<std::size_t>(type.width);
        // With a type width of 6, a name of 5 cells keeps 6 and one of 7 gives 8.
        shape.width = typeWidth < nameCells ? roundUpEven(nameCells) : typeWidth;
    }
    // Checked before the template is built, so a huge declared size throws instead of allocating a
    // string that long.
    if (shape.width > std::size_t(kMaxColumnCells))
        throw BuildError(platform::ErrorCode::ColumnTooWide, {QString::fromStdString(shape.name),
                                                               QString::number(shape.width), QString::number(kMaxColumnCells)});
    shape.cellTemplate = shape.placing == ColumnShape::Placing::Boolean ? booleanTemplate(std::int64_t(shape.width))
                                                                          : std::string(shape.width, '@');
    return shape;
}

std::vector<ColumnShape> columnShapes(const platform::ResultSet& set, const Dialect& dialect) {
    std::vector<ColumnShape> shapes;
    const int count = set.columnCount();
    shapes.reserve(std::size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) shapes.push_back(columnShape(set.columnInfo(i), dialect));
    return shapes;
}

std::vector<ColumnShape> builtColumnShapes(const TableText& table, const platform::ResultSet& set,
                                           const Dialect& dialect) {
    std::vector<ColumnShape> shapes = columnShapes(set, dialect);
    // Widths are matched by position, so a different column count means they cannot be used and
    // the unwidened shapes are returned.
    if (table.columnWidths.size() != shapes.size()) return shapes;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].widthFromValues) widenToValue(shapes[i], table.columnWidths[i]);
    return shapes;
}

void widenToValue(ColumnShape& shape, std::size_t cells) {
    if (!shape.widthFromValues || cells <= shape.width) return;
    // The limit is rounded down to even, so the cap cannot produce an odd width.
    shape.width = std::min(roundUpEven(cells), std::size_t(kMaxColumnCells) / 2 * 2);
    shape.cellTemplate.assign(shape.width, '@');
}

}  // namespace velmora::core
