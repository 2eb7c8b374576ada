#pragma once
// Velmora: the embeddable table-print control. A host places it on a window, sets its properties
// (fonts, colours, style, paper, title, switches), assigns a result set to DyReslutset and calls
// FormShow, which fills the shared print state and opens the preview window 打印.
//
// The members stand in the order of the control's interface: ShowAbout, FormShow, then the fifteen
// properties. Each property is a Q_PROPERTY under its own name, so a host or Qt Designer can read
// it through the meta-object; its description text is the class info "Description:<name>".
//
// No exception leaves a public member. Every member that can fail records how its last call
// ended: isValid() is false after a failure and lastError() gives the message (the window's own
// message when the preview could not load), lastErrorNumber() the numbered error (382, 383) or 0.
// Run-time-only properties (the three result sets and AboutEnable) refuse writes in design mode
// that way, with error 382 or 383, and store nothing.
//
// Hosts that have no result set object of their own let the control open one: openSqlite,
// openOdbc and openQuery build it (owned by the control), assign it to DyReslutset and return
// false with the reason in lastError() when the database or the query fails.
//
// Signals: printed(pages) after a print from the preview window sent documents, whether it ran to
// its end or was cancelled or failed part way (the pages of the documents sent: pages answered No
// or never reached do not count), closed() when the preview window has closed.
#include <Velmora/velmora_widgets_export.h>

#include <Velmora/session/velmora_properties.h>

#include <QFont>
#include <QObject>
#include <QSqlQuery>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace velmora::session {
class PropertyBag;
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

    Q_PROPERTY(QFont fntBT READ fntBT WRITE setFntBT)
    Q_PROPERTY(QFont fntBR READ fntBR WRITE setFntBR)
    Q_PROPERTY(QFont fntBB READ fntBB WRITE setFntBB)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    // 16-bit in storage; int here because property editors handle int.
    Q_PROPERTY(int intBYS READ intBYSAsInt WRITE writeIntBYS)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int lonYW READ lonYW WRITE setLonYW)
    Q_PROPERTY(int lonYH READ lonYH WRITE setLonYH)
    Q_PROPERTY(QString strBgBT READ strBgBT WRITE setStrBgBT)
    Q_PROPERTY(bool bolBgXH READ bolBgXH WRITE setBolBgXH)
    Q_PROPERTY(QObject* RdoReslutset READ RdoReslutset WRITE writeRdoReslutset DESIGNABLE false STORED false)
    Q_PROPERTY(QObject* DaoReslutset READ DaoReslutset WRITE writeDaoReslutset DESIGNABLE false STORED false)
    Q_PROPERTY(QObject* DyReslutset READ DyReslutset WRITE writeDyReslutset DESIGNABLE false STORED false)
    Q_PROPERTY(bool AboutEnable READ AboutEnable WRITE writeAboutEnable DESIGNABLE false STORED false)
    Q_PROPERTY(bool bolBgJD READ bolBgJD WRITE setBolBgJD)

