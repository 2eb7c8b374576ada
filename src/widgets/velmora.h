#pragma once
// Velmora: the embeddable table-print control. A host places it on a window, sets its properties
// (fonts, colours, style, paper, title, switches), assigns a result set to DyReslutset and calls
// FormShow, which fills the control's own print state record and opens the preview window 打印,
// or printDirect, which prints without any window or question.
//
// Each control has its own print state record and its own printer: two controls on one window,
// each with its preview open, never see each other's paper, fonts, title or table. The preview
// window keeps them while it is open, also after its control is gone.
//
// The members stand in the order of the control's interface: ShowAbout, FormShow, then the fifteen
// properties. Each property is a Q_PROPERTY under its own name, so a host or Qt Designer can read
// it through the meta-object; its description text is the class info "Description:<name>".
//
// No exception leaves a public member. Every member that can fail records how its last call
// ended: isValid() is false after a failure, lastError() gives the message in Chinese, the language
// of the control's windows (the window's own message when the preview could not load; words that
// come from a database driver or CUPS are quoted as they came), lastErrorCode() the
// platform::ErrorCode for programs, lastErrorNumber() the numbered error (382, 383) or 0. A print
// from the preview window that did not end as asked records its outcome the same way.
// Run-time-only properties (the three result sets and AboutEnable) refuse writes in design mode
// that way, with error 382 or 383, and store nothing.
//
// Hosts that have no result set object of their own let the control open one: openSqlite,
// openOdbc and openQuery build it (owned by the control), assign it to DyReslutset and return
// false with the reason in lastError() when the database or the query fails.
//
// Signals: printed(pages) after a print from the preview window or printDirect sent documents,
// whether it ran to its end or was cancelled or failed part way (the pages of the documents sent:
// pages answered No or never reached do not count), closed() when the preview window has closed.
// Each property has a NOTIFY signal <name>Changed, emitted when a write changed the value;
// propertyChanged(name), the container's notification, follows every write, equal or not.
//
// Qt's own dialogs that the control opens (font chooser, printer setup, file chooser) are in
// Chinese while they are shown; the control installs no translator for the host's widgets. A host
// that wants Qt's Chinese for itself calls platform::installQtChineseTranslator() once.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/session/context.h>
#include <Velmora/session/direct_print.h>
#include <Velmora/session/velmora_properties.h>

#include <QFont>
#include <QObject>
#include <QSqlQuery>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

namespace velmora::output {
class Printer;
}  // namespace velmora::output
namespace velmora::platform {
enum class ErrorCode;  // platform/error.h
}  // namespace velmora::platform
namespace velmora::session {
class PropertyBag;
struct PrintResult;
}  // namespace velmora::session

namespace velmora::widgets {

class AboutBox;
class PreviewWindow;

class VELMORA_WIDGETS_EXPORT Velmora : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("Description", "Ormilo控件")
    Q_CLASSINFO("AboutMember", "ShowAbout")
    Q_CLASSINFO("Description:fntBT", "返回/设置表格标题使用的字体对象。")
    Q_CLASSINFO("Description:fntBR", "返回/设置表格日期使用的字体对象。")
    Q_CLASSINFO("Description:fntBB", "返回/设置表格内容使用的字体对象。")
    Q_CLASSINFO("Description:ForeColor", "返回/设置表格文本屏幕显示的前景色。")
    Q_CLASSINFO("Description:intBYS",
                "返回/设置表格的样式。取值为\r\n    0.不分页的连续表格,\r\n    1.分页单标题,\r\n    2.分页多标题。")
    Q_CLASSINFO("Description:BackColor", "返回/设置表格文本屏幕显示的背景色。")
    Q_CLASSINFO("Description:lonYW", "返回/设置打印纸张的宽度。")
    Q_CLASSINFO("Description:lonYH", "返回/设置打印纸张的长度。")
    Q_CLASSINFO("Description:strBgBT", "返回/设置表格的标题。")
    Q_CLASSINFO("Description:bolBgXH", "返回/设置是否自动添加顺序号。")
    Q_CLASSINFO("Description:DyReslutset", "需要打印的结果集.")
    Q_CLASSINFO("Description:bolBgJD", "返回/设置是否使用表格简单打印方式。")
    // Members a host's object browser hides.
    Q_CLASSINFO("Hidden", "RdoReslutset,DaoReslutset,AboutEnable")

