#pragma once
// Failures as values: a code for each failure the library itself describes, with the values that
// go into its words (a column name, a row count, a paper size), and a table that words each code
// in English (logs, the command line, what()) and in Chinese (the windows). A failure whose words
// come from elsewhere (a data driver, the file system, CUPS) is ErrorCode::Failure with those
// words as they came. Every exception the library throws is a platform::Error.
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
    ResultSetOpenFailed,   // the database's or driver's words
    NoResultSetKind,       //
    TableLoadFailed,       // the reason
    PaperTooSmall,         //
    FontDoesNotLineUp,     //
    PrintSettingsRefused,  // the settings' message
    PrintOutputRefused,    // the queue or file, the reason
    PrintFailed,           // the job's message
    PrintCancelled,        // documents sent, pages sent
    PrintNotConfirmed,     //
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
};

enum class Language { English, Chinese };

// The words of a code with its values in a language.
VELMORA_PLATFORM_EXPORT QString errorText(ErrorCode code, const QStringList& args, Language language);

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

// The words a window shows for any failure: a platform::Error's Chinese words, another
// exception's own text.
VELMORA_PLATFORM_EXPORT QString userWords(const std::exception& failure);

}  // namespace velmora::platform
