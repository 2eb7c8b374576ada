#include <Velmora/core/table_builder.h>

#include <Velmora/core/build_error.h>
#include <Velmora/core/cell_format.h>
#include <Velmora/core/cells.h>
#include <Velmora/core/column_shape.h>
#include <Velmora/core/number_text.h>
#include <Velmora/core/table_lines.h>
#include <Velmora/platform/progress.h>

namespace velmora::core {
namespace {

using Placing = ColumnShape::Placing;

// The header cell: the name centred in W cells, the odd blank (halves to even) on the left.
void appendHeaderCell(std::string& row, const ColumnShape& c) {
    const TextMeasure name = measure(c.name);
    const std::size_t nameCells = name.chars + name.wide;
    const std::size_t spare = c.width - nameCells;
    const std::size_t half = spare / 2;
    // Half the spare, rounded to even, goes after the name: a spare of 3 gives 2 after and 1
    // before, a spare of 5 gives 2 after and 3 before.
    const std::size_t after = spare % 2 == 0 ? spare / 2 : (half % 2 == 0 ? half : half + 1);
    std::string cell = c.name;
    appendBlanks(cell, after);
    // The target is in characters, so each wide one takes one off: two wide characters in 10 cells
    // make a text of 8 characters.
    appendRightAligned(row, cell, c.width - name.wide);
}

// The two texts of a boolean column, false and true, from its template.
struct BooleanTexts {
    std::string falseText, trueText;
};

// How a value went into its cell.
enum class Fit { Fits, Wider, Cut };

// A right-aligned text is counted in characters, so it is wider than its column when its cells
// (a wide character takes two) are more than the column's.
Fit appendRightAlignedCell(std::string& row, std::string_view text, std::size_t width) {
    const TextMeasure m = measure(text);
    appendRightAligned(row, text, width, m.chars);
    return m.chars + m.wide > width ? Fit::Wider : Fit::Fits;
}

Fit appendDataCell(std::string& row, const ColumnShape& c, const platform::CellValue& v, const BooleanTexts& b) {
    if (v.isNull) {
        appendBlanks(row, c.width);
        return Fit::Fits;
    }
    Fit fit = Fit::Fits;
    switch (c.placing) {
    case Placing::Boolean:
        // the result sets' own forms first: "-1" true, "0" false
        if (v.text == "-1") row += b.trueText;
        else if (v.text == "0") row += b.falseText;
        else if (const auto n = textAsNumber(v.text)) row += *n < 0 ? b.trueText : b.falseText;
        else fit = appendRightAlignedCell(row, v.text, c.width);
        break;
    case Placing::LeftAligned:
        // a left-aligned text loses what lies past its column's width, so its row keeps its rules
        fit = appendLeftFitted(row, v.text, c.width) ? Fit::Fits : Fit::Cut;
        break;
    case Placing::Fitted:
        // a fitted text loses what lies past its column's width or its first line break
        fit = appendFitted(row, v.text, c.width) ? Fit::Fits : Fit::Cut;
        break;
    case Placing::RightAligned:
        fit = appendRightAlignedCell(row, v.text, c.width);
        break;
    }
    return fit;
}

// Columns whose width comes from their values (binary columns) are widened to their widest
// value: one walk over the rows the table can hold, before any line is built.
void widenToValues(std::vector<ColumnShape>& shapes, platform::ResultSet& set, std::int64_t capacity) {
    std::vector<std::size_t> measured;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].widthFromValues) measured.push_back(i);
    if (measured.empty()) return;
    std::vector<std::size_t> widest(shapes.size(), 0);
    const std::int64_t limit = std::min<std::int64_t>(capacity, kMaxDataRows);
    std::int64_t rows = 0;
    set.MoveFirst();
    while (!set.Eof() && rows < limit) {
        for (std::size_t i : measured) {
            const platform::CellValue v = set.value(int(i));
            if (!v.isNull) widest[i] = std::max(widest[i], cellWidth(v.text));
        }
        ++rows;
        if ((rows & 255) == 0) platform::reportProgress("测量列宽", rows, capacity);
        set.MoveNext();
    }
    platform::reportProgress("测量列宽", rows, rows);
    for (std::size_t i : measured) widenToValue(shapes[i], widest[i]);
}

void noteOverflow(CellOverflow& o, Fit fit, std::int64_t row, const ColumnShape& c, std::string_view value) {
    if (fit == Fit::Fits) return;
    // Read before the counter goes up, so it is zero just for the first misfit; later ones are
    // only counted.
    if (o.cells() == 0) {
        o.firstRow = row;
        o.firstColumn = c.name;
        o.firstValue = std::string(value);
        o.firstWasCut = fit == Fit::Cut;
    }
    (fit == Fit::Cut ? o.cut : o.wider) += 1;
}

}  // namespace