    Q_PROPERTY(QFont fntBT READ fntBT WRITE setFntBT NOTIFY fntBTChanged)
    Q_PROPERTY(QFont fntBR READ fntBR WRITE setFntBR NOTIFY fntBRChanged)
    Q_PROPERTY(QFont fntBB READ fntBB WRITE setFntBB NOTIFY fntBBChanged)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor NOTIFY ForeColorChanged)
    // 16-bit in storage; int here because property editors handle int.
    Q_PROPERTY(int intBYS READ intBYSAsInt WRITE writeIntBYS NOTIFY intBYSChanged)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor NOTIFY BackColorChanged)
    Q_PROPERTY(int lonYW READ lonYW WRITE setLonYW NOTIFY lonYWChanged)
    Q_PROPERTY(int lonYH READ lonYH WRITE setLonYH NOTIFY lonYHChanged)
    Q_PROPERTY(QString strBgBT READ strBgBT WRITE setStrBgBT NOTIFY strBgBTChanged)
    Q_PROPERTY(bool bolBgXH READ bolBgXH WRITE setBolBgXH NOTIFY bolBgXHChanged)
    Q_PROPERTY(QObject* RdoReslutset READ RdoReslutset WRITE writeRdoReslutset NOTIFY RdoReslutsetChanged DESIGNABLE false STORED false)
    Q_PROPERTY(QObject* DaoReslutset READ DaoReslutset WRITE writeDaoReslutset NOTIFY DaoReslutsetChanged DESIGNABLE false STORED false)
    Q_PROPERTY(QObject* DyReslutset READ DyReslutset WRITE writeDyReslutset NOTIFY DyReslutsetChanged DESIGNABLE false STORED false)
    Q_PROPERTY(bool AboutEnable READ AboutEnable WRITE writeAboutEnable NOTIFY AboutEnableChanged DESIGNABLE false STORED false)
    Q_PROPERTY(bool bolBgJD READ bolBgJD WRITE setBolBgJD NOTIFY bolBgJDChanged)
    // How long openSqlite waits in all for another program's write lock on the database,
    // milliseconds (run time only, not stored; 0: no wait).
    Q_PROPERTY(int busyTimeout READ busyTimeout WRITE setBusyTimeout NOTIFY busyTimeoutChanged DESIGNABLE false STORED false)

public:
    // Face size, twips.
    static constexpr int kWidthTwips = 450;
    static constexpr int kHeightTwips = 420;
    // The lock wait of openSqlite until setBusyTimeout is called, milliseconds.
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    // A new control takes its creation defaults (InitProperties) from the ambient font.
    explicit Velmora(QWidget* parent = nullptr);
    ~Velmora() override;

    // 1. Shows the About box modally; afterwards unloads it and empties its instance slot.
    Q_INVOKABLE void ShowAbout();
    // 2. Fills the control's print state record from the properties and opens the control's
    // preview window (an open one is brought forward without loading it again). When the
    // body font is the host's font (the ambient font) and does not line up the table (a digit not
    // half as wide as "田", box-drawing characters not as wide), the table body is printed in 宋体
    // instead, at the same size.
    Q_INVOKABLE void FormShow();

    // Prints the result set without any window or question, the properties taken as FormShow
    // takes them: to a CUPS queue or a PDF file, or in text mode to a queue or a file, with the
    // request's copies and page range. Every question of the job gets its default answer (print
    // now: Yes, load the paper: OK). Returns what was sent; on any refusal or failure also
    // isValid() false with the reason in lastError()/lastErrorCode() (documents sent before a
    // failure are counted). printed(pages) follows when documents were sent. An open preview
    // window is not touched: the print works on a record and printer of its own.
    session::DirectPrintResult printDirect(const session::DirectPrint& request);

    // The preview window FormShow opened, while it is open; the About box ShowAbout shows, while
    // it is shown.
    PreviewWindow* previewWindow() const;
    AboutBox* aboutBox() const;

    // The control's own print state record, its device slot (made on first use) and the UI seam,
    // as its preview window works on them; printer() is the device in the slot now, which the
    // printer setup dialog replaces when text mode is switched on or off. A host's own setup choice
    // goes through session::applyPrinterSetup(*context().devices, choice), which switches the device;
    // the page printer itself refuses a text-mode choice.
    session::Context context() const;
    core::打印专用& printState() const;
    output::Printer& printer() const;

    // How the last call of a member that can fail ended (see the top of this file).
    bool isValid() const;
    QString lastError() const;
    // The code of the last failure; none after a call that succeeded.
    std::optional<platform::ErrorCode> lastErrorCode() const;
    int lastErrorNumber() const;

    // Opens a result set the control owns and assigns it to DyReslutset; a result set opened
    // earlier this way is released. On failure nothing is assigned, the result set assigned
    // before stays, and the call returns false with the reason in lastError().
    // SQLite: the database file is opened read-only, the SQL is one statement returning rows; a
    // lock held by another program is waited for busyTimeout() milliseconds.
    bool openSqlite(const QString& databasePath, const QString& sql);
    // ODBC: any unixODBC data source or driver connection string.
    bool openOdbc(const QString& connectionString, const QString& sql);
    // Qt SQL: a query that has run, or a prepared one, which runs here. The query is handed over,
    // as QSqlQuery is not meant to be copied: openQuery(std::move(query)) or a temporary. Its rows
    // are read at once, through to the end. The host's QSqlQuery object is not emptied: it stays
    // active on its connection, positioned after its last row, until the host calls finish() or
    // clear() on it, runs another query with it, or lets it go.
    bool openQuery(QSqlQuery&& query);

    // 3–17. Properties. Setters store the value unchanged, without range checks, emit the
    // property's NOTIFY signal when the value changed, and then propertyChanged with the
    // property's name (on every write, equal or not).
    QFont fntBT() const;
    void setFntBT(const QFont& font);
    QFont fntBR() const;
    void setFntBR(const QFont& font);
    QFont fntBB() const;
    void setFntBB(const QFont& font);
    std::uint32_t ForeColor() const;  // 0x00BBGGRR
    void setForeColor(std::uint32_t bgr);
    std::int16_t intBYS() const;
    void setIntBYS(std::int16_t style);
    std::uint32_t BackColor() const;
    void setBackColor(std::uint32_t bgr);
    std::int32_t lonYW() const;
    void setLonYW(std::int32_t twips);
    std::int32_t lonYH() const;
    void setLonYH(std::int32_t twips);
    QString strBgBT() const;
    void setStrBgBT(const QString& title);
    bool bolBgXH() const;
    void setBolBgXH(bool on);
    // Run-time-only: in design mode these record error 383 and store nothing.
    QObject* RdoReslutset() const;
    void setRdoReslutset(QObject* set);
    QObject* DaoReslutset() const;
    void setDaoReslutset(QObject* set);
    QObject* DyReslutset() const;
    void setDyReslutset(QObject* set);
    // Run-time-only: in design mode records error 382 and stores nothing.
    bool AboutEnable() const;
    void setAboutEnable(bool on);
    bool bolBgJD() const;
    void setBolBgJD(bool on);
    // The lock wait of openSqlite, milliseconds; a negative value counts as 0.
    int busyTimeout() const;
    void setBusyTimeout(int milliseconds);

    // Design mode versus run mode of the container (set by the Designer plugin).
    bool designMode() const;
    void setDesignMode(bool on);

    // The container's ambient font: the parent widget's font, else the application's.
    QFont ambientFont() const;

    // Container events: creation defaults, loading from and saving to a property store. They set
    // the stored values directly and notify nothing.
    void InitProperties();
    void ReadProperties(session::PropertyBag& bag);
    void WriteProperties(session::PropertyBag& bag) const;

    // All stored values at once.
    const session::VelmoraProperties& properties() const;

    // The description text of a member ("" for the control itself), empty when it has none.
    static QString description(const char* member = "");

    QSize sizeHint() const override;

