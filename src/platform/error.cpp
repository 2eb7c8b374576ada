/*
 * Turns an error code and a list of string values into one sentence, in English or in Chinese, and
 * builds the exceptions that carry them. The constant tables pair codes and file kinds with their
 * words, and errorText finds a code's row, picks the language and lets fill put the values into
 * the template. An Error fixes its English sentence as what() when it is constructed and keeps the
 * code and values, while userWords picks the words to show a person for any exception. withReason
 * joins the two by adding the words of a caught exception to the values of a new error. The tables
 * never change and the functions share no other state, so the calls need no order among
 * themselves.
 */
#include <Velmora/platform/error.h>

#include <algorithm>
#include <array>

namespace velmora::platform {

namespace {

// One row of the message table. Both templates read the same value list but may number it
// differently, so the order in which an error's values are given is a contract with both.
// DatabaseOpenFailed shows it: with the values "disk error" and "a.db" the English reads "disk
// error (a.db)", while the Chinese names %2, the file, first and %1 after it. Whoever reorders the
// values of a code has to check both strings.
struct Words {
    // The key that errorText searches for. The search stops at the first match, so a second row
    // with the same code would never be reached.
    ErrorCode code;
    // UTF-8 text. A place is a percent sign and one digit, so a template can reach nine values at
    // most; "%10" would be read as %1 followed by a plain 0.
    const char* english;  // %1, %2, ... are the values
    // May leave out values that the English uses, as SetOnlyAtRunTime does with its %1; fill
    // ignores a value that no place names. It may also use later ones: ResultSetOpenFailed has %1
    // in English and %2 here, so that each language gets a reason in its own words.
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
    Words{ErrorCode::ResultSetOpenFailed, "the result set could not be opened: %1", "无法打开结果集：%2"},
    Words{ErrorCode::NoResultSetKind, "no result set to print was given",
          "没有指定打印的结果集类型！程序不能正确运行，请修正。"},
    Words{ErrorCode::TableLoadFailed, "the table could not be loaded (%1)", "打印内容错误，请检查！（%2）"},
    Words{ErrorCode::PaperTooSmall, "the paper is too small: no table row fits a page", "纸张设置太小，无法打印，请重设！"},
    Words{ErrorCode::FontDoesNotLineUp, "the body font does not line up the table's rules; choose another font or size",
          "此种字体、此种字号打印出的表格线不齐，请换一种设置。"},
    Words{ErrorCode::PrintSettingsRefused, "the print settings were refused: %1", "打印设置有误：%2"},
    Words{ErrorCode::PrintOutputRefused, "cannot print to %1: %3", "无法打印到%2：%4"},
    Words{ErrorCode::PrintFailed, "the print failed: %1", "打印失败：%2"},
    Words{ErrorCode::PrintCancelled, "the print was cancelled after %1 document(s) of %2 page(s)",
          "打印已取消，此前已送出%1个打印文档，共%2页。"},
    Words{ErrorCode::PrintNotConfirmed, "the print settings were not confirmed; nothing was printed",
          "打印设置没有确认，没有打印。"},
    Words{ErrorCode::ColumnOutOfRange, "column index %1 out of range", "没有第%1列。"},
    Words{ErrorCode::NoCurrentRow, "no current row", "结果集没有当前行。"},
    Words{ErrorCode::RowCountTooLarge, "more rows than a 32-bit count can hold: %1", "结果集的%1行超出了32位计数的范围。"},
    Words{ErrorCode::ReadLimitReached, "reading stops at row %1: the result has more rows than a table can hold",
          "读到第%1行为止：结果集的行数超过了表格的限度。"},
    Words{ErrorCode::NoSqlStatement, "no SQL statement given", "没有指定 SQL 语句。"},
    Words{ErrorCode::NotAQuery, "the SQL statement is not a query", "该 SQL 语句不是查询。"},
    Words{ErrorCode::NoRowsReturned, "the statement returns no rows (only SELECT-like statements can be printed)",
          "该语句不返回行（只能打印 SELECT 一类的语句）。"},
    Words{ErrorCode::QueryFailed, "the query failed: %1", "查询失败：%1"},
    Words{ErrorCode::QueryHasNoSql, "the query has no SQL to run", "查询中没有可执行的 SQL。"},
    Words{ErrorCode::ReadingRowsFailed, "reading the query's rows failed: %1", "读取查询的行失败：%1"},
    Words{ErrorCode::QtDatabaseInvalid, "the Qt SQL database is not valid (no such connection or driver)",
          "Qt SQL 数据库无效（没有这个连接或驱动程序）。"},
    Words{ErrorCode::QtDatabaseNotOpen, "the Qt SQL database is not open: %1", "Qt SQL 数据库没有打开：%1"},
    Words{ErrorCode::CannotConnect, "cannot connect to %1: %2", "无法连接到 %1：%2"},
    Words{ErrorCode::OutOfMemory, "out of memory", "内存不足。"},
    Words{ErrorCode::CannotCheckStatement, "the server cannot check this statement before it runs: %1",
          "服务器不能在执行前检查该语句：%1"},
    Words{ErrorCode::FewerRowsThanCounted, "the query returned fewer rows than it did when counted",
          "查询返回的行数比统计时少。"},
    Words{ErrorCode::DatabaseCutOff, "the database file is shorter than its header says (%1 of %2 bytes): it was cut off (%3)",
          "数据库文件比其文件头所写的短（%1/%2字节），已被截断（%3）。"},
    Words{ErrorCode::HotJournal,
          "the database has an unfinished write left by a program that stopped (hot journal %1); it is read only after "
          "that write is rolled back, by opening the database once with write access",
          "数据库有一个中断的程序留下的未完成写入（日志 %1）；须先以可写方式打开一次数据库回滚该写入，才能读取。"},
    Words{ErrorCode::DatabaseDamaged, "%1 (%2)", "数据库文件已损坏：%1（%2）"},
    Words{ErrorCode::IntegrityCheckFailed, "the database failed its integrity check: %1 (%2)",
          "数据库没有通过完整性检查：%1（%2）"},
    Words{ErrorCode::OdbcSetupFailed, "cannot set up the ODBC environment", "无法建立 ODBC 环境。"},
    Words{ErrorCode::ConnectionClosed, "no more rows can be read: the connection was closed after an earlier failure",
          "不能再读取行：连接已在此前的失败后关闭。"},
    Words{ErrorCode::TableNotBuilt, "the table has not been built", "表格还没有生成。"},
    Words{ErrorCode::NegativeRowCount, "the result set reports %1 rows", "结果集报告的行数为%1。"},
    Words{ErrorCode::TableNotSized, "the table text has not been sized for the result set", "表格还没有按结果集确定大小。"},
    Words{ErrorCode::NoRoomForTotalsLine, "the table text has no room for a totals line", "表格已容纳不下合计行。"},
    Words{ErrorCode::NumberOverflow, "overflow: %1 does not fit a %2", "数值溢出：%1超出了%2的范围。"},
    Words{ErrorCode::LoadFailed, "the table could not be loaded", "打印内容错误，请检查！"},
    Words{ErrorCode::PaperTooSmallForLine,
          "the paper %1 × %2 twips (%3 × %4 mm) is too small: a line of %5 pt text does not fit a page",
          "纸张 %1 × %2 缇（%3 × %4 毫米）太小，一页放不下一行 %5 磅的文字。"},
    Words{ErrorCode::TooFewRowsPerPage, "a page holds %1 rows: the paper is too small", "每页可打印的行数为%1，纸张设置太小。"},
    Words{ErrorCode::OutputOverInput,
          "the PDF file %1 is the database being printed; printing would destroy it: choose another file with 纸 张",
          "PDF文件%1是正在打印的数据库，打印会毁掉它，请用“纸 张”另选一个文件。"},
    Words{ErrorCode::UnknownAnswer, "unknown answer \"%1\" (allowed: yes, no, ok, cancel)",
          "无法识别的回答“%1”（只能是 yes、no、ok、cancel）。"},
    Words{ErrorCode::PrinterSetupNeedsPerson, "the printer setup dialog needs a person; choose the printer with --printer",
          "打印机设置对话框需要有人操作；请用 --printer 选择打印机。"},
    Words{ErrorCode::FontChooserNeedsPerson,
          "the font chooser needs a person; set the fonts with --font-title/--font-date/--font-body",
          "字体对话框需要有人操作；请用 --font-title/--font-date/--font-body 设置字体。"},
    Words{ErrorCode::PdfChooserNeedsPerson, "there is no printer, and choosing a PDF file needs a person",
          "没有打印机，而选择 PDF 文件需要有人操作。"},
    Words{ErrorCode::NoSuchTableRow, "row %1 of the table does not exist", "表格第%1行不存在。"},
    Words{ErrorCode::ScaleSpansNoArea, "the scale %1, %2 – %3, %4 spans no area", "坐标系 %1, %2 – %3, %4 没有面积。"},
    Words{ErrorCode::LpNotInstalled, "the CUPS client program lp is not installed", "没有安装 CUPS 客户端程序 lp。"},
    Words{ErrorCode::HandOverStopped, "the hand-over to the printer queue %1 was stopped", "向打印队列%1交付作业已停止。"},
    Words{ErrorCode::QueueTimedOut, "the printer queue %1 did not take the job in time", "打印队列%1没有及时接收作业。"},
    Words{ErrorCode::LpDidNotStart, "the CUPS client program lp could not be started: %1", "无法启动 CUPS 客户端程序 lp：%1"},
    Words{ErrorCode::QueueRefusedJob, "the printer queue %1 refused the job: %2", "打印队列%1拒绝了作业：%2"},
    Words{ErrorCode::LpEndedWithStatus, "the printer queue %1 refused the job: lp ended with status %2",
          "打印队列%1拒绝了作业：lp 以状态%2结束。"},
    Words{ErrorCode::FontSizeNotValid, "font size %1 pt is not valid: it must be greater than 0", "字号%1磅无效，必须大于0。"},
    Words{ErrorCode::FontsNeedGui, "the fonts need a QGuiApplication", "字体需要 QGuiApplication。"},
    Words{ErrorCode::NoSetupDialog, "this printer has no setup dialog", "此打印机没有设置对话框。"},
    Words{ErrorCode::NotADatabaseUrl, "--db %1: not a database URL (%2)", "--db %1：不是数据库 URL（%2）"},
    Words{ErrorCode::ReadOnlyTransactionFailed, "cannot start a read-only transaction: %1", "无法开始只读事务：%1"},
    Words{ErrorCode::ConnectTimedOut,
          "cannot connect to %1: timeout expired (no answer within connect_timeout / PGCONNECT_TIMEOUT)",
          "无法连接到 %1：超时（connect_timeout / PGCONNECT_TIMEOUT 内没有应答）"},
    Words{ErrorCode::ConnectionLost, "the connection to the server was lost: %1", "与服务器的连接已断开：%1"},
    Words{ErrorCode::TransactionRefused, "the server refused the transaction: %1", "服务器拒绝了事务：%1"},
    Words{ErrorCode::StoppedBySignal, "stopped by signal %1", "已被信号%1停止。"},
    Words{ErrorCode::StoppedQueryCancelled, "stopped by signal %1 (the query was cancelled on the server)",
          "已被信号%1停止（服务器上的查询已取消）。"},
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
    Words{ErrorCode::WritingFileFailed, "writing %1 failed: %2", "写入“%1”失败：%2"},
    Words{ErrorCode::WritingSpoolFileFailed, "writing the spool file failed: %1", "写入打印缓存文件失败：%1"},
    Words{ErrorCode::WritingStandardOutputFailed, "writing standard output failed: %1", "写入标准输出失败：%1"},
    Words{ErrorCode::CannotCreateSpoolFile, "cannot create a spool file: %1", "无法创建打印缓存文件：%1"},
    Words{ErrorCode::CannotStartSpoolFile, "cannot start the spool file", "无法开始写入打印缓存文件。"},
    Words{ErrorCode::CannotCompleteSpoolFile, "cannot complete the spool file", "无法完成打印缓存文件。"},
    Words{ErrorCode::PdfWriterRefusedPage, "the PDF writer refused a new page", "PDF写入程序拒绝了新的一页。"},
    Words{ErrorCode::CannotWriteTextFile, "cannot write the text file %1: %2", "无法写入文本文件“%1”：%3"},
    Words{ErrorCode::CannotHoldStandardOutput, "cannot hold the output for standard output: %1",
          "无法暂存要送往标准输出的内容：%1"},
    Words{ErrorCode::TextFileNotCompleted, "the text file %1 could not be completed: %2; the file was not changed",
          "文本文件“%1”未能完成：%3；该文件未被改动。"},
    Words{ErrorCode::CannotWriteStandardOutput, "cannot write to standard output: %1", "无法写入标准输出：%1"},
    Words{ErrorCode::PdfWriterFailed, "the PDF file %1 could not be completed: the PDF writer failed; the file was not changed",
          "PDF文件“%1”未能完成：PDF写入程序出错；该文件未被改动。"},
    Words{ErrorCode::PdfFileNotCompleted, "the PDF file %1 could not be completed: %2; the file was not changed",
          "PDF文件“%1”未能完成：%3；该文件未被改动。"},
    Words{ErrorCode::CannotWritePdfFile, "cannot write the PDF file %1: %2", "无法写入PDF文件“%1”：%3"},
    Words{ErrorCode::CannotStartPdfFile, "cannot write the PDF file %1", "无法写入PDF文件“%1”。"},
    Words{ErrorCode::OdbcEnvironmentFailed, "ODBC environment: %1", "无法建立ODBC环境：%1"},
    Words{ErrorCode::OdbcConnectionFailed, "ODBC connection: %1", "无法建立ODBC连接：%1"},
    Words{ErrorCode::OdbcConnectFailed, "cannot connect: %1", "无法连接：%1"},
    Words{ErrorCode::CannotMakeReadOnly, "cannot make the session read-only: %1", "无法将会话设为只读：%1"},
    Words{ErrorCode::OdbcStatementFailed, "ODBC statement: %1", "无法建立ODBC语句：%1"},
    Words{ErrorCode::SqlFailed, "SQL failed: %1", "SQL 执行失败：%1"},
    Words{ErrorCode::CannotDescribeResult, "cannot describe the result: %1", "无法读取结果的列：%1"},
    Words{ErrorCode::CannotReadValue, "cannot read a value: %1", "无法读取一个值：%1"},
    Words{ErrorCode::CannotFetchRow, "cannot fetch a row: %1", "无法读取一行：%1"},
    Words{ErrorCode::NoPrinterAvailable, "no printer is available: choose a printer in the paper setup before printing",
          "没有可用的打印机，请用“纸 张”选择打印机后再打印。"},
    Words{ErrorCode::FileNamesDescriptor, "cannot write %1: it names the open descriptor %2, not a file",
          "无法写入“%1”：它指的是已打开的描述符%2，而不是文件。"},
    Words{ErrorCode::FileNotRegular, "cannot write %1: it is not a regular file", "无法写入“%1”：它不是普通文件。"},
    Words{ErrorCode::CannotCreateTemporary, "cannot create a temporary file beside %1: %2", "无法在“%1”旁边创建临时文件：%2"},
    Words{ErrorCode::CannotWriteFile, "cannot write %1: %2", "无法写入“%1”：%2"},
    Words{ErrorCode::FileNotOpened, "%1 was not opened for writing", "“%1”没有打开以供写入。"},
    Words{ErrorCode::WritingFile, "writing %1: %2", "写入“%1”失败：%2"},
    Words{ErrorCode::SyncingFileFailed, "writing %1: %2 (sync failed)", "写入“%1”失败：%2（同步到磁盘失败）"},
    Words{ErrorCode::CannotPutFileInPlace, "cannot put the finished file in place at %1: %2", "无法把写好的文件放到“%1”：%2"},
    Words{ErrorCode::PagePrinterNoTextMode,
          "the page printer cannot print to %1 in text mode: text mode is a device of its own, which the control's "
          "device slot puts in place (session::applyPrinterSetup)",
          "页式打印机不能以文本方式打印到“%1”：文本方式要换用文本方式打印机。"},
    Words{ErrorCode::SqliteFailed, "reading the database failed: %1", "读取数据库失败：%1"},
    Words{ErrorCode::DatabaseReadStopped, "reading the database was stopped", "读取数据库已停止。"},
    Words{ErrorCode::DatabaseOpenFailed, "%1 (%2)", "无法打开数据库文件“%2”：%1"},
    Words{ErrorCode::DatabaseUnreadable, "%1 (%2)", "读取数据库失败：%1（%2）"},
    Words{ErrorCode::DatabaseIsFolder, "the database %1 is a folder, not a database file",
          "无法读取数据库“%1”：它是一个文件夹，不是数据库文件。"},
    Words{ErrorCode::QueryFileIsFolder, "the query file %1 is a folder, not a query file",
          "无法读取查询文件“%1”：它是一个文件夹，不是查询文件。"},
    Words{ErrorCode::PasswordFileIsFolder, "the password file %1 is a folder, not a password file",
          "无法读取密码文件“%1”：它是一个文件夹，不是密码文件。"},
    Words{ErrorCode::DatabaseNotRegular, "the database %1 is not a regular file (it is %2)",
          "无法读取数据库“%1”：它不是普通文件（是%3）。"},
    Words{ErrorCode::QueryFileNotRegular, "the query file %1 is not a regular file (it is %2)",
          "无法读取查询文件“%1”：它不是普通文件（是%3）。"},
    Words{ErrorCode::PasswordFileNotRegular, "the password file %1 is not a regular file (it is %2)",
          "无法读取密码文件“%1”：它不是普通文件（是%3）。"},
    Words{ErrorCode::UnknownFailure, "an unknown failure", "未知错误"},
    Words{ErrorCode::NoQueueGiven, "no printer queue is given", "没有指定打印机队列"},
    Words{ErrorCode::NoFileGiven, "no file name is given", "没有指定文件名"},
    Words{ErrorCode::PrinterWritesNoPdf, "this printer cannot write a PDF file", "该打印机不能写PDF文件"},
    Words{ErrorCode::PrintCopiesOutOfRange, "the number of copies must be from 1 to 32767", "打印份数必须在1和32767之间"},
    Words{ErrorCode::RangeNotOffered, "the table has %1 page(s): pages %2 to %3 cannot be printed",
          "表格只有%1页，不能打印第%2至%3页"},
    Words{ErrorCode::NoDocumentSent, "no print document was sent", "没有送出任何打印文档"},
    Words{ErrorCode::LpstatNotInstalled, "no print service reachable: the CUPS client program lpstat is not installed",
          "无法连接打印服务：没有安装 CUPS 客户端程序 lpstat。"},
    Words{ErrorCode::CupsDidNotAnswer, "no print service reachable: the CUPS scheduler did not answer in time",
          "无法连接打印服务：CUPS 调度程序没有及时应答。"},
    Words{ErrorCode::CupsNotRunning, "no print service reachable (%1)", "无法连接打印服务（%1）"},
    Words{ErrorCode::FromPageOutOfRange, "the from page must be from 1 to %1; enter it again", "页号必须在１和%1之间，请重新输入。"},
    Words{ErrorCode::ToPageOutOfRange, "the to page must be from 1 to %1; enter it again", "页号必须在1和%1之间，请重新输入。"},
    Words{ErrorCode::ToPageBeforeFromPage, "the to page must not be before the from page; enter it again",
          "终止页号必须大于起始页号！请重新输入。"},
    Words{ErrorCode::NoFromPage, "enter the from page", "请输入起始页号。"},
    Words{ErrorCode::NoToPage, "enter the to page", "请输入终止页号。"},
    Words{ErrorCode::NoCopies, "enter the number of copies", "请输入打印份数。"},
    Words{ErrorCode::CopiesOutOfRange, "the number of copies must be from 0 to 32767; enter it again",
          "打印份数必须在0和32767之间，请重新输入。"},
};

// Names for special files, worded to stand inside a sentence. The English ones bring their article
// because a template such as DatabaseNotRegular reads "it is %2", which becomes "it is a FIFO".
// That template takes the Chinese name as %3, so an error of this sort needs both names among its
// values.
struct KindWords {
    // The key for fileKindWords, where again the first match wins.
    FileKind kind;
    // UTF-8, copied into the sentence as a value; fill does not look for places inside it.
    const char* english;
    // The Chinese name, without an article or a measure word, to follow "是" in the templates.
    const char* chinese;
};
// The order of the rows has no meaning, since the lookup compares kinds and does not index by
// them. A kind without a row gets an empty string.
constexpr std::array kFileKinds{
    KindWords{FileKind::Fifo, "a FIFO", "命名管道"},
    KindWords{FileKind::Socket, "a socket", "套接字"},
    KindWords{FileKind::CharacterDevice, "a character device", "字符设备"},
    KindWords{FileKind::BlockDevice, "a block device", "块设备"},
    KindWords{FileKind::Other, "not a file", "其他特殊文件"},
};

// The numbers hosts know from the control's container for its design-mode errors.
struct Numbered {
    // The code whose number is looked up by errorNumber.
    ErrorCode code;
    // Must not be 0, because errorNumber returns 0 for a code that has no number, and the two
    // cases could not be told apart.
    int number;
};
// Holds just the codes that have such a number. A new ErrorCode needs a row here only if hosts are
// to receive a number for it.
constexpr std::array kNumbers{
    Numbered{ErrorCode::SetOnlyAtRunTime, 382},
    Numbered{ErrorCode::ReadOnlyInDesign, 383},
};

// One pass over the template: a value holding "%2" stays as it is.
QString fill(const char* pattern, const QStringList& args) {
    // Decoded before the scan because the templates hold Chinese and signs such as "×", which take
    // several bytes in UTF-8. After this, one index step is one QChar, and the percent sign and
    // its digit are one QChar each.
    const QString words = QString::fromUtf8(pattern);
    QString out;
    // The scan runs over the template and never over the output, which is why inserted text is not
    // expanded again. With the template "%1 (%2)" and the values "bad %2" and "a.db" the result is
    // "bad %2 (a.db)".
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Looks one character ahead. The bounds test covers a template that ends in a percent
        // sign; digitValue() gives -1 for anything that is not a digit, so both cases fail the
        // test below.
        const int n = i + 1 < words.size() ? words.at(i + 1).digitValue() : -1;
        // Places count from 1, the list from 0. A place beyond the end of the list is not replaced
        // but left visible: "%3" with two values stays "%3" in the sentence. This also keeps at()
        // within its range.
        if (words.at(i) == QLatin1Char('%') && n >= 1 && n <= args.size()) {
            out += args.at(n - 1);
            // Steps over the digit; the loop's own increment steps over the percent sign. Without
            // this the digit would be printed after the value, "a.db1" for "%1".
            ++i;
        } else {
            // Ordinary text, and also a percent sign that starts no usable place. In that case the
            // digit after it is copied on the next round.
            out += words.at(i);
        }
    }
    return out;
}

// A driver's words on one line: every run of white space, line breaks among it, becomes one blank.
QString oneLine(const QString& words) { return words.simplified(); }

// Besides the ASCII breaks this knows the Unicode ones: next line, line separator and paragraph
// separator. QChar::isSpace() is true for all of them, and folded relies on that, because it looks
// for breaks only inside runs of white space. A character added here that is not white space would
// make folded trim the value but leave the break in it.
bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f') ||
           c == QChar(0x85) || c == QChar(0x2028) || c == QChar(0x2029);
}