namespace {
std::string withThousands(std::int64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits is left, but not right after a minus
        // sign: 1234567 becomes 1,234,567.
        if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
}  // namespace

std::string dateLine(const QDate& date) {
    std::string year = std::to_string(date.year());
    // Pads the year to four digits, 987 to 0987; month and day stay unpadded.
    if (year.size() < 4 && date.year() >= 0) year.insert(0, 4 - year.size(), '0');
    return " 打印日期： " + year + "年 " + std::to_string(date.month()) + "月 " + std::to_string(date.day()) + "日";
}

void loadTableText(TableText& table, platform::ResultSet& set) {
    set.MoveLast();
    const std::int64_t rows = set.rowCount();
    const int columns = set.columnCount();
    if (rows < 0)
        throw BuildError(platform::ErrorCode::NegativeRowCount, {QString::number(rows)});
    // The readers stop at the first row past the limit, so a larger result is counted only as far.
    if (rows > kMaxDataRows)
        throw BuildError(platform::ErrorCode::TooManyRows,
                         {QString::fromStdString(withThousands(rows)), QString::fromStdString(withThousands(kMaxDataRows))});
    table.strLines.assign(std::size_t(rows) + 9, std::string());
    table.intLine = 0;
    const std::size_t entries = std::size_t(columns > 0 ? columns : 0) + 1;
    table.varSums.assign(entries, SumValue(std::string(" ")));
    table.intSumFlags.assign(entries, 0);
}

void buildTableText(TableText& table, platform::ResultSet& set, const Dialect& dialect, const QString& title,
                    bool seqNo, const QDate& today) {
    if (table.strLines.size() < 9) throw BuildError(platform::ErrorCode::TableNotSized, {});
    const std::int64_t counted = set.rowCount();
    // Rows the model has room for: the count now, and no more than the load made room for.
    const std::int64_t capacity = std::min<std::int64_t>(counted, std::int64_t(table.strLines.size()) - 9);
    for (auto& line : table.strLines) line.clear();
    table.overflow = {};
    const int columns = set.columnCount();
    if (table.varSums.size() < std::size_t(columns) + 1) table.varSums.resize(std::size_t(columns) + 1);
    if (table.intSumFlags.size() < std::size_t(columns) + 1) table.intSumFlags.resize(std::size_t(columns) + 1, 0);
    for (int i = 0; i < columns; ++i) table.varSums[std::size_t(i)] = std::string(" ");

    std::vector<ColumnShape> shapes = columnShapes(set, dialect);
    widenToValues(shapes, set, capacity);
    table.columnWidths.clear();
    for (const ColumnShape& c : shapes) table.columnWidths.push_back(c.width);
    std::vector<BooleanTexts> booleans(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].placing == Placing::Boolean)
            booleans[i] = {formatCell("0", shapes[i].cellTemplate), formatCell("-1", shapes[i].cellTemplate)};

    std::string& head = table.strHeadRow;
    std::string& top = table.strTopRule;
    std::string& mid = table.strMidRule;
    std::string& bottom = table.strBottomRule;
    head = seqNo ? lines::kSeqHead : lines::kRow;
    top = seqNo ? lines::kSeqTop : lines::kTopLeft;
    mid = seqNo ? lines::kSeqMid : lines::kMidLeft;
    bottom = seqNo ? lines::kSeqBottom : lines::kBottomLeft;

    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const ColumnShape& c = shapes[i];
        const bool last = i + 1 == shapes.size();
        top += repeat(lines::kHeavyFill, c.width / 2);
        mid += repeat(lines::kLightFill, c.width / 2);
        bottom += repeat(lines::kHeavyFill, c.width / 2);
        appendHeaderCell(head, c);
        head += last ? lines::kBorder : lines::kSeparator;
        top += last ? lines::kTopRight : lines::kTopJoint;
        mid += last ? lines::kMidRight : lines::kMidJoint;
        bottom += last ? lines::kBottomRight : lines::kBottomJoint;
    }

    table.strLines[0] = title.toStdString();
    blankControlCharacters(table.strLines[0]);  // a title from code may hold line breaks too
    table.strLines[1].clear();
    table.strLines[2] = dateLine(today);
    table.strLines[3] = top;
    blankControlCharacters(head);
    table.strLines[4] = head;
    table.strLines[5] = mid;
    table.intLine = 6;

    std::string row;
    set.MoveFirst();
    while (!set.Eof()) {
        const std::int64_t rows = table.intLine - 6;
        if (rows >= kMaxDataRows)
            throw BuildError(platform::ErrorCode::MoreRowsThanNumbered, {QString::number(kMaxDataRows)});
        if (rows >= capacity)
            throw BuildError(platform::ErrorCode::MoreRowsThanCounted, {QString::number(counted)});
        row = lines::kRow;
        if (seqNo) appendSeqNumber(row, rows + 1);
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const ColumnShape& c = shapes[i];
            const bool last = i + 1 == shapes.size();
            const platform::CellValue value = set.value(int(i));
            noteOverflow(table.overflow, appendDataCell(row, c, value, booleans[i]), rows + 1, c, value.text);
            row += last ? lines::kBorder : lines::kSeparator;
        }
        blankControlCharacters(row);
        table.strLines[std::size_t(table.intLine)] = row;
        ++table.intLine;
        if ((rows & 255) == 255) platform::reportProgress("读取数据", rows + 1, counted);
        set.MoveNext();
    }
    table.strLines[std::size_t(table.intLine)] = bottom;
    platform::reportProgress("读取数据", counted, counted);
}

// The dialect matters only to columnShapes(); all later steps are the same for both kinds.
void rdoDy(TableText& table, platform::ResultSet& set, const QString& title, bool seqNo, const QDate& today) {
    buildTableText(table, set, kRdoDialect, title, seqNo, today);
}

void daoDy(TableText& table, platform::ResultSet& set, const QString& title, bool seqNo, const QDate& today) {
    buildTableText(table, set, kDaoDialect, title, seqNo, today);
}

}  // namespace velmora::core