Q_SIGNALS:
    // A property was written; the container marks its window modified.
    void propertyChanged(const QString& name);
    // A print sent at least one document, from the preview window's 打 印 or from printDirect,
    // whether it ran to its end or was cancelled or failed part way: `pages` is the number of
    // pages in the documents sent (a batch answered 否 at "现在就进行打印吗？" was dropped and
    // does not count).
    void printed(int pages);
    // The preview window opened by FormShow has closed.
    void closed();

    void fntBTChanged(const QFont& font);
    void fntBRChanged(const QFont& font);
    void fntBBChanged(const QFont& font);
    void ForeColorChanged(uint bgr);
    void intBYSChanged(int style);
    void BackColorChanged(uint bgr);
    void lonYWChanged(int twips);
    void lonYHChanged(int twips);
    void strBgBTChanged(const QString& title);
    void bolBgXHChanged(bool on);
    void RdoReslutsetChanged(QObject* set);
    void DaoReslutsetChanged(QObject* set);
    void DyReslutsetChanged(QObject* set);
    void AboutEnableChanged(bool on);
    void bolBgJDChanged(bool on);
    void busyTimeoutChanged(int milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Meta-call accessors: the same as the setters; a refused write is also logged.
    int intBYSAsInt() const;
    void writeIntBYS(int style);
    void writeRdoReslutset(QObject* set);
    void writeDaoReslutset(QObject* set);
    void writeDyReslutset(QObject* set);
    void writeAboutEnable(bool on);

    // False (with error `errorNumber` recorded) in design mode.
    bool allowedAtRunTime(platform::ErrorCode code, const char* property);
    void succeed();
    void fail(platform::ErrorCode code, const QStringList& args = {}, int number = 0);
    // Runs `call`, turning any exception into a recorded failure; true when it did not throw.
    // `opening`: the call opens a result set, whose driver's words are framed as such.
    template <typename F>
    bool guarded(F&& call, bool opening = false);
    bool adoptResultSet(QObject* set);
    void watchWindow(PreviewWindow* window);
    void windowPrinted(const session::PrintResult& result);
    void notify(const char* name);
    void keepFixedSize();

    struct Private;
    std::unique_ptr<Private> const d;
};

}  // namespace velmora::widgets

namespace velmora {
// The control's name before each layer had a namespace of its own. Kept so that hosts and .ui
// files written for 0.1 still build; it goes away in 0.3.
using Velmora = widgets::Velmora;
}  // namespace velmora