// A value that spans lines, on one line: each run of white space holding a line break becomes one
// blank, and the ends are trimmed. A value on one line stays exactly as it is (a path with two
// blanks keeps them).
QString folded(const QString& value) {
    // The early return also keeps blanks at the ends, so " a  b " comes back unchanged. Trimming
    // applies only to a value that holds at least one break.
    if (std::none_of(value.begin(), value.end(), isLineBreak)) return value;
    // Trimming first leaves only runs that lie between words, so no blank is made from a break at
    // either end. A value of nothing but white space and breaks becomes empty, and the loop does
    // not run.
    const QString words = value.trimmed();
    QString out;
    // Enough for the whole result: a run is either copied at its length or shortened to one blank,
    // so the output cannot outgrow the trimmed text.
    out.reserve(words.size());
    // The header has no increment because each branch moves the index itself: by one for a visible
    // character, to the end of the run for white space. A new branch has to do the same or the
    // loop will not end.
    for (qsizetype i = 0; i < words.size();) {
        if (!words.at(i).isSpace()) {
            out += words.at(i++);
            continue;
        }
        // Starts on a character already known to be white space, so the inner loop advances at
        // least once and the outer loop makes progress.
        qsizetype end = i;
        // Reset for each run, so a break in one place does not shrink the blanks in another.
        bool breaks = false;
        // Goes to the end of the run even after a break is found, so that the indentation of the
        // following line is swallowed with it.
        for (; end < words.size() && words.at(end).isSpace(); ++end) breaks = breaks || isLineBreak(words.at(end));
        // For "two  blanks\n   next" the first run has no break and keeps its two blanks, while
        // the second, a break and three blanks, becomes one: "two  blanks next".
        out += breaks ? QString(QLatin1Char(' ')) : words.mid(i, end - i);
        i = end;
    }
    return out;
}

}  // namespace

