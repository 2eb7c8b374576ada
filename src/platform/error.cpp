#include <Velmora/platform/error.h>

#include <array>

namespace velmora::platform {

namespace {

struct Words {
    ErrorCode code;
    const char* english;  // %1, %2, ... are the values
    const char* chinese;
};

// Every code the library raises, in both languages.
constexpr std::array kWords{
    Words{ErrorCode::Failure, "%1", "%1"},
    Words{ErrorCode::Cancelled, "cancelled", "已取消。"},
    Words{ErrorCode::NoDatabasePath, "unable to open database file: no path given", "没有指定数据库文件。"},
    Words{ErrorCode::CannotOpenDatabase, "unable to open database file (%1)", "无法打开数据库文件“%1”。"},
    Words{ErrorCode::TooManyRows, "the result set has at least %1 rows; a table holds at most %2",
          "结果集至少有%1行，超过了表格最多%2行的限度。"},
    Words{ErrorCode::MoreRowsThanNumbered, "the result set has more than %1 rows", "结果集超过了表格最多%1行的限度。"},
    Words{ErrorCode::MoreRowsThanCounted, "the result set has more rows than the %1 it counted", "结果集的行数比统计时的%1行多。"},
    Words{ErrorCode::ColumnTooWide, "column \"%1\" would be %2 cells wide; at most %3 are possible",
          "“%1”列宽%2个字符，超过了最多%3个字符的限度。"},
    Words{ErrorCode::ValueTooWide, "a value of column \"%1\" has %2 wide characters, more than the column's %3 cells",
          "“%1”列的一个值有%2个字符宽，超过了该列的%3个字符。"},
    Words{ErrorCode::PaperSizeNotPositive, "paper size %1 × %2 twips is not valid: both must be greater than 0",
          "纸张尺寸 %1 × %2 缇无效：宽和高都必须大于0。"},
    Words{ErrorCode::PaperSizeTooLarge, "paper size %1 × %2 twips is not valid: neither may exceed %3 twips (200 inches)",
          "纸张尺寸 %1 × %2 缇无效：宽和高都不能超过%3缇。"},
    Words{ErrorCode::ResultSetGone, "the result set to print is no longer there", "要打印的结果集已不存在。"},
    Words{ErrorCode::ResultSetKindGone, "the result set of kind %1 is gone", "%1结果集已不存在。"},
    Words{ErrorCode::NoResultSetToBuild, "no %1 %2 to build the table from", "没有可用来生成表格的%1结果集。"},
    Words{ErrorCode::StyleOutOfRange, "table style %1 is not 0, 1 or 2", "表格样式%1无效，只能是0、1或2。"},
    Words{ErrorCode::RowCountChanged, "the result set has %1 rows, the table %2", "结果集现有%1行，与表格的%2行不符。"},
    Words{ErrorCode::NoRoomForTotals, "a table of %1 rows has no room for a totals line", "%1行的表格已容纳不下合计行。"},
    Words{ErrorCode::SetOnlyAtRunTime, "%1 can be set only at run time", "只能在运行时设置该属性"},
    Words{ErrorCode::ReadOnlyInDesign, "%1 is read-only at design time", "该属性在设计时为只读"},
    Words{ErrorCode::OnlyOneStatement, "only one SQL statement is allowed", "只允许一条 SQL 语句。"},
    Words{ErrorCode::ResultSetOpenFailed, "the result set could not be opened: %1", "无法打开结果集：%1"},
    Words{ErrorCode::NoResultSetKind, "no result set to print was given",
          "没有指定打印的结果集类型！程序不能正确运行，请修正。"},
    Words{ErrorCode::TableLoadFailed, "the table could not be loaded (%1)", "打印内容错误，请检查！（%1）"},
    Words{ErrorCode::PaperTooSmall, "the paper is too small: no table row fits a page", "纸张设置太小，无法打印，请重设！"},
    Words{ErrorCode::FontDoesNotLineUp, "the body font does not line up the table's rules; choose another font or size",
          "此种字体、此种字号打印出的表格线不齐，请换一种设置。"},
    Words{ErrorCode::PrintSettingsRefused, "the print settings were refused: %1", "打印设置有误：%1"},
    Words{ErrorCode::PrintOutputRefused, "cannot print to %1: %2", "无法打印到“%1”：%2"},
    Words{ErrorCode::PrintFailed, "the print failed: %1", "打印失败：%1"},
    Words{ErrorCode::PrintCancelled, "the print was cancelled after %1 document(s) of %2 page(s)",
          "打印已取消，此前已送出%1个打印文档，共%2页。"},
    Words{ErrorCode::PrintNotConfirmed, "the print settings were not confirmed; nothing was printed",
          "打印设置没有确认，没有打印。"},
    Words{ErrorCode::NoDefaultQueue, "there is no default printer queue", "没有默认的打印机队列。"},
    Words{ErrorCode::NoSuchQueue, "there is no printer queue named \"%1\"", "没有名为“%1”的打印机队列。"},
    Words{ErrorCode::PdfFileFolderMissing, "cannot write the PDF file %1: the folder %2 does not exist",
          "无法写入PDF文件“%1”：文件夹“%2”不存在。"},
    Words{ErrorCode::PdfFileIsFolder, "cannot write the PDF file %1: it is a folder", "无法写入PDF文件“%1”：它是一个文件夹。"},
    Words{ErrorCode::PdfFileNotRegular, "cannot write the PDF file %1: it is not a regular file",
          "无法写入PDF文件“%1”：它不是普通文件。"},
    Words{ErrorCode::PdfFileNotWritable, "cannot write the PDF file %1: permission denied", "无法写入PDF文件“%1”：没有权限。"},
    Words{ErrorCode::TextFileFolderMissing, "cannot write the text file %1: the folder %2 does not exist",
          "无法写入文本文件“%1”：文件夹“%2”不存在。"},
    Words{ErrorCode::TextFileIsFolder, "cannot write the text file %1: it is a folder", "无法写入文本文件“%1”：它是一个文件夹。"},
    Words{ErrorCode::TextFileNotRegular, "cannot write the text file %1: it is not a regular file",
          "无法写入文本文件“%1”：它不是普通文件。"},
    Words{ErrorCode::TextFileNotWritable, "cannot write the text file %1: permission denied", "无法写入文本文件“%1”：没有权限。"},
    Words{ErrorCode::NoPdfFileName, "no PDF file name is given", "没有给出PDF文件名。"},
    Words{ErrorCode::NoTextFileName, "no text file name is given", "没有给出文本文件名。"},
    Words{ErrorCode::NoPageOutput, "no printer is chosen: choose a CUPS printer queue or a PDF file",
          "没有选择打印机：请选择CUPS打印机队列或PDF文件。"},
    Words{ErrorCode::NoTextModeOutput, "no printer is chosen: choose a printer queue or a text file for text mode",
          "没有选择打印机：文本方式请选择打印机队列或文本文件。"},
    Words{ErrorCode::TextModeQueueOnly, "this printer prints in text mode to a queue only; PDF printing needs the system printer",
          "该打印机只能以文本方式打印到打印机队列；PDF打印需要系统打印机。"},
    Words{ErrorCode::TextModeWritesNoPdf,
          "text mode sends printer commands, not PDF, so it cannot write the PDF file %1: choose a printer queue or a text file",
          "文本方式送出的是打印机命令而不是PDF，不能写入PDF文件“%1”：请选择打印机队列或文本文件。"},
    Words{ErrorCode::CarriageNotOffered, "a carriage of %1 columns is not offered: it is %2 or %3 columns",
          "没有%1列的字车：只有%2列或%3列。"},
    Words{ErrorCode::TextModePaperWidth, "paper width %1 twips is not valid: it must be greater than 0",
          "纸张宽度%1缇无效：必须大于0。"},
    Words{ErrorCode::TextModePaperHeight, "paper height %1 twips is not valid for a text-mode printer: it must be from 1 to %2 twips",
          "纸张高度%1缇对文本方式打印机无效：必须在1到%2缇之间。"},
};

// One pass over the template: a value holding "%2" stays as it is.
QString fill(const char* pattern, const QStringList& args) {
    const QString words = QString::fromUtf8(pattern);
    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const int n = i + 1 < words.size() ? words.at(i + 1).digitValue() : -1;
        if (words.at(i) == QLatin1Char('%') && n >= 1 && n <= args.size()) {
            out += args.at(n - 1);
            ++i;
        } else {
            out += words.at(i);
        }
    }
    return out;
}

// A driver's words on one line: every run of white space, line breaks among it, becomes one blank.
QString oneLine(const QString& words) { return words.simplified(); }

}  // namespace

QString errorText(ErrorCode code, const QStringList& args, Language language) {
    for (const Words& w : kWords)
        if (w.code == code) return fill(language == Language::English ? w.english : w.chinese, args);
    return args.join(QLatin1Char(' '));
}

Error::Error(const std::string& words) : Error(QString::fromStdString(words)) {}

Error::Error(const QString& words)
    : std::runtime_error(words.toStdString()), code_(ErrorCode::Failure), args_{words} {}

Error::Error(ErrorCode code, const QStringList& args)
    : std::runtime_error(errorText(code, args, Language::English).toStdString()), code_(code), args_(args) {}

QString userWords(const std::exception& failure) {
    if (const auto* e = dynamic_cast<const Error*>(&failure))
        return e->code() == ErrorCode::Failure ? oneLine(e->args().value(0)) : e->chinese();
    return oneLine(QString::fromUtf8(failure.what()));
}

}  // namespace velmora::platform
