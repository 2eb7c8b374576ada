/*
 * Builds a window for picking a data source, a query and table properties, and passes them to an
 * embedded Velmora control that shows the preview. The constructor lays out the widgets, sets the
 * control's starting fonts and connects the buttons. The fonts live only in the control's
 * properties, which chooseFont() changes and updateFontLabels() reads back, while the other
 * settings stay in their widgets until print() copies them over. print() opens the result set
 * first, then fills the control and calls FormShow().
 */
#include "demo_window.h"

#include <Velmora/widgets/velmora.h>
#include <Velmora/platform/dao_recordset.h>
#include <Velmora/platform/error.h>
#include <Velmora/platform/rdo_resultset.h>
#include <Velmora/core/load_failure.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

DemoWindow::DemoWindow(const QString& sampleDatabase, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Velmora 演示 — 数据库表格打印");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* source = new QGroupBox("数据来源", central);
    auto* sourceForm = new QFormLayout(source);
    // Both radio buttons have the same parent, so Qt makes them exclusive: checking one unchecks
    // the other, and print() needs to test only useSqlite_.
    useSqlite_ = new QRadioButton("SQLite 文件", source);
    useOdbc_ = new QRadioButton("ODBC 连接", source);
    useSqlite_->setChecked(true);
    auto* fileRow = new QHBoxLayout;
    sqliteFile_ = new QLineEdit(sampleDatabase, source);
    auto* browse = new QPushButton("浏览…", source);
    fileRow->addWidget(sqliteFile_);
    fileRow->addWidget(browse);
    // Both sources start on the same file: /tmp/a.db gives "Driver=SQLite3;Database=/tmp/a.db;". A
    // file chosen later changes only the SQLite field.
    odbcConnection_ = new QLineEdit("Driver=SQLite3;Database=" + sampleDatabase + ";", source);
    sourceForm->addRow(useSqlite_, fileRow);
    sourceForm->addRow(useOdbc_, odbcConnection_);
    layout->addWidget(source);

    layout->addWidget(new QLabel("查询语句：", central));
    query_ = new QPlainTextEdit("SELECT * FROM 商品销售", central);
    layout->addWidget(query_, 1);  // the query takes whatever height the window has to spare

    auto* props = new QGroupBox("表格属性", central);
    auto* form = new QFormLayout(props);
    title_ = new QLineEdit("商品销售表", props);
    style_ = new QComboBox(props);
    // The position in this list is the value print() stores in intBYS, so entry "2 分页多标题" must
    // stay at index 2. Reordering or inserting entries changes the style that is sent, whatever
    // digit the text shows.
    style_->addItems({"0 不分页", "1 分页单标题", "2 分页多标题"});
    style_->setCurrentIndex(2);
    seq_ = new QCheckBox("自动顺序号", props);
    seq_->setChecked(true);
    simple_ = new QCheckBox("简单打印方式", props);
    auto* fontRow = new QHBoxLayout;
    for (auto [label, property] : {std::pair{"标题字体…", "fntBT"}, {"日期字体…", "fntBR"}, {"表格字体…", "fntBB"}}) {
        auto* b = new QPushButton(label, props);
        // The init-capture copies the pointer out of the structured binding. It points to a string
        // literal, so it stays valid for every later click.
        connect(b, &QPushButton::clicked, this, [this, p = property] { chooseFont(p); });
        fontRow->addWidget(b);
    }
    fontsLabel_ = new QLabel(props);
    form->addRow("标题：", title_);
    form->addRow("样式：", style_);
    form->addRow(seq_, simple_);
    form->addRow("字体：", fontRow);
    form->addRow("", fontsLabel_);
    layout->addWidget(props);

    auto* buttons = new QHBoxLayout;
    control_ = new velmora::widgets::Velmora(central);
    auto* printButton = new QPushButton("打印预览", central);
    printButton->setDefault(true);
    buttons->addWidget(control_);
    buttons->addStretch();
    buttons->addWidget(printButton);
    layout->addLayout(buttons);
    setCentralWidget(central);

    const QFont body("宋体", 10);
    // The fonts have to be set before updateFontLabels(), which reads them back from the control.
    control_->setProperty("fntBB", body);
    control_->setProperty("fntBR", body);
    control_->setProperty("fntBT", QFont("宋体", 16, QFont::Bold));
    updateFontLabels();

    connect(browse, &QPushButton::clicked, this, &DemoWindow::chooseFile);
    connect(printButton, &QPushButton::clicked, this, &DemoWindow::print);
}

// Defined here, where ResultSet is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
DemoWindow::~DemoWindow() = default;

void DemoWindow::chooseFile() {
    const QString file = QFileDialog::getOpenFileName(this, "打开 SQLite 数据库", sqliteFile_->text(),
                                                      "SQLite 数据库 (*.db *.sqlite *.sqlite3);;所有文件 (*)");
    // A cancelled dialog returns an empty string and leaves both path and source alone. A chosen
    // file also switches the source to SQLite, so the next print uses it.
    if (!file.isEmpty()) {
        sqliteFile_->setText(file);
        useSqlite_->setChecked(true);
    }
}

void DemoWindow::chooseFont(const char* property) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, control_->property(property).value<QFont>(), this);
    // On cancel the control keeps its font and the label stays correct as it is.
    if (!ok) return;
    control_->setProperty(property, font);
    updateFontLabels();
}

void DemoWindow::updateFontLabels() {
    auto describe = [this](const char* p) {
        // A 10-point 宋体 reads "宋体 10". A font sized in pixels would show -1, which is what
        // pointSizeF() returns for it.
        const QFont f = control_->property(p).value<QFont>();
        return f.family() + " " + QString::number(f.pointSizeF());
    };
    fontsLabel_->setText("标题 " + describe("fntBT") + "；日期 " + describe("fntBR") + "；表格 " + describe("fntBB"));
}

void DemoWindow::print() {
    using namespace velmora::platform;
    const QString sql = query_->toPlainText().trimmed();
    try {
        // Opened into a local first: if the constructor throws, the control's properties and the
        // previous result set are still untouched.
        std::unique_ptr<ResultSet> set;
        if (useSqlite_->isChecked())
            set = std::make_unique<DaoRecordset>(sqliteFile_->text(), sql);
        else
            set = std::make_unique<RdoResultset>(odbcConnection_->text(), sql);
        control_->setProperty("strBgBT", title_->text());
        control_->setProperty("intBYS", style_->currentIndex());
        control_->setProperty("bolBgXH", seq_->isChecked());
        control_->setProperty("bolBgJD", simple_->isChecked());
        control_->setProperty("AboutEnable", true);
        // Set before the move below, which empties `set` and destroys the previous result set; by
        // then the property already names the new one.
        control_->setProperty("DyReslutset", QVariant::fromValue<QObject*>(set.get()));
        // The preview window keeps a guarded reference; keep the result set alive until the next print.
        resultSet_ = std::move(set);
        control_->FormShow();
    } catch (const Error& e) {
        // The same message as the window's own load failure: what failed, then why.
        QMessageBox::warning(this, "Velmora 演示", velmora::core::loadFailedMessage(e));
    }
}