// Works on a code and its values alone, with no Error object needed, which is what lets the Error
// constructor call it while its base class is still being set up. A value missing from the list
// shows up as its bare place in the sentence, not as a failure.
QString errorText(ErrorCode code, const QStringList& args, Language language) {
    // A copy, because the values may be folded below and the caller's list has to stay as it was
    // given.
    QStringList values = args;
    // Only the Chinese sentence has its values folded; in English a driver's message of several
    // lines keeps its line breaks. Folding the values before they are filled in leaves the
    // template's own spacing alone.
    if (language == Language::Chinese)
        for (QString& value : values) value = folded(value);
    // A plain search from the top, independent of the numeric order of the codes. Any language
    // other than English gets the Chinese template.
    for (const Words& w : kWords)
        if (w.code == code) return fill(language == Language::English ? w.english : w.chinese, values);
    // Reached for a code that has no row. The values are still shown, so "a.db" and "locked" give
    // "a.db locked"; without values the result is empty. A new code therefore compiles without a
    // row but loses its sentence.
    return values.join(QLatin1Char(' '));
}

// Gives the name as a value for a template, not a whole sentence. A caller that fills a template
// with a different place for each language calls this once per language.
QString fileKindWords(FileKind kind, Language language) {
    for (const KindWords& k : kFileKinds)
        if (k.kind == kind) return QString::fromUtf8(language == Language::English ? k.english : k.chinese);
    // An empty string marks a kind that is not in the table; put into a template it would leave a
    // gap, as in "it is ".
    return {};
}

