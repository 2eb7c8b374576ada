#pragma once
// A small database front-end that embeds the Velmora control: choose a SQLite file or an ODBC
// connection, type a query, set the control's properties and print.
#include <QMainWindow>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QLabel;

namespace velmora::platform {
class ResultSet;
}  // namespace velmora::platform
namespace velmora::widgets {
class Velmora;
}  // namespace velmora::widgets

class DemoWindow : public QMainWindow {
public:
    explicit DemoWindow(const QString& sampleDatabase, QWidget* parent = nullptr);
    ~DemoWindow() override;

    // Runs the query and shows the control's preview window.
    void print();

private:
    void chooseFile();
    void chooseFont(const char* property);
    void updateFontLabels();

    velmora::widgets::Velmora* control_ = nullptr;
    QRadioButton* useSqlite_ = nullptr;
    QRadioButton* useOdbc_ = nullptr;
    QLineEdit* sqliteFile_ = nullptr;
    QLineEdit* odbcConnection_ = nullptr;
    QPlainTextEdit* query_ = nullptr;
    QLineEdit* title_ = nullptr;
    QComboBox* style_ = nullptr;
    QCheckBox* seq_ = nullptr;
    QCheckBox* simple_ = nullptr;
    QLabel* fontsLabel_ = nullptr;
    std::unique_ptr<velmora::platform::ResultSet> resultSet_;
};
