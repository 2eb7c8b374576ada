#pragma once
// 属性: the control's design-time property page. It edits the table style (intBYS), the paper
// size (lonYW, lonYH, shown in millimetres), the title (strBgBT), the sequence-number column
// (bolBgXH) and simple print mode (bolBgJD) of the first selected control. The container fills it
// with PropertyPage_SelectionChanged and writes it back with PropertyPage_ApplyChanges; every edit
// in between marks the page changed so the container offers Apply.
//
// The controls are public members under their own names so the container and the tests drive the
// page exactly as a user does. Values set from code raise the same handlers as a user's edit.
#include <Velmora/velmora_widgets_export.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace velmora::widgets {

class Velmora;

class VELMORA_WIDGETS_EXPORT PropertyPage : public QWidget {
    Q_OBJECT

public:
    explicit PropertyPage(QWidget* parent = nullptr);
    ~PropertyPage() override;

    // Writes one property of the control during ApplyChanges. Without a writer the control's own
    // setters are called; the Designer plugin writes through the form window's cursor instead, so
    // that its undo stack and the saved form see the change.
    using PropertyWriter = std::function<void(Velmora& control, const char* name, const QVariant& value)>;
    void setPropertyWriter(PropertyWriter writer) { writer_ = std::move(writer); }

    // The selection the container hands the page; only the first control is read and written.
    QList<QPointer<Velmora>> SelectedControls;

    void PropertyPage_SelectionChanged();
    // Writes the page into the first selected control and clears the changed flag, as the
    // container does after an apply.
    void PropertyPage_ApplyChanges();

    // The container's changed flag.
    bool changed() const { return changed_; }
    void setChanged(bool on);

    // Edits on the page.
    void Option1_Click(int index);
    void chkbolBgXH_Click();
    void chkbolBgJD_Click();
    void txtstrBgBT_Change();
    void txtlonYW_Change();
    void txtlonYH_Change();
    void txtintBYS_Change();
    // "重设纸张": the paper question, the printer dialog on No; fills the two paper fields.
    void cmd纸张_Click();

    // Controls, built from the page's form (property_page_form.cpp).
    QGroupBox* Frame1 = nullptr;  // 表格样式
    std::array<QRadioButton*, 3> Option1{};
    QLineEdit* txtintBYS = nullptr;  // hidden
    QGroupBox* Frame2 = nullptr;     // 纸张 (毫米)
    QLabel* lbllonYW = nullptr;
    std::array<QLabel*, 2> Label1{};  // width, height in millimetres
    QLineEdit* txtlonYW = nullptr;    // hidden, twips
    QLabel* lbllonYH = nullptr;
    QLineEdit* txtlonYH = nullptr;  // hidden, twips
    QToolButton* cmd纸张 = nullptr;
    QGroupBox* Frame3 = nullptr;  // 表格标题
    QLineEdit* txtstrBgBT = nullptr;
    QGroupBox* Frame4 = nullptr;  // 选项
    QCheckBox* chkbolBgXH = nullptr;
    QCheckBox* chkbolBgJD = nullptr;

Q_SIGNALS:
    // The page's changed flag went on or off.
    void changedChanged(bool changed);

private:
    Velmora* firstControl() const;
    void refreshMillimetres();
    void write(Velmora& control, const char* name, const QVariant& value);

    PropertyWriter writer_;
    bool changed_ = false;
};

}  // namespace velmora::widgets