// Reads the bytes as UTF-8 and hands over to the QString constructor, so both forms end with the
// same code and value list.
Error::Error(const std::string& words) : Error(QString::fromStdString(words)) {}

// For free words that have no template. They become what() unchanged and are also kept as the
// single value, where userWords finds them. They do not pass through fill, so a "%1" in them stays
// as written.
Error::Error(const QString& words)
    : std::runtime_error(words.toStdString()), code_(ErrorCode::Failure), args_{words} {}

// The base class takes the English sentence now, so what() stays fixed and works for code that
// knows only std::exception. The code and the unfolded values are kept beside it, because a
// sentence in the other language cannot be derived from the English one.
Error::Error(ErrorCode code, const QStringList& args)
    : std::runtime_error(errorText(code, args, Language::English).toStdString()), code_(code), args_(args) {}

// Adds two entries, first the reason's what() and then its userWords, so their places depend on
// how many values come before. With none, they are %1 and %2, as in TableLoadFailed; with one, %2
// and %3, as in CannotWriteTextFile; with two, %3 and %4, as in PrintOutputRefused. Adding a value
// ahead of them shifts both places, and both templates must follow.
QStringList withReason(QStringList values, const std::exception& reason) {
    // what() is decoded as UTF-8, the encoding in which the Error constructors store it. Both
    // forms are added whatever the language, since the language is chosen later, when the sentence
    // is formed.
    values << QString::fromUtf8(reason.what()) << userWords(reason);
    return values;
}

