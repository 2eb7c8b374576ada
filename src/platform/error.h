#pragma once
// Failures as values: a code with the values that go into its words (a column name, a row count,
// a paper size), and a table that words each code in English (logs, the command line, what()) and
// in Chinese (the windows). A failure without a code of its own is ErrorCode::Failure carrying its
// words as they were given: a foreign component's whole text that the library only passes on (an
// exception of Qt's or the standard library's, a test double's). Every exception the library
// throws is a platform::Error.
#include <Velmora/velmora_platform_export.h>

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace velmora::platform {

enum class ErrorCode {
    Failure,               // the words as they came: args[0]
    Cancelled,             // the user cancelled a common dialog
    NoDatabasePath,        //
    CannotOpenDatabase,    // path
    TooManyRows,           // rows (at least), the most a table holds
    MoreRowsThanNumbered,  // the most a table holds
    MoreRowsThanCounted,   // rows counted
    ColumnTooWide,         // column, cells, the most possible
    ValueTooWide,          // column, wide characters, the column's cells
    PaperSizeNotPositive,  // width, height (twips)
    PaperSizeTooLarge,     // width, height, the most (twips)
    ResultSetGone,         //
    ResultSetKindGone,     // kind
    NoResultSetToBuild,    // kind ("RDO", "DAO"), its noun ("result set", "recordset")
    StyleOutOfRange,       // style
    RowCountChanged,       // rows now, rows of the table
    NoRoomForTotals,       // rows
    SetOnlyAtRunTime,      // property (the control's error 382)
    ReadOnlyInDesign,      // property (the control's error 383)
    OnlyOneStatement,      // a query text with a second statement
    ResultSetOpenFailed,   // the reason in English, in Chinese (withReason)
    NoResultSetKind,       //
    TableLoadFailed,       // the reason in English, in Chinese (withReason)
    PaperTooSmall,         //
    FontDoesNotLineUp,     //
    PrintSettingsRefused,  // the refusal in English, in Chinese (withReason)
    PrintOutputRefused,    // the queue or file in English, in Chinese, then the reason in both (withReason)
    PrintFailed,           // the job's message in English, in Chinese
    PrintCancelled,        // documents sent, pages sent
    PrintNotConfirmed,     //
    ColumnOutOfRange,      // column index
    NoCurrentRow,          //
    RowCountTooLarge,      // rows
    ReadLimitReached,      // the row reading stops at
    NoSqlStatement,        //
    NotAQuery,             //
    NoRowsReturned,        //
    QueryFailed,           // the database's or driver's words
    QueryHasNoSql,         //
    ReadingRowsFailed,     // the driver's words
    QtDatabaseInvalid,     //
    QtDatabaseNotOpen,     // the driver's words
    CannotConnect,         // the server as shown (no password), the driver's words
    OutOfMemory,           //
    CannotCheckStatement,  // the server's words
    FewerRowsThanCounted,  //
    DatabaseCutOff,        // bytes in the file, bytes its header says, path
    HotJournal,            // path of the journal
    DatabaseDamaged,       // the database's words, path
    IntegrityCheckFailed,  // the check's words, path
    OdbcSetupFailed,       //
    ConnectionClosed,      //
    TableNotBuilt,         //
    NegativeRowCount,      // rows the result set reports
    TableNotSized,         //
    NoRoomForTotalsLine,   //
    NumberOverflow,        // the value, the type it does not fit
    LoadFailed,            // (the window's load message; its reason follows on the next line)
    PaperTooSmallForLine,  // paper width, height (twips), width, height (mm), the font's points
    TooFewRowsPerPage,     // rows a page holds
    OutputOverInput,       // the PDF file that is the database being printed
    UnknownAnswer,         // the answer given
    PrinterSetupNeedsPerson,  //
    FontChooserNeedsPerson,   //
    PdfChooserNeedsPerson,    //
    NoSuchTableRow,        // the row's index
    ScaleSpansNoArea,      // left, top, right, bottom
    LpNotInstalled,        //
    HandOverStopped,       // queue
    QueueTimedOut,         // queue
    LpDidNotStart,         // the system's words
    QueueRefusedJob,       // queue, lp's words
    LpEndedWithStatus,     // queue, exit status
    FontSizeNotValid,      // points
    FontsNeedGui,          //
    NoSetupDialog,         //
    NotADatabaseUrl,       // the URL (password masked), the forms a URL takes
    ReadOnlyTransactionFailed,  // the server's words
    ConnectTimedOut,       // the server as shown
    ConnectionLost,        // the driver's words
    TransactionRefused,    // the server's words
    StoppedBySignal,       // the signal's number
    StoppedQueryCancelled, // the signal's number
    NoDefaultQueue,        //
    NoSuchQueue,           // the queue's name
    PdfFileFolderMissing,  // the file, its folder
    PdfFileIsFolder,       // the file
    PdfFileNotRegular,     // the file
    PdfFileNotWritable,    // the file
    TextFileFolderMissing, // the file, its folder
    TextFileIsFolder,      // the file
    TextFileNotRegular,    // the file
    TextFileNotWritable,   // the file
    NoPdfFileName,         //
    NoTextFileName,        //
    NoPageOutput,          //
    NoTextModeOutput,      //
    TextModeQueueOnly,     //
    TextModeWritesNoPdf,   // the file
    CarriageNotOffered,    // the columns asked, the narrow carriage, the wide one
    TextModePaperWidth,    // the width (twips)
    TextModePaperHeight,   // the height, the most (twips)
    WritingFileFailed,     // the file, the system's reason
    WritingSpoolFileFailed,   // the system's reason
    WritingStandardOutputFailed,  // the system's reason
    CannotCreateSpoolFile, // the system's reason
    CannotStartSpoolFile,  //
    CannotCompleteSpoolFile,  //
    PdfWriterRefusedPage,  //
    CannotWriteTextFile,   // the file, the reason in English, in Chinese (withReason)
    CannotHoldStandardOutput,  // the system's reason
    TextFileNotCompleted,  // the file, the reason in English, in Chinese (withReason)
    CannotWriteStandardOutput,  // the system's reason
    PdfWriterFailed,       // the file
    PdfFileNotCompleted,   // the file, the reason in English, in Chinese (withReason)
    CannotWritePdfFile,    // the file, the reason in English, in Chinese (withReason)
    CannotStartPdfFile,    // the file
    OdbcEnvironmentFailed, // the driver's words
    OdbcConnectionFailed,  // the driver's words
    OdbcConnectFailed,     // the driver's words
    CannotMakeReadOnly,    // the driver's words
    OdbcStatementFailed,   // the driver's words
    SqlFailed,             // the driver's words
    CannotDescribeResult,  // the driver's words
    CannotReadValue,       // the driver's words
    CannotFetchRow,        // the driver's words
    NoPrinterAvailable,    //
    FileNamesDescriptor,   // the file, the descriptor's number
    FileNotRegular,        // the file
    CannotCreateTemporary, // the file, the system's reason
    CannotWriteFile,       // the file, the system's reason
    FileNotOpened,         // the file
    WritingFile,           // the file, the system's reason
    SyncingFileFailed,     // the file, the system's reason
    CannotPutFileInPlace,  // the file, the system's reason
    PagePrinterNoTextMode, // the queue
    SqliteFailed,          // SQLite's words
    DatabaseReadStopped,   // (a stop request interrupted SQLite)
    DatabaseOpenFailed,    // SQLite's words, path
    DatabaseUnreadable,    // SQLite's words, path
    DatabaseIsFolder,      // path
    QueryFileIsFolder,     // path
    PasswordFileIsFolder,  // path
    DatabaseNotRegular,    // path, what it is in English, in Chinese (fileKindWords)
    QueryFileNotRegular,   // path, what it is in English, in Chinese (fileKindWords)
    PasswordFileNotRegular,  // path, what it is in English, in Chinese (fileKindWords)
    UnknownFailure,        // (an exception that says nothing about itself)
    NoQueueGiven,          //
    NoFileGiven,           //
    PrinterWritesNoPdf,    //
    PrintCopiesOutOfRange, //
    RangeNotOffered,       // pages of the table, from page, to page
    NoDocumentSent,        //
    LpstatNotInstalled,    //
    CupsDidNotAnswer,      //
    CupsNotRunning,        // lpstat's words
    FromPageOutOfRange,    // pages of the table (the print settings' messages, as the dialog shows them)
    ToPageOutOfRange,      // pages of the table
    ToPageBeforeFromPage,  //
    NoFromPage,            //
    NoToPage,              //
    NoCopies,              //
    CopiesOutOfRange,      //
};
// The last code: a table over every code runs to it.
inline constexpr ErrorCode kLastErrorCode = ErrorCode::CopiesOutOfRange;

enum class Language { English, Chinese };

// The words of a code with its values in a language. The Chinese words are made for a window: a
// value that spans lines (a driver's "ERROR: …\nDETAIL: …\n") is folded onto one line there,
// while the English words keep it as it came.
VELMORA_PLATFORM_EXPORT QString errorText(ErrorCode code, const QStringList& args, Language language);

// What a path names when it is not a regular file: the values of the *NotRegular codes.
enum class FileKind { Fifo, Socket, CharacterDevice, BlockDevice, Other };
VELMORA_PLATFORM_EXPORT QString fileKindWords(FileKind kind, Language language);

class VELMORA_PLATFORM_EXPORT Error : public std::runtime_error {
public:
    // A failure in words from elsewhere (ErrorCode::Failure).
    explicit Error(const std::string& words);
    explicit Error(const char* words) : Error(std::string(words)) {}
    explicit Error(const QString& words);
    Error(ErrorCode code, const QStringList& args);

    ErrorCode code() const noexcept { return code_; }
    const QStringList& args() const noexcept { return args_; }
    // The words for a user of the windows: Chinese for the library's own failures, the words as
    // they came otherwise.
    QString chinese() const { return errorText(code_, args_, Language::Chinese); }

private:
    ErrorCode code_;
    QStringList args_;
};

// The user cancelled a common dialog (printer setup, font chooser): callers treat it as a cancel.
class VELMORA_PLATFORM_EXPORT Cancelled : public Error {
public:
    Cancelled() : Error(ErrorCode::Cancelled, {}) {}
};

// `values` followed by the words of `reason` in English and in Chinese: the values of a code whose
// reason is itself a failure with a code (a file that could not be written).
VELMORA_PLATFORM_EXPORT QStringList withReason(QStringList values, const std::exception& reason);

// The number a host reads for a code (Velmora::lastErrorNumber()): 382 for SetOnlyAtRunTime, 383
// for ReadOnlyInDesign, 0 for every other code.
VELMORA_PLATFORM_EXPORT int errorNumber(ErrorCode code);

// A database file that does not read back as what it claims to be (cut off, damaged, failing its
// integrity check).
VELMORA_PLATFORM_EXPORT bool isDamagedDatabase(ErrorCode code);

// The words a window shows for any failure: a platform::Error's Chinese words, another
// exception's own text.
VELMORA_PLATFORM_EXPORT QString userWords(const std::exception& failure);

}  // namespace velmora::platform
