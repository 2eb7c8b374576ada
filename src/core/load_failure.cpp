#include <Velmora/core/load_failure.h>

#include <QRegularExpression>

namespace velmora::core {

namespace {

// Failure texts of the table builder and the printer, and how the window says them. The
// builder's texts are written for logs and the command line; a user reads these.
struct Rendering {
    const char* pattern;
    const char* chinese;  // %1, %2, ... are the pattern's captures
};
constexpr Rendering kRenderings[] = {
    {R"re(^the result set has at least ([\d,]+) rows; a table holds at most ([\d,]+)$)re",
     "结果集至少有%1行，超过了表格最多%2行的限度。"},
    {R"re(^the result set has more than (\d+) rows$)re", "结果集超过了表格最多%1行的限度。"},
    {R"re(^column "(.*)" would be (\d+) cells wide; at most (\d+) are possible$)re",
     "“%1”列宽%2个字符，超过了最多%3个字符的限度。"},
    {R"re(^a value of column "(.*)" has (\d+) wide characters, more than the column's (\d+) cells$)re",
     "“%1”列的一个值有%2个字符宽，超过了该列的%3个字符。"},
    {R"re(^paper size (\S+) × (\S+) twips is not valid: both must be greater than 0$)re",
     "纸张尺寸 %1 × %2 缇无效：宽和高都必须大于0。"},
    {R"re(^paper size (\S+) × (\S+) twips is not valid: neither may exceed (\d+) twips.*$)re",
     "纸张尺寸 %1 × %2 缇无效：宽和高都不能超过%3缇。"},
    {R"re(^the result set has more rows than the (\d+) it counted$)re", "结果集的行数比统计时的%1行多。"},
    {R"re(^the result set to print is no longer there$)re", "要打印的结果集已不存在。"},
    {R"re(^the result set of kind (.*) is gone$)re", "%1结果集已不存在。"},
    {R"re(^no (RDO|DAO) (result set|recordset) to build the table from$)re", "没有可用来生成表格的%1结果集。"},
    {R"re(^table style (-?\d+) is not 0, 1 or 2$)re", "表格样式%1无效，只能是0、1或2。"},
    {R"re(^the result set has (\d+) rows, the table (\d+)$)re", "结果集现有%1行，与表格的%2行不符。"},
    {R"re(^a table of (\d+) rows has no room for a totals line$)re", "%1行的表格已容纳不下合计行。"},
    {R"re(^unable to open database file \((.*)\)$)re", "无法打开数据库文件“%1”。"},
    {R"re(^unable to open database file: no path given$)re", "没有指定数据库文件。"},
    {R"re(^the printer refused the paper size (\S+) × (\S+) twips$)re", "打印机不接受纸张尺寸 %1 × %2 缇。"},
};

}  // namespace

QString loadFailedText() { return QStringLiteral("打印内容错误，请检查！"); }

QString userReason(const QString& failure) {
    QString flat = failure;
    flat.replace(QRegularExpression(QStringLiteral("\\s*[\\r\\n]+\\s*")), QStringLiteral(" "));
    flat = flat.trimmed();
    for (const Rendering& r : kRenderings) {
        const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(r.pattern)).match(flat);
        if (!m.hasMatch()) continue;
        // One pass over the template, so that a captured name holding "%2" stays as it is.
        const QString pattern = QString::fromUtf8(r.chinese);
        QString text;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const int n = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
            if (pattern.at(i) == QLatin1Char('%') && n >= 1 && n <= m.lastCapturedIndex()) {
                text += m.captured(n);
                ++i;
            } else {
                text += pattern.at(i);
            }
        }
        return text;
    }
    return flat;
}

QString loadFailedMessage(const QString& failure) {
    const QString reason = userReason(failure);
    return reason.isEmpty() ? loadFailedText() : loadFailedText() + QLatin1Char('\n') + reason;
}

}  // namespace velmora::core