// Maps a code to the number a host expects: 382 for SetOnlyAtRunTime, 383 for ReadOnlyInDesign. It
// does not return the numeric value of the ErrorCode itself.
int errorNumber(ErrorCode code) {
    for (const Numbered& n : kNumbers)
        if (n.code == code) return n.number;
    // Means that the code has no number of its own, not that there was no error.
    return 0;
}

// Decides by the code, not by the exception's class, so it also works where only the code was
// passed on. A new code for a damaged file has to be added here by hand.
bool isDamagedDatabase(ErrorCode code) {
    // DatabaseUnreadable is left out on purpose of the distinction: it covers a locked database
    // and a file that is no database at all, neither of which means damage.
    return code == ErrorCode::DatabaseCutOff || code == ErrorCode::DatabaseDamaged || code == ErrorCode::IntegrityCheckFailed;
}

// Accepts any exception, so a handler for std::exception needs no case of its own for Error. The
// result is not always Chinese: free words and the words of foreign exceptions keep the language
// they were written in.
QString userWords(const std::exception& failure) {
    // A Failure has no sentence of its own in either language, so its first value is used
    // directly. value(0) gives an empty string when the list is empty, whereas what() would then
    // read "%1", the unfilled template. oneLine also shrinks double blanks inside a line, which
    // folded would keep.
    if (const auto* e = dynamic_cast<const Error*>(&failure))
        return e->code() == ErrorCode::Failure ? oneLine(e->args().value(0)) : e->chinese();
    // For exceptions that are not an Error, such as std::bad_alloc: there is no code to look up,
    // so what() is all there is to show.
    return oneLine(QString::fromUtf8(failure.what()));
}

}  // namespace velmora::platform
