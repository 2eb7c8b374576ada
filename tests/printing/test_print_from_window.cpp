// The preview window's 打 印 button reaches the print command: the dialog, then the job with the
// window's table, indent, rows per page and checked style.
#include "control/print_state.h"
#include "platform/error.h"
#include "platform/resultset.h"
#include "preview/table_builder_seam.h"
#include "preview/preview_window.h"
#include "printing/print_command.h"
#include "printing/print_settings_rules.h"
#include "support/recording_printer.h"
#include "support/scripted_ui.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

// A single column of generated rows, "v1" up to "v" plus the row count. The position runs from 0,
// and Eof holds once it reaches the row count; reading a value there throws.
class RowsResultSet : public platform::ResultSet {
public:
    explicit RowsResultSet(int rows) : rows_(rows) {}
    Kind kind() const override { return Kind::Dao; }
    void MoveLast() override { pos_ = rows_ - 1; }
    void MoveFirst() override { pos_ = 0; }
    void MoveNext() override { ++pos_; }
    bool Eof() const override { return pos_ >= rows_; }
    std::int64_t rowCount() override { return rows_; }
    int columnCount() const override { return 1; }
    const platform::ColumnInfo& columnInfo(int) const override { return info_; }
    platform::CellValue value(int) override {
        if (Eof()) throw platform::Error("no current row");
        text_ = "v" + std::to_string(pos_ + 1);
        return {false, text_};
    }

private:
    int rows_;
    int pos_ = 0;
    std::string text_;
    platform::ColumnInfo info_{"名称", 12, 10};
};

// Takes the place of the real table builder with a fixed layout. Lines are assigned by index, not
// appended, so strLines must already have room for them. intLine ends on the closing line: three
// rows fill 6, 7 and 8, and the frame closes at 9.
void buildLines(capture::TableText& t, platform::ResultSet& set, const QString& title, bool) {
    t.strLines[0] = title.toStdString();
    t.strLines[1] = "";
    t.strLines[2] = "DATE";
    t.strLines[3] = "┏━━━┓";
    t.strLines[4] = "┃名称  ┃";
    t.strLines[5] = "┠───┨";
    t.intLine = 6;
    for (set.MoveFirst(); !set.Eof(); set.MoveNext())
        t.strLines.at(std::size_t(t.intLine++)) = std::string(set.value(0).text);
    t.strLines.at(std::size_t(t.intLine)) = "┗━━━┛";
}

TEST(PrintFromWindow, PrintButtonRunsTheDialogThenTheJob) {
    ScopedRecordingPrinter printer;
    ScopedScriptedUi ui;
    ui->setLenient(true);
    // printState() hands out one shared object, and s below refers to that same object. This copy
    // is what the last line of the test puts back.
    const 打印专用 saved = printState();
    auto previousBuilder = preview::setTableBuilder(buildLines);
    auto& s = printState();
    s = 打印专用{};
    s.strBbName = s.strBtName = s.strBrName = QStringLiteral("宋体");
    s.intBbSize = 10;
    s.intBtSize = 16;
    s.intBrSize = 9;
    s.lonPaperW = 12000;
    s.lonPaperH = 16000;
    s.lonBack = 0xFFFFFF;
    s.strTitle = QStringLiteral("销售表");
    s.bolAbout = kTrue;
    s.intStyle = 2;
    RowsResultSet set(3);
    s.strSetKind = QStringLiteral("DAO");
    s.objDaoSet = &set;

    int dialogs = 0;
    // Runs in place of the settings dialog and applies a fixed choice through the same check and
    // apply functions, so no real dialog waits for input.
    printing::setSettingsDialogRunner([&](QWidget* parent) {
        ++dialogs;
        EXPECT_NE(parent, nullptr);
        printing::applySettings(printState(), printing::checkSettings({"1", "1", "1", 0, 0}, printState().intPages));
    });
    PreviewWindow* window = PreviewWindow::open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->selectedStyle(), 2);
    printer->transcript.clear();
    window->cmd打印->click();

    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(printer->sentDocuments.size(), 1u);
    // Style 2 puts a rule between the rows, which buildLines does not produce itself. Two empty
    // lines stand between the title and DATE, though the builder makes one. Title and indent are
    // read from the window, not spelled out.
    const std::string expected = "--- page\n" + window->table.strLines[0] + "\n\n\nDATE\n┏━━━┓\n┃名称  ┃\n┠───┨\nv1\n┠───┨\nv2\n┠───┨\nv3\n┗━━━┛\n" +
                                 window->strIndent.toStdString() + "共1页  第1页\n";
    EXPECT_EQ(printer->sentText(), expected);

    printing::setSettingsDialogRunner({});
    window->bolReady = false;
    delete window;
    // Deletes at once whatever was queued with deleteLater. The window and its leftovers are gone
    // before the old state returns and before the result set, a local that the state points to, is
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    preview::setTableBuilder(previousBuilder);
    printState() = saved;
}

}  // namespace
}  // namespace velmora::testing