public:
    // Face size, twips.
    static constexpr int kWidthTwips = 450;
    static constexpr int kHeightTwips = 420;

    // A new control takes its creation defaults (InitProperties) from the ambient font.
    explicit Velmora(QWidget* parent = nullptr);
    ~Velmora() override;

    // 1. Shows the About box modally; afterwards unloads it and empties its instance slot.
    Q_INVOKABLE void ShowAbout();
    // 2. Fills the print state record from the properties and opens the control's preview window
    // (an open one is brought forward without loading it again). When the
    // body font is the host's font (the ambient font) and does not line up the table (a digit not
    // half as wide as "田", box-drawing characters not as wide), the table body is printed in 宋体
    // instead, at the same size.
    Q_INVOKABLE void FormShow();

    // The preview window FormShow opened, while it is open; the About box ShowAbout shows, while
    // it is shown.
    PreviewWindow* previewWindow() const;
    AboutBox* aboutBox() const;

    // How the last call of a member that can fail ended (see the top of this file).
    bool isValid() const { return lastError_.isEmpty(); }
    QString lastError() const { return lastError_; }
    int lastErrorNumber() const { return lastErrorNumber_; }

    // Opens a result set the control owns and assigns it to DyReslutset; a result set opened
    // earlier this way is released. On failure nothing is assigned, the result set assigned
    // before stays, and the call returns false with the reason in lastError().
    // SQLite: the database file is opened read-only, the SQL is one statement returning rows.
    bool openSqlite(const QString& databasePath, const QString& sql);
    // ODBC: any unixODBC data source or driver connection string.
    bool openOdbc(const QString& connectionString, const QString& sql);
    // Qt SQL: a query that has run, or a prepared one, which runs here. The query is handed over,
    // as QSqlQuery is not meant to be copied: openQuery(std::move(query)) or a temporary. Its rows
    // are read at once. A moved-from QSqlQuery holds nothing: the host makes a new one to go on.
    bool openQuery(QSqlQuery&& query);

    // 3–17. Properties. Setters store the value unchanged, without range checks, and then emit
    // propertyChanged with the property's name (on every write, equal or not).
    QFont fntBT() const { return p_.fntBT; }
    void setFntBT(const QFont& font);
    QFont fntBR() const { return p_.fntBR; }
    void setFntBR(const QFont& font);
    QFont fntBB() const { return p_.fntBB; }
    void setFntBB(const QFont& font);
    std::uint32_t ForeColor() const { return p_.ForeColor; }  // 0x00BBGGRR
    void setForeColor(std::uint32_t bgr);
    std::int16_t intBYS() const { return p_.intBYS; }
    void setIntBYS(std::int16_t style);
    std::uint32_t BackColor() const { return p_.BackColor; }
    void setBackColor(std::uint32_t bgr);
    std::int32_t lonYW() const { return p_.lonYW; }
    void setLonYW(std::int32_t twips);
    std::int32_t lonYH() const { return p_.lonYH; }
    void setLonYH(std::int32_t twips);
    QString strBgBT() const { return p_.strBgBT; }
    void setStrBgBT(const QString& title);
    bool bolBgXH() const { return core::isTrue(p_.bolBgXH); }
    void setBolBgXH(bool on);
    // Run-time-only: in design mode these record error 383 and store nothing.
    QObject* RdoReslutset() const { return p_.RdoReslutset; }
    void setRdoReslutset(QObject* set);
    QObject* DaoReslutset() const { return p_.DaoReslutset; }
    void setDaoReslutset(QObject* set);
    QObject* DyReslutset() const { return p_.DyReslutset; }
    void setDyReslutset(QObject* set);
    // Run-time-only: in design mode records error 382 and stores nothing.
    bool AboutEnable() const { return core::isTrue(p_.AboutEnable); }
    void setAboutEnable(bool on);
    bool bolBgJD() const { return core::isTrue(p_.bolBgJD); }
    void setBolBgJD(bool on);

    // Design mode versus run mode of the container (set by the Designer plugin).
    bool designMode() const { return designMode_; }
    void setDesignMode(bool on) { designMode_ = on; }

    // The container's ambient font: the parent widget's font, else the application's.
    QFont ambientFont() const;

    // Container events: creation defaults, loading from and saving to a property store. They set
    // the stored values directly and notify nothing.
    void InitProperties();
    void ReadProperties(session::PropertyBag& bag);
    void WriteProperties(session::PropertyBag& bag) const;

    // All stored values at once.
    const session::VelmoraProperties& properties() const { return p_; }

    // The description text of a member ("" for the control itself), empty when it has none.
    static QString description(const char* member = "");

    QSize sizeHint() const override;

Q_SIGNALS:
    // A property was written; the container marks its window modified.
    void propertyChanged(const QString& name);
    // A print started with the preview window's 打 印 ran to its end and sent at least one
    // document: `pages` is the page range times the copies (a batch answered 否 at
    // "现在就进行打印吗？" is counted although it was dropped).
    void printed(int pages);
    // The preview window opened by FormShow has closed.
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Meta-call accessors: the same as the setters; a refused write is also logged.
    int intBYSAsInt() const { return p_.intBYS; }
    void writeIntBYS(int style);
    void writeRdoReslutset(QObject* set);
    void writeDaoReslutset(QObject* set);
    void writeDyReslutset(QObject* set);
    void writeAboutEnable(bool on);

    // False (with error `errorNumber` recorded) in design mode.
    bool allowedAtRunTime(int errorNumber, const char* property);
    void succeed();
    void fail(const QString& message, int number = 0);
    // Runs `call`, turning any exception into a recorded failure; true when it did not throw.
    template <typename F>
    bool guarded(const char* member, F&& call);
    bool adoptResultSet(QObject* set);
    void watchWindow(PreviewWindow* window);
    void notify(const char* name);
    void keepFixedSize();

    session::VelmoraProperties p_;
    bool designMode_ = false;
    QString lastError_;
    int lastErrorNumber_ = 0;
    QPointer<QObject> ownedSet_;      // the result set opened by openSqlite/openOdbc/openQuery
    QPointer<PreviewWindow> window_;   // the preview window FormShow opened
    QPointer<QWidget> watchedWindow_;  // the preview window whose print and close are signalled
    QPointer<AboutBox> aboutBox_;      // the About box while ShowAbout shows it
};

}  // namespace velmora::widgets

namespace velmora {
// The control's name before each layer had a namespace of its own. Kept so that hosts and .ui
// files written for 0.1 still build; it goes away in 0.3.
using Velmora = widgets::Velmora;
}  // namespace velmora
